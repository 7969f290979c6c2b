/*
 * Keeps a breakable's health, saved record and colliders in step, from the first hit to standing
 * again. Awake builds a whole state through Create, InitializeData may later replace it with a
 * loaded record, and SetEvents ties the health's OnDie to Break. GetHit lowers the health and
 * copies it into the record; Break stamps the hour, which CheckToRestore compares with the current
 * one. The settings code here picks the drop, judges the tool and repairs bad values on load.
 */
#include "world/BreakableObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "foundation/Settings.h"
#include "foundation/TimeSystem.h"
#include "player/Outline.h"
#include "player/PlayerManager.h"
#include "world/BreakableObjectSettings.h"
#include "world/BreakableView.h"

#include <algorithm>

namespace fp {

FP_REGISTER(BreakableObjectSettings);

namespace {
// Without a time system the hour reads as 0, so a breakable recorded as broken at hour 10 gives
// -10 hours passed and stays destroyed under a positive restore time.
int HoursNow() { return TimeSystem::Instance() ? TimeSystem::Instance()->GetHoursSinceStart() : 0; }
bool SoundOn() { return !Settings::Instance() || Settings::Instance()->Sound(); }
} // namespace

// --- Settings -----------------------------------------------------------------------------------

void BreakableObjectSettings::Describe(TypeBuilder<BreakableObjectSettings>& t) {
    t.Field("ObjectName", &BreakableObjectSettings::ObjectName).Field("GivenItems", &BreakableObjectSettings::GivenItems)
        .Field("GivenChances", &BreakableObjectSettings::GivenChances).Field("Health", &BreakableObjectSettings::Health)
        .Field("RestoreHours", &BreakableObjectSettings::RestoreHours).Field("TargetCategory", &BreakableObjectSettings::TargetCategory)
        .Field("NeedToCheckInstrument", &BreakableObjectSettings::NeedToCheckInstrument)
        .Field("TargetIntrument", &BreakableObjectSettings::TargetIntrument).Field("TargetDamage", &BreakableObjectSettings::TargetDamage)
        .Field("OtherDamage", &BreakableObjectSettings::OtherDamage)
        .Field("TargetInstrumentConditionLoss", &BreakableObjectSettings::TargetInstrumentConditionLoss)
        .Field("OtherInstrumentConditionLoss", &BreakableObjectSettings::OtherInstrumentConditionLoss);
}

// Repairs values the rest of the code relies on: paired drop lists, a health above 0 and losses
// that are not negative. BreakHandler negates a loss before applying it, so a negative one would
// raise the tool's condition instead of lowering it.
void BreakableObjectSettings::OnLoaded() {
    if (GivenItems.size() != GivenChances.size()) {
        const size_t n = std::min(GivenItems.size(), GivenChances.size());
        Log::Error("Breakable settings '{}': {} drops but {} chances; only the first {} pairs drop", Name(), GivenItems.size(),
                   GivenChances.size(), n);
        GivenItems.resize(n);
        GivenChances.resize(n);
    }
    if (Health <= 0) {
        Log::Error("Breakable settings '{}': health {} cannot be broken down, 1 is used", Name(), Health);
        Health = 1;
    }
    TargetInstrumentConditionLoss = std::max(0, TargetInstrumentConditionLoss);
    OtherInstrumentConditionLoss = std::max(0, OtherInstrumentConditionLoss);
}

// With chances 0.3 and 0.5, a draw of 0.2 wins the first item, 0.6 wins the second because the sum
// has reached 0.8, and 0.9 wins nothing. Reordering the entries changes which draws win which
// item, but not the size of their shares.
Item* BreakableObjectSettings::RollDrop(float r) const {
    float sum = 0;
    const size_t n = std::min(GivenItems.size(), GivenChances.size());
    for (size_t i = 0; i < n; ++i) {
        sum += GivenChances[i];
        if (sum >= r) return GivenItems[i];
    }
    return nullptr;
}

bool BreakableObjectSettings::IsRightTool(const Item* held) const {
    if (!NeedToCheckInstrument) return true;
    if (!held) return false;
    // Either match is enough: any item of the target category, or the very item named in the
    // settings, compared by pointer.
    return held->ItemType == TargetCategory || (TargetIntrument && held == TargetIntrument);
}

// --- The breakable ------------------------------------------------------------------------------

void BreakableObject::BreakableObjectData::Describe(TypeBuilder<BreakableObjectData>& t) {
    t.Field("CurrentHealth", &BreakableObjectData::CurrentHealth).Field("MaxHealth", &BreakableObjectData::MaxHealth)
        .Field("HourOfDestroy", &BreakableObjectData::HourOfDestroy).Field("IsBroken", &BreakableObjectData::IsBroken);
}

void BreakableObject::Describe(TypeBuilder<BreakableObject>& t) {
    t.Field("_raycastCollider", &BreakableObject::_raycastCollider).Field("_setting", &BreakableObject::_setting)
        .Field("_hitFx", &BreakableObject::_hitFx).Field("_breakPoint", &BreakableObject::_breakPoint)
        .Field("_hitSounds", &BreakableObject::_hitSounds).Field("_breakSounds", &BreakableObject::_breakSounds)
        .Field("_source", &BreakableObject::_source).Field("_isAlive", &BreakableObject::_isAlive);
}

float BreakableObject::SettingsHealth() const { return _setting ? _setting->Health : 1.0f; }

void BreakableObject::Awake() {
    // The look-ray's collider is the object's own unless the designer named another.
    if (!_raycastCollider) _raycastCollider = Handle<Collider>(GetGameObject().GetComponent<Collider>());
    // A placeholder that keeps _health non-null before Create runs, since Create is virtual and
    // GetHealth dereferences the pointer without a check.
    _health = std::make_unique<Health>(1.0f);
    Create();
}

// Replaces the Health object without moving a death handler across, so SetEvents belongs after
// this step; InitializeData is the path that carries an attached handler over.
void BreakableObject::Create() {
    if (!_setting) Log::Error("Breakable '{}' has no settings; it has a health of 1 and drops nothing", GetGameObject().Path());
    _isAlive = true;
    _health = std::make_unique<Health>(SettingsHealth());
    _data = std::make_shared<BreakableObjectData>(BreakableObjectData{SettingsHealth(), SettingsHealth(), 0, false});
    _outline = Handle<Outline>(GetGameObject().GetComponentInChildren<Outline>(true));
}

// Falls back to the object's own transform, so a live target gives the aim a point to turn to and
// null is left to mean that the aim is released.
Transform* BreakableObject::GetBreakPoint() const { return _breakPoint ? _breakPoint.Get() : &GetTransform(); }

Collider* BreakableObject::OutlineCollider() const {
    const Outline* outline = _outline.Get();
    return outline ? outline->GetGameObject().GetComponent<Collider>() : nullptr;
}

BreakableView* BreakableObject::View() {
    PlayerManager* player = PlayerManager::Instance();
    return player ? player->BreakView() : nullptr;
}

// The bar belongs to the player and is shared between breakables. A broken one has already hidden
// it in Break, so it leaves the bar alone here.
void BreakableObject::HideBarWhileAlive() {
    if (!_isAlive) return;
    if (BreakableView* view = View()) view->Hide();
}

void BreakableObject::InitFocus() { InitializeHealthView(); }
void BreakableObject::ClearFocus() { Loss(); }

void BreakableObject::InitializeHealthView() {
    BreakableView* view = View();
    if (!view) return;
    view->Init(_setting ? _setting->ObjectName : std::string(), _health->RelativeHealth());
    view->Show();
}

void BreakableObject::PlayRandom(const std::vector<AudioClip>& clips) {
    AudioSource* source = _source.Get();
    // The empty check must come before the draw, because there is no valid index into an empty
    // list. Missing sound settings count as sound on.
    if (!source || clips.empty() || !SoundOn()) return;
    source->PlayOneShot(clips[Random::Run().Index(clips.size())]);
}

void BreakableObject::GetHit(const Vector3& forcePos, float damage) {
    // Stored before the damage, so code run by the health change, such as an override of Break,
    // can read the position of this very hit.
    _lastForcePos = forcePos;
    _health->DecreaseHealth(damage);
    _data->CurrentHealth = _health->CurrentValue();
    if (BreakableView* view = View()) view->UpdateView(_health->RelativeHealth());
    if (auto* fx = _hitFx.Get()) fx->Play();
    PlayRandom(_hitSounds);
}

void BreakableObject::Break() {
    // Lets the death be handled once; a repeated call would stamp a later hour and push the
    // restoring back.
    if (!_isAlive) return;
    _isAlive = false;
    _data->CurrentHealth = 0;
    // InitializeData recognises a broken record by this flag together with a health of exactly 0,
    // so both have to be written.
    _data->IsBroken = true;
    _data->HourOfDestroy = HoursNow();
    if (BreakableView* view = View()) view->Hide();
    // With its colliders off, the broken object no longer stops the look-ray.
    if (auto* c = _raycastCollider.Get()) c->SetEnabled(false);
    if (Outline* outline = _outline.Get()) {
        outline->DisableOutline();
        if (Collider* c = OutlineCollider()) c->SetEnabled(false);
    }
    PlayRandom(_breakSounds);
}

// Works from the record alone and does nothing for an unbroken one. Broken at hour 10 with 5
// restore hours, it is still destroyed at hour 14, since 4 is less than 5, and stands again at
// hour 15. Without settings, 1 hour is used.
void BreakableObject::CheckToRestore() {
    if (!_data || !_data->IsBroken) return;
    const int hours = HoursNow() - _data->HourOfDestroy;
    const int restoreHours = _setting ? _setting->RestoreHours : 1;
    if (hours < restoreHours) OnLoadDestroyed();
    else OnLoadRestored();
}

// Full health comes from the record's MaxHealth, not from the settings. HourOfDestroy keeps its
// old value, which is not read while IsBroken is false.
void BreakableObject::OnLoadRestored() {
    _isAlive = true;
    if (auto* c = _raycastCollider.Get()) c->SetEnabled(true);
    _data->CurrentHealth = _data->MaxHealth;
    _data->IsBroken = false;
    _health->SetHealthMax(_data->MaxHealth, _data->MaxHealth);
}

void BreakableObject::InitializeData(const DataPtr& record) {
    if (!record) return;
    // The death handler belongs to the health value it was attached to: carry it over.
    const bool wired = static_cast<bool>(_deathToken);
    // Has to come before _health is replaced: the token is valid only for the old Health, and
    // ClearEvents detaches from whichever one _health points to.
    if (wired) ClearEvents();
    _data = record;
    _health = std::make_unique<Health>(SettingsHealth());
    // The exact comparison with 0 works because Break writes a literal 0. On the destroyed path
    // _isAlive is not changed here, so that is up to the OnLoadDestroyed override.
    if (_data->CurrentHealth == 0 && _data->IsBroken) {
        CheckToRestore();
    } else {
        // An unbroken breakable comes back whole, whatever health it was saved with.
        *_data = BreakableObjectData{SettingsHealth(), SettingsHealth(), 0, false};
    }
    if (wired) SetEvents();
}

void BreakableObject::SetEvents() {
    if (_deathToken) return;
    // Break is virtual, so the handler reaches the override of the concrete kind. The token
    // doubles as the attached flag, which keeps a death from being handled by two handlers.
    _deathToken = _health->OnDie.Attach([this] { Break(); });
}

void BreakableObject::ClearEvents() {
    if (!_deathToken) return;
    _health->OnDie.Detach(_deathToken);
    _deathToken = {};
}

void BreakableObject::ReportFirstBreakable() {
    GameController* controller = GameController::Instance();
    if (!controller || controller->IsTutorial || !Services::Installed()) return;
    Preferences& prefs = Services::Prefs();
    // Two saved markers gate the report: its own must be absent and the tutorial's present. A
    // breakable met before the tutorial marker exists does not use up the single report.
    if (prefs.HasKey(Initializer::AnalyticFTUEFirstBreakable) || !prefs.HasKey(Initializer::AnalyticFTUETutorial)) return;
    // The marker is set before the event is sent, so later calls stop at the check above.
    prefs.SetInt(Initializer::AnalyticFTUEFirstBreakable, 1);
    OutsideServices::Analytics().DesignEvent("First_Breakable", 1);
}

} // namespace fp
