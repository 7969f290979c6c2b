// Frostpath: a health value with change and death events. The player, breakable objects and
// animal body parts each hold one.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class Health : public IPausable {
public:
    // Full health of `health`, active.
    explicit Health(float health);

    float RelativeHealth() const { return _maxValue != 0 ? _currentValue / _maxValue : 0.0f; }
    float CurrentValue() const { return _currentValue; }
    float GetMaxHealth() const { return _maxValue; }

    // Scene restore: not clamped and never fatal, whatever the value.
    void SetHealth(float health);
    // Restoring a saved state: both values, no events.
    void SetHealthMax(float health, float max);
    // Works while inactive too.
    void Refill();
    // Both are ignored while inactive. Increase always notifies; Decrease only when the value
    // moved, and raises OnDie when it crossed from above 0 to 0.
    void IncreaseHealth(float amount);
    void DecreaseHealth(float damage);

    void Pause() override { _isActive = false; }
    void Resume() override { _isActive = true; }
    bool IsActive() const { return _isActive; }

    // Drops every listener of both events.
    void ClearEvents();

    Event<> OnDie;
    Event<float> OnChange; // the normalized health

private:
    void RaiseChange() { OnChange.Raise(RelativeHealth()); }

    float _currentValue;
    float _maxValue;
    bool _isActive = true;
};

} // namespace fp
