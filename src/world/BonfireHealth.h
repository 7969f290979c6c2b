// Frostpath: a bonfire's burn minutes left (0 when out), lost one per game minute.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class Bonfire;

class BonfireHealth : public Component, public IEventable {
    FP_TYPE(BonfireHealth, Component)
public:
    int CurrentHealth = 0;
    int MaxHealth = 240;

    Event<> OnChangeHealth;
    Event<> OnDeath;
    Event<> OnAlive;

    void Init(Bonfire* bonfire, int maxHealth);
    bool IsAlive() const { return CurrentHealth > 0; }
    float HealthPercent() const { return MaxHealth > 0 ? static_cast<float>(CurrentHealth) / static_cast<float>(MaxHealth) : 0.0f; }
    // An out fire is relit first (OnAlive), then the minutes are added within 0..MaxHealth.
    void AddHealth(int minutes);
    // Sets the minutes as they are (a loaded record) and tells the listeners.
    void SetHealth(int minutes);
    void OnNewMinute(int minute);

    // The minute tick is attached once, however often the scene asks.
    void SetEvents() override;
    void ClearEvents() override;

    static void Describe(TypeBuilder<BonfireHealth>& t);

private:
    Handle<Bonfire> _bonfire;
    bool _isEventsSetted = false;
};

} // namespace fp
