// Frostpath: the controllers that drive the four needs, one component each in every game scene:
// every game minute they change their need, switch its threshold effects on the player, drain
// the player's health while the need is empty, and take their share of every food.
#pragma once

#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "player/ActivityType.h"
#include "player/ConsumeResult.h"
#include "player/ItemUsageController.h"
#include "player/Need.h"
#include "player/NeedEffect.h"

#include <climits>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace fp {

class ExternalTemperatureManager;
class IBreakableObject;
class PlayerManager;
class PlayerTemperature;

class NeedController : public Component, public IEventable {
    FP_TYPE(NeedController, Component)
public:
    // At or above this normalized value food is refused as full.
    static constexpr float HighUsageLimit = 0.99f;
    // The remote loss factor before remote configuration answers.
    static constexpr float DefaultLossSpeedConfigKoef = 0.7f;

    // Raised after every change notification of the need with its type and current value.
    Event<NeedType, float> OnChangeNeed;

    // The normalized value of the need.
    float Value() const;
    Need* GetNeed() const { return _need; }
    float NeedChangePerMinute() const { return _needChangePerMinute; }
    float MultiplierKoef() const { return _multiplierKoef; }
    float LossSpeedConfigKoef() const { return _lossSpeedConfigKoef; }
    int PreviousHandledMinute = INT_MIN; // none handled yet

    // Revive: the need becomes its maximum.
    void Refill();
    // The rewarded refill: an absolute third of a need of range 1.
    void RefillNeedByRV();

    virtual void OnNewMinute(int minute);
    virtual void OnConsume(const Slot& slot, const ItemUsageController::ConsumeAnswer& answer);
    void SetEvents() override;
    void ClearEvents() override;

    // Reads the remote loss factor; retried every 3 s until the remote configuration is ready.
    void UpdateLossSpeedConfig();
    // "0,7" and "0.7" alike, whatever the device's number format; nothing for anything else.
    static std::optional<float> ParseFactor(std::string_view text);

    void Start() override { OnStartStep(); }

    static void Describe(TypeBuilder<NeedController>& t);

protected:
    // The start step: rates, the player, the need's value and fresh effect lists.
    virtual void OnStartStep();
    // The need's value changed: effects, the drain at zero, OnChangeNeed.
    void OnNeedValueChanged(float value);
    // Minutes since the last tick (0 for the first tick, minute 0 follows minute 59).
    int ElapsedMinutes(int minute);
    void RecomputeChangePerMinute();
    PlayerManager* Player() const;

    Need* _need = nullptr;
    NeedEffectList* _effectsWithMoreCondition = nullptr;
    NeedEffectList* _effectsWithLessCondition = nullptr;
    Handle<PlayerManager> _playerManager;
    float _needChangePerMinute = 0;
    float _additionalChangePerMinute = 0;
    float _multiplierKoef = 1;
    float _bonusKoefficient = 1;
    float _hoursToEmpty = 24;
    float _healthLossPerMinute = 1;
    float _lossSpeedConfigKoef = DefaultLossSpeedConfigKoef;
    // Everything SetEvents attached, the subclasses' handlers included; ClearEvents drops it all.
    EventConnections _wiring;

private:
    // The controller's own copies of the lists, sorted by threshold, with their applied marks.
    void UpdateEffects(std::vector<NeedEffectConfig>& entries, bool more, float normalized);
    bool ReadRemoteFactor(std::string_view key, std::string_view fallback);

    std::vector<NeedEffectConfig> _moreEffects;
    std::vector<NeedEffectConfig> _lessEffects;
};

class EnergyController : public NeedController {
    FP_TYPE(EnergyController, NeedController)
public:
    // Minutes of sleep that fill the energy, at most a day.
    int TimeToRecovery() const;

    void OnWalk() { _additionalChangePerMinute = _changeOnWalk; }
    void OnRun() { _additionalChangePerMinute = _changeOnRun; }
    void OnIdle() { _additionalChangePerMinute = _changeOnIdle; }
    void OnBreak(GameObject* player, IBreakableObject* breakable);
    // The carried-weight load sets the multiplier.
    void OnChangeWeight(float load);
    void OnSleepChanged(bool isSleeping, int minutes);
    void OnFullRecovery();

    void OnNewMinute(int minute) override;
    void SetEvents() override;

    static void Describe(TypeBuilder<EnergyController>& t);

protected:
    void OnStartStep() override;

private:
    float _changeOnIdle = 0;
    float _changeOnWalk = 0;
    float _changeOnRun = 0;
    float _changeOnBreak = 0;
    float _changeOnSleep = 0;
    float _currentRefillValue = 0;
};

struct ActivityCoefficient {
    FP_RECORD(ActivityCoefficient)
    fp::ActivityType ActivityType = fp::ActivityType::Idle;
    float Coefficient = 1;
    static void Describe(TypeBuilder<ActivityCoefficient>& t) {
        t.Field("ActivityType", &ActivityCoefficient::ActivityType).Field("Coefficient", &ActivityCoefficient::Coefficient);
    }
};

// Thirst and hunger: faster with effort and with cold.
class HungerController : public NeedController {
    FP_TYPE(HungerController, NeedController)
public:
    // An activity missing from the list keeps the previous coefficient.
    void OnActivityTypeChanged(ActivityType activity);
    void TemperatureNeedChanged(float value);
    void OnSleepChanged(bool isSleeping, int minutes);

    float ActivityCoefficientValue() const { return _activityCoefficient; }
    float TemperatureCoefficientValue() const { return _temperatureCoefficient; }

    void SetEvents() override;

    static void Describe(TypeBuilder<HungerController>& t);

protected:
    void OnStartStep() override;

private:
    void UpdateMultiplier() { _multiplierKoef = _activityCoefficient * _temperatureCoefficient; }

    std::vector<ActivityCoefficient> _activityCoefficientList;
    std::map<ActivityType, float> _activityCoefficients;
    Need* _temperature = nullptr;
    Curve _temperatureCoefficientCurve;
    float _activityCoefficient = 1;
    float _temperatureCoefficient = 1;
};

// Warmth: follows the felt temperature (outside plus the player's own warmth) against comfort.
class TemperatureController : public NeedController {
    FP_TYPE(TemperatureController, NeedController)
public:
    // The felt temperature of the last minute.
    float Temperature() const { return _temperature; }
    void OnFullRecovery();

    void OnNewMinute(int minute) override;
    void SetEvents() override;

    static void Describe(TypeBuilder<TemperatureController>& t);

protected:
    void OnStartStep() override;

private:
    float FeltTemperature() const;

    float _normalTemperature = 0;
    float _needChangePerDegree = 0;
    Handle<ExternalTemperatureManager> _externalTemperatureManager;
    float _temperature = 0;
    Handle<PlayerTemperature> _playerTemperature;
};

} // namespace fp
