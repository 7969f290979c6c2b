// Frostpath: the stamina arithmetic of the run button. Running drains the bar, resting refills
// it; need effects and the carried weight scale its size, and a size of 0 forbids running.
#pragma once

#include "engine/core/TypeInfo.h"

namespace fp {

class StaminaCalculations {
    FP_RECORD(StaminaCalculations)
public:
    // Load thresholds of the weight factor: light, normal, heavy, and past the heavy bound no run.
    static constexpr float LightLoad = 0.5f;
    static constexpr float FullLoad = 1.0f;
    static constexpr float OverLoad = 1.25f;
    static constexpr float LightFactor = 1.5f;
    static constexpr float NormalFactor = 1.0f;
    static constexpr float HeavyFactor = 0.5f;

    StaminaCalculations() = default;
    StaminaCalculations(float maxStamina, float lossTime, float regenerationTime);

    float CurrentStamina() const { return _currentStamina; }
    float MaxStamina() const;
    bool IsRunDisabled() const { return MaxStamina() == 0.0f; }

    // One frame: running drains M / lossTime per second, resting refills M / regenerationTime.
    void CalculateSprint(bool isRunning, float deltaTime);
    // Additive: need effects stack and revert by the negated value. The current stamina is not
    // rescaled; the next step brings it within the new size.
    void ChangeStaminaKoefficient(float value) { _staminaKoefficient += value; }
    void DisableStamina() { _disableStaminaKoefficient = 0.0f; }
    void EnableStamina() { _disableStaminaKoefficient = 1.0f; }
    void UpdateWeightKoefficient(float load) { _weightStaminaKoefficient = WeightFactor(load); }

    static float WeightFactor(float load);

    float StaminaKoefficient() const { return _staminaKoefficient; }
    float WeightKoefficient() const { return _weightStaminaKoefficient; }

    // The state dump shows the bar.
    static void Describe(TypeBuilder<StaminaCalculations>& t);

private:
    float _maxStamina = 0;
    float _staminaLossTime = 0;
    float _staminaRegenerationTime = 0;
    float _staminaKoefficient = 1;
    float _disableStaminaKoefficient = 1;
    float _weightStaminaKoefficient = 1;
    float _currentStamina = 0;
};

} // namespace fp
