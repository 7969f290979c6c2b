/*
 * Holds the run button's stamina inside a maximum that is recomputed from a base size and three
 * multipliers. CalculateSprint is the per-frame step: it reads the scaled maximum afresh, so a
 * changed coefficient shows up at the next step.
 */
#include "player/StaminaCalculations.h"

#include <algorithm>

namespace fp {

void StaminaCalculations::Describe(TypeBuilder<StaminaCalculations>& t) {
    t.Field("_maxStamina", &StaminaCalculations::_maxStamina)
        .Field("_staminaKoefficient", &StaminaCalculations::_staminaKoefficient)
        .Field("_disableStaminaKoefficient", &StaminaCalculations::_disableStaminaKoefficient)
        .Field("_weightStaminaKoefficient", &StaminaCalculations::_weightStaminaKoefficient)
        .Field("_currentStamina", &StaminaCalculations::_currentStamina);
}

StaminaCalculations::StaminaCalculations(float maxStamina, float lossTime, float regenerationTime)
    : _maxStamina(maxStamina), _staminaLossTime(lossTime), _staminaRegenerationTime(regenerationTime), _currentStamina(maxStamina) {}

// The factors multiply, so a single zero (stamina disabled or overload) gives exactly 0, which
// IsRunDisabled compares against.
float StaminaCalculations::MaxStamina() const {
    return _maxStamina * _staminaKoefficient * _disableStaminaKoefficient * _weightStaminaKoefficient;
}

void StaminaCalculations::CalculateSprint(bool isRunning, float deltaTime) {
    const float max = MaxStamina();
    // A designer time of 0 empties or fills the bar at once instead of dividing by zero.
    auto rate = [max](float seconds) { return seconds > 0 ? max / seconds : max * 1e9f; };
    // The rate follows the size, so a full bar lasts the same time at each positive size: with max
    // 100 and a loss time of 5, a 0.02 s frame takes 0.4.
    if (isRunning) {
        // The additive coefficient can push the size below zero; std::clamp needs an upper bound
        // no lower than its 0.
        if (_currentStamina > 0) _currentStamina = std::clamp(_currentStamina - rate(_staminaLossTime) * deltaTime, 0.0f, std::max(max, 0.0f));
        return;
    }
    if (_currentStamina < max) _currentStamina = std::clamp(_currentStamina + rate(_staminaRegenerationTime) * deltaTime, 0.0f, max);
    else _currentStamina = max;
}

float StaminaCalculations::WeightFactor(float load) {
    if (load < LightLoad) return LightFactor;
    if (load <= FullLoad) return NormalFactor;
    if (load <= OverLoad) return HeavyFactor;
    return 0.0f;
}

} // namespace fp
