/*
 * Keeps a current and a maximum value and reports changes to listeners as a fraction of the
 * maximum; pausing blocks gains and losses but not the direct setters.
 */
#include "player/Health.h"

#include <algorithm>
#include <limits>

namespace fp {

Health::Health(float health) : _currentValue(health), _maxValue(health) {}

void Health::SetHealth(float health) {
    _currentValue = health;
    RaiseChange();
}

void Health::SetHealthMax(float health, float max) {
    _currentValue = health;
    _maxValue = max;
}

void Health::Refill() {
    _currentValue = _maxValue;
    RaiseChange();
}

void Health::IncreaseHealth(float amount) {
    if (!_isActive) return;
    _currentValue = std::clamp(_currentValue + amount, 0.0f, _maxValue);
    RaiseChange();
}

void Health::DecreaseHealth(float damage) {
    if (!_isActive) return;
    const float old = _currentValue;
    const float next = std::clamp(_currentValue - damage, 0.0f, _maxValue);
    // Clamping can cancel the whole change, as with damage at 0, and then no event goes out.
    if (std::abs(next - old) <= std::numeric_limits<float>::denorm_min()) return;
    _currentValue = next;
    RaiseChange();
    // The old value limits death to the crossing itself, so further damage at 0 cannot raise it
    // again.
    if (old > 0 && _currentValue <= 0) OnDie.Raise();
}

void Health::ClearEvents() {
    OnChange.Clear();
    OnDie.Clear();
}

} // namespace fp
