/*
 * Turns game time, movement, sleep, temperature and food into changes of a need and reacts to the
 * result. A minute tick computes a delta and hands it to Need::Change, whose ValueChanged event
 * comes back through OnNeedValueChanged to switch effects, drain health and notify listeners.
 * Energy and warmth replace the tick formula, while hunger keeps the shared one and adjusts its
 * multiplier. Start prepares the rates, the player handle and the effect lists; SetEvents attaches
 * the handlers, the base's before the subclass's.
 */
#include "player/NeedController.h"

#include "economy/InAppSystem.h"
#include "foundation/RemoteValue.h"
#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/OutsideServices.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryManager.h"
#include "items/Slot.h"
#include "player/HealthController.h"
#include "player/PlayerManager.h"
#include "player/PlayerTemperature.h"
#include "player/RunController.h"
#include "player/SleepHandler.h"
#include "screens/GameOverUI.h"
#include "screens/NeedsView.h"
#include "world/BreakHandler.h"
#include "world/ExternalTemperatureManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace fp {

FP_REGISTER(EnergyController);
FP_REGISTER(HungerController);
FP_REGISTER(TemperatureController);

namespace {
constexpr float kRemoteRetrySeconds = 3.0f;
constexpr float kRewardedRefill = 0.33f;
constexpr int kMaxRecoveryMinutes = 1440;
constexpr const char* kUpdateLossSpeedConfig = "UpdateLossSpeedConfig";
} // namespace

void NeedController::Describe(TypeBuilder<NeedController>& t) {
    t.Field("_need", &NeedController::_need)
        .Field("_effectsWithMoreCondition", &NeedController::_effectsWithMoreCondition)
        .Field("_effectsWithLessCondition", &NeedController::_effectsWithLessCondition)
        .Field("_playerManager", &NeedController::_playerManager)
        .Field("_needChangePerMinute", &NeedController::_needChangePerMinute)
        .Field("_additionalChangePerMinute", &NeedController::_additionalChangePerMinute)
        .Field("_multiplierKoef", &NeedController::_multiplierKoef)
        .Field("_bonusKoefficient", &NeedController::_bonusKoefficient)
        .Field("_hoursToEmpty", &NeedController::_hoursToEmpty)
        .Field("_healthLossPerMinute", &NeedController::_healthLossPerMinute)
        .Field("PreviousHandledMinute", &NeedController::PreviousHandledMinute)
        .Field("_lossSpeedConfigKoef", &NeedController::_lossSpeedConfigKoef)
        .Field("_moreEffects", &NeedController::_moreEffects)
        .Field("_lessEffects", &NeedController::_lessEffects);
    // Invoke asks for this method by name, so the registration and both Invoke calls share one
    // constant.
    t.Method(kUpdateLossSpeedConfig, &NeedController::UpdateLossSpeedConfig);
}

float NeedController::Value() const { return _need ? _need->GetNormalizedValue() : 0.0f; }

PlayerManager* NeedController::Player() const { return _playerManager.Get(); }

void NeedController::RecomputeChangePerMinute() {
    if (_hoursToEmpty <= 0) {
        // A need that empties in no time would divide by zero: it stays still instead.
        Log::Warning("{}: hours to empty of {} is not possible; the need does not fall by time", GetGameObject().Name(),
                     _hoursToEmpty);
        _needChangePerMinute = 0;
        return;
    }
    // The result is negative because the need falls. With 24 hours and a factor of 1 it is -1/1440
    // per minute, which empties a range of 1 in a day; a factor of 0.7 gives about -0.000486 and
    // stretches that to roughly 34 hours.
    _needChangePerMinute = _lossSpeedConfigKoef / (_hoursToEmpty * -60.0f);
}

void NeedController::OnStartStep() {
    // The first rate uses the factor already held, so the need falls from the start; the remote
    // read comes later and computes the rate again.
    RecomputeChangePerMinute();
    _playerManager = Handle<PlayerManager>(PlayerManager::Instance());
    if (_need) _need->Init();
    else Log::Warning("{}: no need asset is set; the controller does nothing", GetGameObject().Name());

    // Works on a copy, so the applied marks belong to this controller and the list asset stays
    // unchanged. With the marks cleared, the first change notification applies whatever is due.
    // Entries with equal thresholds keep their order, and a missing list gives an empty one.
    auto fresh = [](const NeedEffectList* list) {
        std::vector<NeedEffectConfig> entries;
        if (!list) return entries;
        entries = list->Effects;
        std::stable_sort(entries.begin(), entries.end(),
                         [](const NeedEffectConfig& a, const NeedEffectConfig& b) { return a.NormalizedValue < b.NormalizedValue; });
        for (auto& e : entries) e.IsApplied = false;
        return entries;
    };
    _moreEffects = fresh(_effectsWithMoreCondition);
    _lessEffects = fresh(_effectsWithLessCondition);

    Invoke(kUpdateLossSpeedConfig, kRemoteRetrySeconds);
}

// --- The remote loss factor -------------------------------------------------------------------

std::optional<float> NeedController::ParseFactor(std::string_view text) { return ParseRemoteDecimal(text); }

bool NeedController::ReadRemoteFactor(std::string_view key, std::string_view fallback) {
    const std::string text = OutsideServices::RemoteConfig().GetString(key, fallback);
    const auto value = ParseFactor(text);
    // Zero would stop the need and a negative factor fill it.
    if (!value || *value <= 0) {
        Log::Warning("{}: remote need factor {} = '{}' is not a usable number; the factor stays {}", GetGameObject().Name(), key,
                     text, _lossSpeedConfigKoef);
        return false;
    }
    _lossSpeedConfigKoef = *value;
    return true;
}

void NeedController::UpdateLossSpeedConfig() {
    if (!OutsideServices::RemoteConfig().IsReady()) {
        Invoke(kUpdateLossSpeedConfig, kRemoteRetrySeconds);
        return;
    }
    // Both calls write the same field, and an unusable text leaves it alone: "0,7" followed by
    // "abc" ends at 0.7, while "0,7" followed by "1" ends at 1. The rate is computed once, after
    // both.
    ReadRemoteFactor("NeedsKoef", "0,7");
    ReadRemoteFactor("ABNeedsKoef", "1"); // the key read second wins
    RecomputeChangePerMinute();
}

// --- Minute ticks --------------------------------------------------------------------------------

int NeedController::ElapsedMinutes(int minute) {
    // Minute 58 after 57 counts 1, and so does 0 after 59, because the previous minute is then
    // taken as -1. The same minute twice counts 0. The test for minute 0 comes first, so a first
    // tick at minute 0 counts 1 and a first tick at 17 counts 0. Replacing INT_MIN also keeps the
    // subtraction from overflowing.
    int previous = PreviousHandledMinute;
    if (minute == 0) previous = -1;
    else if (previous == INT_MIN) previous = minute;
    PreviousHandledMinute = minute;
    // The clock set back (a restored time) would count negative minutes and fill the need.
    return std::max(0, minute - previous);
}

void NeedController::OnNewMinute(int minute) {
    // Counted before the need is checked, so the handled minute moves on even without a need.
    const int elapsed = ElapsedMinutes(minute);
    if (!_need) return;
    // The elapsed count scales the time part, while the additional part counts once per tick. With
    // a rate of -0.001, 2 minutes elapsed, a multiplier of 1.5 and a bonus factor of 1, the need
    // loses 0.003. An elapsed count of 0 still calls Change and so still notifies.
    _need->Change(_bonusKoefficient * (_multiplierKoef * (_additionalChangePerMinute + _needChangePerMinute * elapsed)));
}

// --- Change notification ---------------------------------------------------------------------------

void NeedController::UpdateEffects(std::vector<NeedEffectConfig>& entries, bool more, float normalized) {
    PlayerManager* player = Player();
    for (NeedEffectConfig& entry : entries) {
        // The two lists split at the threshold without overlap: at exactly 0.3, a "less" entry set
        // to 0.3 is due and a "more" entry set to 0.3 is not. Comparing with the mark makes Apply
        // and Revert run once per crossing instead of on every notification.
        const bool due = more ? entry.NormalizedValue < normalized : entry.NormalizedValue >= normalized;
        if (due == entry.IsApplied || !entry.Effect) continue;
        // Leaves the marks as they are, so the same effects are tried again at the next
        // notification.
        if (!player) {
            Log::Warning("{}: no player to apply need effects to", GetGameObject().Name());
            return;
        }
        if (due) entry.Effect->Apply(*player);
        else entry.Effect->Revert(*player);
        entry.IsApplied = due;
    }
}

void NeedController::OnNeedValueChanged(float value) {
    const float normalized = Value();
    UpdateEffects(_moreEffects, true, normalized);
    UpdateEffects(_lessEffects, false, normalized);
    // Tests the raw value, not the normalized one. The exact comparison works for a need whose
    // minimum is 0, because the clamp in Change returns the bound itself. Effects have already
    // been switched by now, and OnChangeNeed listeners hear last.
    if (value == 0) {
        // Every minute tick notifies, so an empty need drains health once a minute.
        if (PlayerManager* player = Player())
            if (HealthController* health = player->Health()) health->DecreaseHealth(_healthLossPerMinute);
    }
    OnChangeNeed.Raise(_need ? _need->GetNeedType() : NeedType::Temperature, value);
}

// --- Food and refills ------------------------------------------------------------------------------

void NeedController::OnConsume(const Slot& slot, const ItemUsageController::ConsumeAnswer& answer) {
    // The full check comes before the food is looked at, so a need at 0.99 answers Full even for
    // food that does not restore it. At 0.98, a food worth 0.3 is applied and the clamp stops it
    // at the maximum. A restore value of zero or less answers NotTarget and changes nothing.
    if (!_need || !answer) return;
    if (Value() >= HighUsageLimit) {
        answer(ConsumeResult::Full);
        return;
    }
    const float restore = slot.GetRestoreValue(_need->GetNeedType());
    if (restore > 0) {
        _need->Change(restore);
        answer(ConsumeResult::Apply);
        return;
    }
    answer(ConsumeResult::NotTarget);
}

void NeedController::Refill() {
    // The huge delta relies on the clamp in Change to land on the maximum, whatever the need's
    // range is. Going through Change also notifies, so effects of a low need are reverted at once.
    if (_need) _need->Change(std::numeric_limits<float>::max());
}

void NeedController::RefillNeedByRV() {
    if (_need) _need->Change(kRewardedRefill);
}

// --- Wiring ------------------------------------------------------------------------------------------

void NeedController::SetEvents() {
    // Dropping the old connections first keeps a second call from attaching handlers twice. It is
    // also why subclasses call this version before adding their own: connections added earlier
    // would be lost here.
    _wiring.Reset();
    if (_need) _wiring.Add(_need->ValueChanged, this, &NeedController::OnNeedValueChanged);
    // OnNewMinute is virtual, so this one connection reaches the energy and temperature versions
    // too; a subclass that connected its own would handle each tick twice.
    _wiring.Add(TimeSystem::NewMinute, this, &NeedController::OnNewMinute);
    _wiring.Add(GameOverUI::OnRevive, this, &NeedController::Refill);
    _wiring.Add(NeedsView::OnRefill, this, &NeedController::RefillNeedByRV);
    _wiring.Add(ItemUsageController::OnConsume, this, &NeedController::OnConsume);
}

void NeedController::ClearEvents() { _wiring.Reset(); }

// === Energy ================================================================================================

void EnergyController::Describe(TypeBuilder<EnergyController>& t) {
    t.Field("_changeOnIdle", &EnergyController::_changeOnIdle)
        .Field("_changeOnWalk", &EnergyController::_changeOnWalk)
        .Field("_changeOnRun", &EnergyController::_changeOnRun)
        .Field("_changeOnBreak", &EnergyController::_changeOnBreak)
        .Field("_changeOnSleep", &EnergyController::_changeOnSleep)
        .Field("_currentRefillValue", &EnergyController::_currentRefillValue);
}

void EnergyController::OnStartStep() { NeedController::OnStartStep(); }

int EnergyController::TimeToRecovery() const {
    // The same sum OnNewMinute applies during sleep, with the sleep rate as the refill. At 0.003
    // for sleep and -0.0005 for time, with no additional change and a multiplier of 1, the energy
    // gains 0.0025 a minute; from 0.5 that takes 200 minutes, and the added one makes it 201,
    // which covers a started minute.
    const float perMinute = _changeOnSleep + (_needChangePerMinute + _additionalChangePerMinute) * _multiplierKoef;
    const float missing = 1.0f - Value();
    // A sleep that does not refill never fills the need: the longest sleep is offered.
    if (missing > 0 && !(perMinute > 0)) return kMaxRecoveryMinutes;
    const float minutes = std::clamp(missing / perMinute + 1.0f, 0.0f, static_cast<float>(kMaxRecoveryMinutes));
    // A full need with a rate of 0 divides 0 by 0, which is not a number; it becomes 1 minute, the
    // same answer a full need gets with a positive rate.
    return std::isfinite(minutes) ? static_cast<int>(minutes) : 1;
}

// The sleep refill stands outside the multiplier, so carried weight scales the loss but not the
// refill: a loss of 0.001 at multiplier 1.25 with a refill of 0.004 leaves a gain of 0.00275.
void EnergyController::OnNewMinute(int /*minute*/) {
    // One minute's worth on every tick; no elapsed count and no bonus factor.
    if (_need) _need->Change((_needChangePerMinute + _additionalChangePerMinute) * _multiplierKoef + _currentRefillValue);
}

void EnergyController::OnBreak(GameObject*, IBreakableObject*) {
    if (_need) _need->Change(_changeOnBreak);
}

void EnergyController::OnChangeWeight(float load) {
    // A light load slows the loss and a heavy one speeds it up, within limits: 0.4 gives 0.9, 0.5
    // to 1.0 gives 1, 1.1 gives 1.1, and 2 gives 1.25.
    if (load < 0.5f) _multiplierKoef = 0.9f;
    else if (load <= 1.0f) _multiplierKoef = 1.0f;
    else _multiplierKoef = std::min(load, 1.25f);
}

void EnergyController::OnSleepChanged(bool isSleeping, int /*minutes*/) {
    Log::Debug("{}:EnergyController:OnSleepChanged", Time::realtimeSinceStartup());
    _currentRefillValue = isSleeping ? _changeOnSleep : 0.0f;
}

void EnergyController::OnFullRecovery() { Refill(); }

void EnergyController::SetEvents() {
    NeedController::SetEvents();
    _wiring.Add(RunController::OnWalk, this, &EnergyController::OnWalk);
    _wiring.Add(RunController::OnRun, this, &EnergyController::OnRun);
    _wiring.Add(RunController::OnIdle, this, &EnergyController::OnIdle);
    _wiring.Add(BreakHandler::OnBreak, this, &EnergyController::OnBreak);
    _wiring.Add(InventoryManager::OnChangeWeight, this, &EnergyController::OnChangeWeight);
    _wiring.Add(SleepHandler::OnSleep, this, &EnergyController::OnSleepChanged);
    _wiring.Add(SleepHandler::OnFullRecovery, this, &EnergyController::OnFullRecovery);
}

// === Thirst and hunger ===================================================================================

void HungerController::Describe(TypeBuilder<HungerController>& t) {
    t.Field("_activityCoefficientList", &HungerController::_activityCoefficientList)
        .Field("_temperature", &HungerController::_temperature)
        .Field("_temperatureCoefficientCurve", &HungerController::_temperatureCoefficientCurve)
        .Field("_activityCoefficient", &HungerController::_activityCoefficient)
        .Field("_temperatureCoefficient", &HungerController::_temperatureCoefficient);
}

void HungerController::OnStartStep() {
    NeedController::OnStartStep();
    // The map must be filled before the activity is looked up below. Clearing it first keeps a
    // repeated start from reporting every entry as a duplicate.
    _activityCoefficients.clear();
    for (const ActivityCoefficient& entry : _activityCoefficientList) {
        if (!_activityCoefficients.emplace(entry.ActivityType, entry.Coefficient).second)
            Log::Warning("{}: activity {} is listed twice; the first coefficient is used", GetGameObject().Name(),
                         EnumName(entry.ActivityType));
    }
    // The events report changes, so the state at the start is read directly here; otherwise the
    // multiplier would ignore it until the first change.
    OnActivityTypeChanged(RunController::CurrentMovementType);
    if (_temperature) TemperatureNeedChanged(_temperature->GetNormalizedValue());
    if (const InAppSystem* shop = InAppSystem::Instance()) _bonusKoefficient = shop->OffersData.HungerSpeedKoef;
}

void HungerController::OnActivityTypeChanged(ActivityType activity) {
    // The multiplier is rebuilt as the product of both coefficients: 1.5 for activity and 1.2 for
    // temperature make 1.8, which the shared minute tick then applies to the loss.
    auto it = _activityCoefficients.find(activity);
    if (it != _activityCoefficients.end() && it->second != _activityCoefficient) _activityCoefficient = it->second;
    UpdateMultiplier();
}

void HungerController::TemperatureNeedChanged(float value) {
    const float coefficient = _temperatureCoefficientCurve.Evaluate(value);
    if (coefficient != _temperatureCoefficient) _temperatureCoefficient = coefficient;
    UpdateMultiplier();
}

void HungerController::OnSleepChanged(bool isSleeping, int /*minutes*/) {
    // Waking takes the movement type current at that moment, not the one remembered from before
    // the sleep.
    OnActivityTypeChanged(isSleeping ? ActivityType::Sleep : RunController::CurrentMovementType);
}

void HungerController::SetEvents() {
    NeedController::SetEvents();
    _wiring.Add(RunController::OnMovementTypeChanged, this, &HungerController::OnActivityTypeChanged);
    _wiring.Add(SleepHandler::OnSleep, this, &HungerController::OnSleepChanged);
    if (_temperature) _wiring.Add(_temperature->ValueChanged, this, &HungerController::TemperatureNeedChanged);
}

// === Temperature ==========================================================================================

void TemperatureController::Describe(TypeBuilder<TemperatureController>& t) {
    t.Field("_normalTemperature", &TemperatureController::_normalTemperature)
        .Field("_needChangePerDegree", &TemperatureController::_needChangePerDegree)
        .Field("_externalTemperatureManager", &TemperatureController::_externalTemperatureManager)
        .Field("_temperature", &TemperatureController::_temperature);
}

void TemperatureController::OnStartStep() {
    NeedController::OnStartStep();
    // Needs the base step above, which sets the player handle.
    if (PlayerManager* player = Player()) _playerTemperature = Handle<PlayerTemperature>(player->Temperature());
    // The search runs when no manager was assigned; if it finds none, FeltTemperature copes with
    // the empty handle.
    if (!_externalTemperatureManager)
        _externalTemperatureManager = Handle<ExternalTemperatureManager>(match::FindFirst<ExternalTemperatureManager>());
}

float TemperatureController::FeltTemperature() const {
    // Without a manager the outside counts as normal, so the player's own warmth alone moves the
    // need.
    const float outside = _externalTemperatureManager ? _externalTemperatureManager->CurrentTemperature() : _normalTemperature;
    const float own = _playerTemperature ? _playerTemperature->Temperature() : 0.0f;
    return outside + own;
}

void TemperatureController::OnNewMinute(int minute) {
    const int elapsed = ElapsedMinutes(minute);
    // The temperature at the tick stands for all the elapsed minutes, and is stored even without a
    // need. At a normal 20, with -10 outside and 15 of own warmth, it feels like 5; 15 degrees
    // short at 0.0002 per degree costs 0.003 a minute. The time rate, multiplier and bonus factor
    // play no part.
    _temperature = FeltTemperature();
    if (_need) _need->Change(_needChangePerDegree * (_temperature - _normalTemperature) * static_cast<float>(elapsed));
}

void TemperatureController::OnFullRecovery() { Refill(); }

void TemperatureController::SetEvents() {
    // The base call comes first because it clears the connections before attaching its own.
    NeedController::SetEvents();
    _wiring.Add(SleepHandler::OnFullRecovery, this, &TemperatureController::OnFullRecovery);
}

} // namespace fp
