/*
 * Runs a fire from set-up to removal. The burn minutes live in BonfireHealth, which counts them
 * down on the game's minute event and raises events that Bonfire and the warm zone listen to. A
 * fire comes in through Start, which gives it its starting minutes, or through OnPreloadBonfire,
 * which restores a saved record; _isPreloadedBonfire keeps Start from repeating the set-up. Either
 * way FindParts goes first, since the later steps use the handles it fills. Bonfire keeps a
 * BonfireData copy for the saver, and an hourly check drops fires that have been out too long.
 */
#include "world/Bonfire.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/GameRecords.h"
#include "foundation/TimeSystem.h"
#include "player/PlayerManager.h"
#include "world/BonfireHealth.h"
#include "world/BonfireSaveSystem.h"
#include "world/BonfiresManager.h"
#include "world/BonfireSettings.h"
#include "world/BonfireSound.h"
#include "world/BonfireView.h"
#include "world/BonfireWarmZone.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(Bonfire);
FP_REGISTER(BonfireHealth);
FP_REGISTER(BonfireWarmZone);
FP_REGISTER(BonfireSettings);

namespace {
int HoursNow() { return TimeSystem::Instance() ? TimeSystem::Instance()->GetHoursSinceStart() : 0; }
int MinutesNow() { return TimeSystem::Instance() ? TimeSystem::Instance()->GetMinutesSinceStart() : 0; }

} // namespace

// A bonfire placed without settings still burns, with the game's usual values.
const BonfireSettings& BonfireSettings::Defaults() {
    // Built on the first call and shared by all callers, so it is handed out as const. Its member
    // defaults already meet the limits that OnLoaded enforces.
    static const BonfireSettings settings;
    return settings;
}

void BonfireSettings::Describe(TypeBuilder<BonfireSettings>& t) {
    t.Field("StartTime", &BonfireSettings::StartTime).Field("MaxTime", &BonfireSettings::MaxTime)
        .Field("FuelValues", &BonfireSettings::FuelValues).Field("WarmSphereRadius", &BonfireSettings::WarmSphereRadius)
        .Field("WarmSphereRadiusWithMaxValue", &BonfireSettings::WarmSphereRadiusWithMaxValue)
        .Field("MinTemperature", &BonfireSettings::MinTemperature).Field("MaxTemperature", &BonfireSettings::MaxTemperature)
        .Field("TemperatureKoefOnLowTime", &BonfireSettings::TemperatureKoefOnLowTime)
        .Field("TemperatureKoefOnMaxTime", &BonfireSettings::TemperatureKoefOnMaxTime)
        .Field("TemperatureKoefShare", &BonfireSettings::TemperatureKoefShare);
}

void BonfireSettings::OnLoaded() {
    // MaxTime is put right first because StartTime is then clamped against it: -5 and 600 become
    // 480 and 480.
    if (MaxTime <= 0) {
        Log::Error("Bonfire settings '{}': MaxTime {} cannot burn, 480 is used", Name(), MaxTime);
        MaxTime = 480;
    }
    if (StartTime < 0 || StartTime > MaxTime) {
        Log::Error("Bonfire settings '{}': StartTime {} is outside 0..{}, clamped", Name(), StartTime, MaxTime);
        StartTime = std::clamp(StartTime, 0, MaxTime);
    }
    // The warmth falls from the inner radius to the outer one; the other way round it would divide by zero or grow.
    if (WarmSphereRadius <= WarmSphereRadiusWithMaxValue) {
        Log::Error("Bonfire settings '{}': WarmSphereRadius {} is not beyond WarmSphereRadiusWithMaxValue {}, the inner radius is used for both",
                   Name(), WarmSphereRadius, WarmSphereRadiusWithMaxValue);
        // The small gap keeps the divisor in GetTemperature above zero: with an inner radius of 4,
        // an outer radius of 3 becomes 4.001.
        WarmSphereRadius = WarmSphereRadiusWithMaxValue + 0.001f;
    }
}

void Bonfire::BonfireData::Describe(TypeBuilder<BonfireData>& t) {
    t.Field("CurrentHealth", &BonfireData::CurrentHealth).Field("Position", &BonfireData::Position)
        .Field("Rotation", &BonfireData::Rotation).Field("LastInteractionHour", &BonfireData::LastInteractionHour)
        .Field("LastSavedMinute", &BonfireData::LastSavedMinute);
}

void Bonfire::Describe(TypeBuilder<Bonfire>& t) {
    t.Field("_settings", &Bonfire::_settings).Field("_isTutorialBonfire", &Bonfire::_isTutorialBonfire)
        .Field("SaveMinutesDelay", &Bonfire::SaveMinutesDelay).Field("_fuelValues", &Bonfire::_fuelValues)
        .Field("_isPlacedInScene", &Bonfire::_isPlacedInScene).Field("_data", &Bonfire::_data).Field("_isPreloadedBonfire", &Bonfire::_isPreloadedBonfire);
}

const BonfireSettings& Bonfire::Setting() const { return _settings ? *_settings : BonfireSettings::Defaults(); }

bool Bonfire::IsAlive() const {
    const BonfireHealth* h = _health.Get();
    // Before FindParts has run the handle is empty, so the health is looked up among the children.
    if (!h) h = GetGameObject().GetComponentInChildren<BonfireHealth>(true);
    return h && Setting().MaxTime > 0 && h->CurrentHealth > 0;
}

void Bonfire::FindParts() {
    if (!_settings) Log::Error("Bonfire '{}' has no settings; the usual values are used", GetGameObject().Path());
    // TryAddHealth and CheckCoal read this copy; values set on the component earlier are replaced
    // here.
    _fuelValues = Setting().FuelValues;
    _health = Handle<BonfireHealth>(GetGameObject().GetComponentInChildren<BonfireHealth>(true));
    _warmZone = Handle<BonfireWarmZone>(GetGameObject().GetComponentInChildren<BonfireWarmZone>(true));
    _view = Handle<BonfireView>(GetGameObject().GetComponentInChildren<BonfireView>(true));
    _sound = Handle<BonfireSound>(GetGameObject().GetComponentInChildren<BonfireSound>(true));
}

// A tutorial fire waits to be lit; any other starts with its starting minutes.
void Bonfire::InitializeHealth() {
    BonfireHealth* h = _health.Get();
    if (!h) return;
    // Init sets MaxHealth before minutes are added, because AddHealth clamps to it. The minute
    // tick is attached last, once the starting value stands.
    h->Init(this, Setting().MaxTime);
    if (_isTutorialBonfire) {
        // Writing the field raises nothing, so both events are raised by hand for the parts that
        // are already bound.
        h->CurrentHealth = 0;
        h->OnChangeHealth.Raise();
        h->OnDeath.Raise();
    } else {
        h->AddHealth(Setting().StartTime);
    }
    h->SetEvents();
}

void Bonfire::BindParts() {
    if (auto* zone = _warmZone.Get()) zone->Bind(this, _health.Get());
    if (auto* view = _view.Get()) view->Init(_health.Get());
    if (auto* sound = _sound.Get()) sound->Init(_health.Get());
}

void Bonfire::Awake() {
    // Start does not put a tutorial fire in the stored list, so its scene copy has to stay.
    if (!_isPlacedInScene || _isTutorialBonfire) return;
    const Scene* scene = GetGameObject().GetScene();
    if (scene && GameRecords::Exists(scene->Name() + BonfiresManager::Suffix)) {
        _isPreloadedBonfire = true; // no set-up, no saving: the stored list speaks for it
        GetGameObject().SetActive(false);
        Object::Destroy(&GetGameObject());
    }
}

// Set-up of a bonfire built or placed in the scene; a loaded one was set up from its record.
void Bonfire::Start() {
    if (_isPreloadedBonfire) return;
    FindParts();
    // Zone and view are bound before the minutes are set, so they hear the OnAlive or OnDeath that
    // InitializeHealth raises. The sound is bound after it and reads the settled count.
    if (auto* zone = _warmZone.Get()) zone->Bind(this, _health.Get());
    if (auto* view = _view.Get()) view->Init(_health.Get());
    InitializeHealth();
    if (auto* sound = _sound.Get()) sound->Init(_health.Get());
    _data = BonfireData{};
    _data.Position = GetTransform().Position();
    _data.Rotation = GetTransform().EulerAngles();
    _data.CurrentHealth = _health ? _health->CurrentHealth : 0;
    _data.LastInteractionHour = HoursNow();
    // The record has to be filled in by now, because Add saves the whole list at once.
    if (!_isTutorialBonfire)
        if (auto* saver = BonfireSaveSystem::Instance()) saver->Add(this);
    SetEvents();
}

void Bonfire::OnPreloadBonfire(const BonfireData& record) {
    _data = record;
    // Only time that went by forward burns: an older save reloaded burns nothing.
    const float away = static_cast<float>(MinutesNow()) - _data.LastSavedMinute;
    // Past the delay the whole absence burns, not just the excess. With a delay of 10, 90 minutes
    // saved at minute 600 become 40 at minute 650, while a return at minute 608 burns nothing.
    if (away > static_cast<float>(SaveMinutesDelay))
        _data.CurrentHealth = static_cast<int>(std::clamp(static_cast<float>(_data.CurrentHealth) - away, 0.0f, static_cast<float>(std::max(0, _data.CurrentHealth))));
    GetTransform().SetPosition(_data.Position);
    GetTransform().SetEulerAngles(_data.Rotation);
    FindParts();
    InitializeHealth();
    // Replaces the starting minutes that InitializeHealth has just added. SetHealth raises neither
    // OnAlive nor OnDeath, so the parts are bound afterwards and read the final count.
    if (auto* h = _health.Get()) h->SetHealth(std::clamp(_data.CurrentHealth, 0, h->MaxHealth));
    BindParts();
    if (auto* saver = BonfireSaveSystem::Instance()) saver->Add(this);
    // If Start runs after this, the flag makes it return before it resets _data.
    _isPreloadedBonfire = true;
}

const Bonfire::BonfireData& Bonfire::StampForSave() {
    _data.LastSavedMinute = static_cast<float>(MinutesNow());
    if (auto* h = _health.Get()) _data.CurrentHealth = h->CurrentHealth;
    return _data;
}

bool Bonfire::CheckCoal() const {
    const BonfireHealth* h = _health ? _health.Get() : GetGameObject().GetComponentInChildren<BonfireHealth>(true);
    const int burn = h ? h->CurrentHealth : 0;
    // With a maximum of 480 and coal worth 180, 120 minutes left give 180 < 180, which is false;
    // 121 give 179.5, which is true.
    return (Setting().MaxTime - burn) * 0.5f < static_cast<float>(_fuelValues[static_cast<int>(BonfireFuelTypes::Coal)]);
}

bool Bonfire::TryAddHealth(BonfireFuelTypes type) {
    BonfireHealth* h = _health ? _health.Get() : GetGameObject().GetComponentInChildren<BonfireHealth>(true);
    if (!h) return false;
    // Tested before anything changes, so a refusal leaves the minutes and the last interaction
    // hour alone. Of 480, 465 minutes (0.969) still take fuel and 466 (0.971) do not. Minutes
    // beyond the maximum are lost in AddHealth's clamp.
    if (static_cast<float>(h->CurrentHealth) / static_cast<float>(Setting().MaxTime) >= 0.97f) return false;
    h->AddHealth(_fuelValues[static_cast<int>(type)]);
    OnInteraction();
    OnAddingFuel.Raise();
    return true;
}

void Bonfire::OnInteraction() { _data.LastInteractionHour = HoursNow(); }

void Bonfire::OnChangeHealth() {
    if (auto* h = _health.Get()) _data.CurrentHealth = h->CurrentHealth;
}

// Going out counts as an interaction, so the hours until removal run from the fire's death and not
// from its last fuel.
void Bonfire::OnDeath() { OnInteraction(); }

// An out fire nobody touched for a day goes once the player is far enough not to see it go.
void Bonfire::OnNewHour(int) {
    // At exactly 24 hours the fire still stays; at 25 it may go.
    if (HoursNow() - _data.LastInteractionHour <= BonfireData::HoursToDestroy || _isTutorialBonfire) return;
    if (_health && _health->CurrentHealth > 0) return;
    PlayerManager* player = PlayerManager::Instance();
    // The limit is a squared distance, so 1000 is about 31.6 units. With no player, nothing holds
    // the removal back.
    if (player && math::SqrMagnitude(player->GetTransform().Position() - GetTransform().Position()) <= DistanceToPlayerToRemoveBonfire) return;
    Log::Info("Уничтожаем костёр, т.к не использовали его больше {} часов", BonfireData::HoursToDestroy);
    // Remove saves the shortened list at once, so the next load does not make this fire again.
    if (auto* saver = BonfireSaveSystem::Instance()) saver->Remove(this);
    ClearEvents();
    GetGameObject().SetActive(false);
}

void Bonfire::SetEvents() {
    if (_isEventsSet) return;
    // The flag is set even when no health was found, and a later call then attaches nothing, so
    // FindParts has to run before this.
    _isEventsSet = true;
    TimeSystem::NewHour.Attach(this, &Bonfire::OnNewHour);
    if (auto* h = _health.Get()) {
        h->OnChangeHealth.Attach(this, &Bonfire::OnChangeHealth);
        h->OnDeath.Attach(this, &Bonfire::OnDeath);
    }
}

void Bonfire::ClearEvents() {
    if (!_isEventsSet) return;
    _isEventsSet = false;
    TimeSystem::NewHour.Detach(this, &Bonfire::OnNewHour);
    if (auto* h = _health.Get()) {
        h->OnChangeHealth.Detach(this, &Bonfire::OnChangeHealth);
        h->OnDeath.Detach(this, &Bonfire::OnDeath);
    }
}

// --- Burn minutes -------------------------------------------------------------------------------

void BonfireHealth::Describe(TypeBuilder<BonfireHealth>& t) {
    t.Field("CurrentHealth", &BonfireHealth::CurrentHealth).Field("MaxHealth", &BonfireHealth::MaxHealth);
}

void BonfireHealth::Init(Bonfire* bonfire, int maxHealth) {
    _bonfire = Handle<Bonfire>(bonfire);
    MaxHealth = maxHealth;
}

void BonfireHealth::AddHealth(int minutes) {
    // OnAlive goes out before the sum, so its listeners still read the old count; OnChangeHealth
    // follows with the new one.
    if (CurrentHealth <= 0) OnAlive.Raise();
    CurrentHealth = std::clamp(CurrentHealth + minutes, 0, MaxHealth);
    OnChangeHealth.Raise();
}

void BonfireHealth::SetHealth(int minutes) {
    // There is no clamp here, so the caller has to pass a value within 0..MaxHealth.
    CurrentHealth = minutes;
    OnChangeHealth.Raise();
}

void BonfireHealth::OnNewMinute(int) {
    // A fire that is out stays silent, so OnDeath comes once per burn-out. When 1 becomes 0,
    // OnChangeHealth goes first and lets Bonfire copy the 0 into its record before OnDeath.
    if (CurrentHealth <= 0) return;
    --CurrentHealth;
    OnChangeHealth.Raise();
    if (CurrentHealth == 0) OnDeath.Raise();
}

void BonfireHealth::SetEvents() {
    if (_isEventsSetted) return;
    _isEventsSetted = true;
    TimeSystem::NewMinute.Attach(this, &BonfireHealth::OnNewMinute);
}

void BonfireHealth::ClearEvents() {
    if (!_isEventsSetted) return;
    _isEventsSetted = false;
    TimeSystem::NewMinute.Detach(this, &BonfireHealth::OnNewMinute);
}

// --- Warm zone ----------------------------------------------------------------------------------

void BonfireWarmZone::Describe(TypeBuilder<BonfireWarmZone>& t) {
    t.Field("_aliveKoef", &BonfireWarmZone::_aliveKoef).Field("_radius", &BonfireWarmZone::_radius);
}

BonfireHealth* BonfireWarmZone::Health() const {
    // Until Bind has supplied a health, each call searches again, parents before children, and
    // does not keep the result.
    if (_health) return _health.Get();
    const BonfireHealth* h = GetGameObject().GetComponentInParent<BonfireHealth>();
    if (!h) h = GetGameObject().GetComponentInChildren<BonfireHealth>(true);
    return const_cast<BonfireHealth*>(h);
}

void BonfireWarmZone::Bind(Bonfire* bonfire, BonfireHealth* health) {
    // A second Bind first lets go of the old health, whose events would otherwise go on reaching
    // this zone.
    if (BonfireHealth* old = _health.Get()) {
        old->OnAlive.Detach(this, &BonfireWarmZone::OnAlive);
        old->OnDeath.Detach(this, &BonfireWarmZone::OnDeath);
    }
    _bonfire = Handle<Bonfire>(bonfire);
    _health = Handle<BonfireHealth>(health);
    _radius = bonfire ? bonfire->Setting().WarmSphereRadius : 0;
    const float scale = 0.4f * _radius;
    GetTransform().SetLocalScale(Vector3(scale));
    // Events raised before this binding were missed, so the factor is taken from the current
    // count.
    _aliveKoef = health && health->CurrentHealth > 0 ? 1.0f : 0.0f;
    if (health) {
        health->OnAlive.Attach(this, &BonfireWarmZone::OnAlive);
        health->OnDeath.Attach(this, &BonfireWarmZone::OnDeath);
    }
}

bool BonfireWarmZone::IsAlive() const {
    const BonfireHealth* h = Health();
    return h && h->CurrentHealth > 0 && _aliveKoef > 0;
}

float BonfireWarmZone::GetTemperature(const Vector3& playerPosition) const {
    const Bonfire* bonfire = _bonfire.Get();
    const BonfireHealth* h = Health();
    if (!h) return 0;
    const BonfireSettings& s = bonfire ? bonfire->Setting() : BonfireSettings::Defaults();
    const float d2 = math::SqrMagnitude(GetTransform().Position() - playerPosition);
    // The share of full warmth is 1 up to the inner value, then falls evenly with the squared
    // distance. With 4 and 25, a squared distance of 14.5 gives 1 - 10.5 / 21 = 0.5, which is 17.5
    // between 5 and 30. Past the outer value the share stays 0, which still yields MinTemperature.
    float a = 1;
    if (d2 > s.WarmSphereRadiusWithMaxValue)
        a = std::max(0.0f, 1 - (d2 - s.WarmSphereRadiusWithMaxValue) / (s.WarmSphereRadius - s.WarmSphereRadiusWithMaxValue));
    float t = math::Lerp(s.MinTemperature, s.MaxTemperature, a);
    const float f = static_cast<float>(h->CurrentHealth) / static_cast<float>(s.MaxTime);
    // At 60 of 480 minutes f is 0.125, below 0.2, so 17.5 becomes 12.25. Above 0.8 the factor of
    // 1.2 can lift the result past MaxTemperature, from 30 to 36.
    if (f < s.TemperatureKoefShare) t *= s.TemperatureKoefOnLowTime;
    else if (f > 1 - s.TemperatureKoefShare) t *= s.TemperatureKoefOnMaxTime;
    return t * _aliveKoef;
}

void BonfireWarmZone::OnDestroy() {
    if (BonfireHealth* h = _health.Get()) {
        h->OnAlive.Detach(this, &BonfireWarmZone::OnAlive);
        h->OnDeath.Detach(this, &BonfireWarmZone::OnDeath);
    }
}

} // namespace fp
