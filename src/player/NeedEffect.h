// Frostpath: the threshold effects of the needs. A need controller applies an effect while its
// need is past the effect's threshold and reverts it when it comes back; an effect's Revert
// undoes exactly what its Apply did, so effects add up.
#pragma once

#include "engine/core/Asset.h"

#include <vector>

namespace fp {

class PlayerManager;

class Effect : public Asset {
    FP_TYPE(Effect, Asset)
public:
    virtual void Apply(PlayerManager& player) = 0;
    virtual void Revert(PlayerManager& player) = 0;
};

struct NeedEffectConfig {
    FP_RECORD(NeedEffectConfig)
    float NormalizedValue = 0; // the threshold on the need's normalized value
    fp::Effect* Effect = nullptr;
    bool IsApplied = false; // run-time state, kept by the controller's own copy of the list
    static void Describe(TypeBuilder<NeedEffectConfig>& t) {
        t.Field("NormalizedValue", &NeedEffectConfig::NormalizedValue)
            .Field("Effect", &NeedEffectConfig::Effect)
            .Field("IsApplied", &NeedEffectConfig::IsApplied);
    }
};

class NeedEffectList : public Asset {
    FP_TYPE(NeedEffectList, Asset)
public:
    std::vector<NeedEffectConfig> Effects;
    static void Describe(TypeBuilder<NeedEffectList>& t) { t.Field("Effects", &NeedEffectList::Effects); }
};

// Slower or faster movement.
class SpeedChanger : public Effect {
    FP_TYPE(SpeedChanger, Effect)
public:
    void Apply(PlayerManager& player) override;
    void Revert(PlayerManager& player) override;
    static void Describe(TypeBuilder<SpeedChanger>& t) { t.Field("_speedKoefficient", &SpeedChanger::_speedKoefficient); }

private:
    float _speedKoefficient = 0;
};

// A lighter or heavier load limit. The new maximum shows with the next weight change: no
// weight notification is raised here.
class WeightChanger : public Effect {
    FP_TYPE(WeightChanger, Effect)
public:
    void Apply(PlayerManager& player) override;
    void Revert(PlayerManager& player) override;
    static void Describe(TypeBuilder<WeightChanger>& t) { t.Field("_weightChangeValue", &WeightChanger::_weightChangeValue); }

private:
    float _weightChangeValue = 0;
};

// A sluggish or quick view: changes the look's smoothing.
class LookRotationChanger : public Effect {
    FP_TYPE(LookRotationChanger, Effect)
public:
    void Apply(PlayerManager& player) override;
    void Revert(PlayerManager& player) override;
    static void Describe(TypeBuilder<LookRotationChanger>& t) {
        t.Field("_changeLookSmoothKoefficientValue", &LookRotationChanger::_changeLookSmoothKoefficientValue);
    }

private:
    float _changeLookSmoothKoefficientValue = 0;
};

// A larger or smaller stamina bar, or no running at all.
class RunChanger : public Effect {
    FP_TYPE(RunChanger, Effect)
public:
    void Apply(PlayerManager& player) override;
    void Revert(PlayerManager& player) override;
    static void Describe(TypeBuilder<RunChanger>& t) {
        t.Field("_staminaKoefficient", &RunChanger::_staminaKoefficient).Field("_isRunDisable", &RunChanger::_isRunDisable);
    }

private:
    float _staminaKoefficient = 0;
    bool _isRunDisable = false;
};

// Carries a flag that nothing switches yet.
class ShootChanger : public Effect {
    FP_TYPE(ShootChanger, Effect)
public:
    void Apply(PlayerManager&) override {}
    void Revert(PlayerManager&) override {}
    static void Describe(TypeBuilder<ShootChanger>& t) { t.Field("_isShootDisable", &ShootChanger::_isShootDisable); }

private:
    bool _isShootDisable = false;
};

} // namespace fp
