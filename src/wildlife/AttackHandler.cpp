/*
 * Delivers melee strikes: Attack checks reach and cone, fills a HitData and hands it to the
 * target's IHittable. Update gets there on a timer while _isActive is set, which for an actor that
 * picks its own goals follows the Attack goal. OnBreak gets there at once when a break event names
 * the configured object, without looking at the timer or _isActive.
 */
#include "wildlife/AttackHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "items/ItemKinds.h"
#include "player/HitData.h"
#include "player/IHittable.h"
#include "screens/SoundController.h"
#include "world/BreakHandler.h"
#include "world/IBreakableObject.h"
#include "wildlife/AnimalController.h"
#include "wildlife/CombatActor.h"
#include "wildlife/PlayerHands.h"

#include <glm/gtx/norm.hpp>

#include <cmath>

namespace fp {

FP_REGISTER(AI::AttackHandler);

void AttackSettings::Describe(TypeBuilder<AttackSettings>& t) {
    t.Field("Range", &AttackSettings::Range)
        .Field("Angle", &AttackSettings::Angle)
        .Field("Cooldown", &AttackSettings::Cooldown)
        .Field("DamageProvider", &AttackSettings::DamageProvider);
}

namespace AI {

namespace {
IWeapon* HeldWeapon() {
    // The cast gives null both for empty hands and for an item that is not a weapon.
    IWeapon* weapon = dynamic_cast<IWeapon*>(ItemInPlayersHand());
    if (!weapon) Log::Debug("There is no weapon in active slot");
    return weapon;
}
} // namespace

void DamageProvider::Describe(TypeBuilder<DamageProvider>& t) {
    t.Field("_getFromPlayerWeapon", &DamageProvider::_getFromPlayerWeapon)
        .Field("_overrideDamage", &DamageProvider::_overrideDamage)
        .Field("_overrideClothDamage", &DamageProvider::_overrideClothDamage);
}

// The weapon is looked up at each call, so a change of weapon counts from the next strike. With
// none in hand a strike still reaches Hit, carrying 0 damage.
float DamageProvider::GetDamage() const {
    if (!_getFromPlayerWeapon) return _overrideDamage;
    const IWeapon* weapon = HeldWeapon();
    return weapon ? weapon->GetDamage() : 0;
}

float DamageProvider::GetClothDamage() const {
    if (!_getFromPlayerWeapon) return _overrideClothDamage;
    const IWeapon* weapon = HeldWeapon();
    return weapon ? weapon->GetClothDamage() : 0;
}

void AttackHandler::Describe(TypeBuilder<AttackHandler>& t) {
    t.Field("_attackSettings", &AttackHandler::_attackSettings)
        .Field("_animalController", &AttackHandler::_animalController)
        .Field("_soundController", &AttackHandler::_soundController)
        .Field("_objectWithBreakHandler", &AttackHandler::_objectWithBreakHandler)
        .Field("_isActive", &AttackHandler::_isActive)
        .Field("_isAlive", &AttackHandler::_isAlive);
}

void AttackHandler::Awake() {
    _combatActor = GetComponentInParent<CombatActor>();
    // The player's handler strikes only through hit moments, so it is ready from the start.
    if (_combatActor && !_combatActor->CanUpdateGoal()) _isActive = true;
}

bool AttackHandler::ShouldAttack() const {
    // The goal alone is not enough: the target handle can run empty while the goal still says
    // Attack.
    return _isAlive && _combatActor && _combatActor->GetGoal() == CombatGoal::Attack && _combatActor->GetTarget();
}

void AttackHandler::Resume() {
    // An actor that picks its own goals becomes active again only if there is still something to
    // attack; any other resumes regardless. The wait then starts from zero.
    if (_combatActor && _combatActor->CanUpdateGoal() && !ShouldAttack()) return;
    _isActive = true;
    _deltaTime = 0;
}

void AttackHandler::SetEvents() {
    _wiring.Reset();
    if (CombatActor* actor = _combatActor.Get(); actor && actor->CanUpdateGoal()) {
        _wiring.Add(actor->GoalChanged(), this, &AttackHandler::CombatActorOnGoalChanged);
        // The event tells only of later changes, so an Attack goal that already stands is applied
        // here.
        CombatActorOnGoalChanged(actor->GetGoal());
    }
    if (AnimalController* animal = _animalController.Get()) _wiring.Add(animal->OnDeath, [this] { _isAlive = false; });
    _wiring.Add(BreakHandler::OnBreak, this, &AttackHandler::OnBreak);
}

void AttackHandler::CombatActorOnGoalChanged(CombatGoal) {
    if (ShouldAttack()) {
        _isActive = true;
        // The first strike comes a full Cooldown after the goal turns to Attack, not at once.
        _deltaTime = 0;
        Log::Debug("OnGoalChanged {}", Time::time());
    } else {
        _isActive = false;
    }
}

void AttackHandler::Update() {
    CombatActor* actor = _combatActor.Get();
    // The actor's own flag is checked too, so pausing or killing the actor stops the timed strikes
    // without touching this handler.
    if (!_isActive || !actor || !actor->IsActive()) return;
    _deltaTime += Time::deltaTime();
    CombatActor* target = actor->GetTarget();
    if (!target) {
        _deltaTime = 0;
        return;
    }
    if (_deltaTime < _attackSettings.Cooldown) return;
    // Reset rather than reduced by Cooldown, so the surplus of a long frame is dropped. A miss
    // costs the full wait as well, since the result of Attack is not looked at.
    _deltaTime = 0;
    Attack(target->GetGameObject());
    Log::Debug("Attack {}", Time::time());
}

void AttackHandler::OnBreak(GameObject* owner, IBreakableObject* target) {
    // The event is shared, so breaks by other owners are filtered out. Ruling out a null owner
    // first keeps an unset _objectWithBreakHandler from matching it.
    if (!owner || owner != _objectWithBreakHandler.Get()) return;
    if (auto* component = dynamic_cast<Component*>(target)) Attack(component->GetGameObject());
}

bool AttackHandler::Attack(GameObject& target) {
    if (!_combatActor) return false;
    const Transform& self = _combatActor->GetTransform();
    const Vector3 to = target.GetTransform().Position() - self.Position();
    const float range = _attackSettings.Range;
    // The full vector counts, height included: with a Range of 1.8 the squared distance may be up
    // to 3.24.
    if (glm::length2(to) > range * range) return false;
    const Vector3 up = glm::normalize(self.Up());
    // Both directions lose their part along the up axis, so the cone is measured flat and a height
    // difference does not narrow it.
    const Vector3 f = self.Forward() - up * glm::dot(self.Forward(), up);
    const Vector3 d = to - up * glm::dot(to, up);
    // A target straight above or below has no flat direction; range alone decides then.
    if (glm::length2(d) > 1e-12f) {
        const float angle = std::atan2(glm::dot(glm::cross(d, f), up), glm::dot(d, f)) * math::Rad2Deg;
        // Angle is the full width of the cone: 90 allows 45 degrees to either side, so a target at
        // 50 is missed. The small margin absorbs rounding at the edge.
        if (std::abs(angle) > _attackSettings.Angle * 0.5f + 1e-4f) return false;
    }
    IHittable* hittable = target.GetComponentInChildren<IHittable>();
    _cachedHittableTarget = hittable;
    if (!hittable) return false;
    HitData hit;
    hit.Attacker = &_combatActor->GetGameObject();
    hit.Damage = _attackSettings.DamageProvider.GetDamage();
    hit.ClothDamage = _attackSettings.DamageProvider.GetClothDamage();
    hit.HitPoint = &_combatActor->GetTransform();
    hittable->Hit(hit);
    // Only a strike that landed gets here, so misses make no sound.
    if (SoundController* voice = _soundController.Get()) voice->PlayEvent(SoundEventType::Attack);
    return true;
}

} // namespace AI
} // namespace fp
