/*
 * Leads strikes on separate body zones into one health. The holder owns the shared record, and its
 * Awake hands the zones a pointer to it; until then a strike on a zone only logs a warning. A zone
 * scales the damage by its own modifier, while a strike on the holder counts in full. Death
 * travels the other way: the health's OnDie reaches the handlers attached in
 * SubscribeToDeathEvent, and these break the zones.
 */
#include "wildlife/HittableCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "foundation/TimeSystem.h"
#include "items/ItemKinds.h"
#include "player/Arrow.h"
#include "player/Health.h"
#include "wildlife/AnimalRigHandler.h"
#include "world/BreakableObjectSettings.h"

#include <glm/gtx/norm.hpp>

#include <string>

namespace fp {

FP_REGISTER(ComplexHittableCollider);
FP_REGISTER(HittableCollider);

namespace HittableColliderData {
// Only MaxHealth is described as a field; the holder fills in the health and the settings pointer
// at run time.
void HittableSharedData::Describe(TypeBuilder<HittableSharedData>& t) { t.Field("MaxHealth", &HittableSharedData::MaxHealth); }
void DamageableData::Describe(TypeBuilder<DamageableData>& t) {
    t.Field("DamageModifier", &DamageableData::DamageModifier).Field("HourOfDestroy", &DamageableData::HourOfDestroy);
}
} // namespace HittableColliderData

// The shared-health holder.

void ComplexHittableCollider::Describe(TypeBuilder<ComplexHittableCollider>& t) {
    t.Field("_sharedData", &ComplexHittableCollider::_sharedData)
        .Field("_breakableObjectSettings", &ComplexHittableCollider::_breakableObjectSettings)
        .Field("_hitFx", &ComplexHittableCollider::_hitFx);
}

// Zones keep a plain pointer into this object's record, so one that outlives the holder must have
// it cleared or it would read freed memory.
ComplexHittableCollider::~ComplexHittableCollider() {
    for (const Handle<HittableCollider>& z : _hittableColliders)
        if (z) z->SetSharedData(nullptr);
}

// Made on first use, so subscribing works even before Awake. MaxHealth is read at that moment;
// changing it later does not alter a health already made.
fp::Health& ComplexHittableCollider::Health() {
    if (!_sharedData.Health) _sharedData.Health = std::make_shared<fp::Health>(_sharedData.MaxHealth);
    return *_sharedData.Health;
}

void ComplexHittableCollider::Awake() {
    // This call also creates the health if nobody has asked for it yet, so the zones receive a
    // record that is ready for hits.
    Health().Resume();
    _sharedData.BreakableObjectSettings = _breakableObjectSettings;
    _hittableColliders.clear();
    for (HittableCollider* zone : GetGameObject().GetComponentsInChildren<HittableCollider>(true)) {
        zone->SetSharedData(&_sharedData);
        _hittableColliders.emplace_back(zone);
    }
}

EventToken ComplexHittableCollider::SubscribeToDeathEvent(std::function<void()> callback) {
    const EventToken mine = Health().OnDie.Attach(std::move(callback));
    // The breaking handler's token is stored beside the caller's, so that one unsubscribe can
    // remove both. Two subscribers mean two breaking handlers; the second finds the zones already
    // broken and changes nothing.
    _deathPairs.emplace_back(mine, Health().OnDie.Attach([this] { OnDie(); }));
    return mine;
}

void ComplexHittableCollider::UnsubscribeToDeathEvent(EventToken token) {
    Health().OnDie.Detach(token);
    std::erase_if(_deathPairs, [&](const auto& p) {
        if (p.first.id != token.id) return false;
        Health().OnDie.Detach(p.second);
        return true;
    });
}

// These three getters are const and do not create the health. Before it exists they answer as for
// an unhurt animal: 1 for the share, MaxHealth for the amounts.
float ComplexHittableCollider::GetNormalizedHealth() const { return _sharedData.Health ? _sharedData.Health->RelativeHealth() : 1.0f; }
float ComplexHittableCollider::GetAbsoluteHealth() const { return _sharedData.Health ? _sharedData.Health->CurrentValue() : _sharedData.MaxHealth; }
float ComplexHittableCollider::GetMaxHealth() const { return _sharedData.Health ? _sharedData.Health->GetMaxHealth() : _sharedData.MaxHealth; }

EventToken ComplexHittableCollider::SubscribeToHealthChangeEvent(std::function<void(float)> callback) {
    return Health().OnChange.Attach(std::move(callback));
}
void ComplexHittableCollider::UnsubscribeToHealthChangeEvent(EventToken token) { Health().OnChange.Detach(token); }

void ComplexHittableCollider::OnInteraction(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet, GameObject* attacker) {
    Hit(HitData::FromShot(weapon, shotPosition, hitPoint, bullet, attacker));
}

void ComplexHittableCollider::Hit(const HitData& hitData) {
    // The health is lowered before the event is raised, so a listener that reads it sees the value
    // after the hit.
    Health().DecreaseHealth(hitData.Damage);
    if (ParticleSystem* fx = _hitFx.Get()) fx->Play();
    _onHit.Raise(hitData);
}

void ComplexHittableCollider::ClearEvents() {
    Health().ClearEvents();
    // The stored tokens belong to handlers that have just been dropped, so the pairs go with them.
    _deathPairs.clear();
}

void ComplexHittableCollider::OnDie() {
    for (const Handle<HittableCollider>& zone : _hittableColliders)
        if (zone) zone->Break();
}

// One zone.

void HittableCollider::Describe(TypeBuilder<HittableCollider>& t) {
    t.Field("_damageModifier", &HittableCollider::_damageModifier)
        .Field("_raycastCollider", &HittableCollider::_raycastCollider)
        .Field("_rigHandler", &HittableCollider::_rigHandler)
        .Field("_hitFx", &HittableCollider::_hitFx)
        .Field("IsAlive", &HittableCollider::_isAlive);
}

void HittableCollider::Awake() {
    if (!_raycastCollider) _raycastCollider = GetComponent<Collider>();
    if (!_rigHandler) _rigHandler = GetComponentInParent<AnimalRigHandler>();
}

void HittableCollider::OnInteraction(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet, GameObject* attacker) {
    // The arrow is looked for on hitPoint, not on bullet. The weapon event and the hunt report
    // below follow even when Hit stops for want of a shared health.
    if (Arrow* arrow = hitPoint ? hitPoint->GetGameObject().GetComponent<Arrow>() : nullptr) StickToBone(*arrow);
    Hit(HitData::FromShot(weapon, shotPosition, hitPoint, bullet, attacker));
    OnHitByWeapon.Raise(weapon);
    ReportFirstHunt();
}

// The arrow rides the nearest bone, so it follows the body's pose as it runs, strikes and falls,
// and sinks in close to the bone rather than standing off where the zone's box met it.
void HittableCollider::StickToBone(Arrow& arrow) {
    Transform* bone = _rigHandler ? _rigHandler->GetClosestPoint(arrow.GetTransform().Position()) : nullptr;
    if (!bone) return;
    arrow.StickTo(*bone);
    const Vector3 local = arrow.StuckLocalPosition();
    // Lengths are compared squared, which saves a root. An arrow farther out keeps its direction
    // from the bone and slides in to ArrowBoneDepth; one already within reach stays where it
    // struck.
    if (glm::length2(local) > ArrowBoneReachSquared) arrow.SlideTo(glm::normalize(local) * ArrowBoneDepth, ArrowSlideSeconds);
}

const BreakableObjectSettings* HittableCollider::GetSettings() const { return _sharedData ? _sharedData->BreakableObjectSettings : nullptr; }

// Both arguments are ignored: this path takes no health and only tries the report.
void HittableCollider::GetHit(const Vector3&, float) { ReportFirstHunt(); }

// With a shared health the answer follows it, so a zone can read as dead before Break has run. The
// zone's own flag decides only when there is none.
bool HittableCollider::IsAlive() const {
    if (!_sharedData || !_sharedData->Health) return _isAlive;
    return _sharedData->Health->RelativeHealth() > 0;
}

// Called on a strike, whether or not the animal dies of it. The tutorial key must be stored and
// the first-kill key must not be; that key is set before sending, so later strikes stop at the
// check.
void HittableCollider::ReportFirstHunt() {
    const GameController* controller = GameController::Instance();
    if (!controller || controller->IsTutorial || !Services::Installed()) return;
    Preferences& prefs = Services::Prefs();
    if (prefs.HasKey(Initializer::AnalyticFTUEFirstKill) || !prefs.HasKey(Initializer::AnalyticFTUETutorial)) return;
    prefs.SetInt(Initializer::AnalyticFTUEFirstKill, 1);
    const TimeSystem* clock = TimeSystem::Instance();
    // Whole blocks of four hours: 9 hours since the start give 2, and the event is named
    // First_Kill_2. Without a clock it is block 0.
    const int fourHours = clock ? clock->GetHoursSinceStart() / 4 : 0;
    OutsideServices::Analytics().DesignEvent("First_Kill_" + std::to_string(fourHours), 1);
}

void HittableCollider::Hit(const HitData& hitData) {
    if (hitData.HitPoint) _lastForcePos = hitData.HitPoint->Position();
    if (!_sharedData || !_sharedData->Health) {
        Log::Warning("There is no shared data!");
        return;
    }
    // A modifier of 2 turns 15 damage into 30 taken from the health, while listeners of _onHit
    // still receive the unscaled 15.
    _sharedData->Health->DecreaseHealth(_damageModifier * hitData.Damage);
    if (ParticleSystem* fx = _hitFx.Get()) fx->Play();
    _onHit.Raise(hitData);
}

void HittableCollider::Break() {
    // The early return keeps the hour of the first break when further death handlers call again.
    if (!_isAlive) return;
    _isAlive = false;
    if (const TimeSystem* clock = TimeSystem::Instance()) _data.HourOfDestroy = clock->GetHoursSinceStart();
    if (_raycastCollider) _raycastCollider->SetEnabled(false);
}

} // namespace fp
