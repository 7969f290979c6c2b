/*
 * Turns the combat goal of the animal's CombatActor into the goal that GoalChanged announces, and
 * relays health, hits and death between the hit-zone collider and outside listeners. Awake finds
 * the parts and hands them their settings from Config; InitOnSpawn later has the IEventable
 * components of the tree subscribe, this one included. After that the goal is worked out again on
 * the actor's event and, while _shouldUpdateGoal is set, every frame. Both paths end in SetGoal,
 * which drops repeats. Death comes back from the collider as a callback and fans out as several
 * events.
 */
#include "wildlife/AnimalController.h"

#include "engine/core/Transform.h"
#include "items/Item.h"
#include "screens/SoundController.h"
#include "wildlife/AttackHandler.h"
#include "wildlife/CombatActor.h"
#include "wildlife/ComplexHittableCollider.h"
#include "wildlife/INonCombatGoalSelector.h"
#include "wildlife/MovementBarrier.h"

#include <stdexcept>

namespace fp {

FP_REGISTER(AnimalConfig);
FP_REGISTER(AnimalController);

void LootSettings::Describe(TypeBuilder<LootSettings>& t) {
    t.Field("Item", &LootSettings::Item).Field("Quantity", &LootSettings::Quantity).Field("Chance", &LootSettings::Chance).Field("Template", &LootSettings::Template);
}

void DeathSettings::Describe(TypeBuilder<DeathSettings>& t) {
    t.Field("TimeToDisappear", &DeathSettings::TimeToDisappear)
        .Field("TimeToDropLoot", &DeathSettings::TimeToDropLoot)
        .Field("LootSettingsList", &DeathSettings::LootSettingsList);
}

void MovementSettings::Describe(TypeBuilder<MovementSettings>& t) {
    t.Field("WalkSpeed", &MovementSettings::WalkSpeed)
        .Field("RunSpeed", &MovementSettings::RunSpeed)
        .Field("RunAwayDistance", &MovementSettings::RunAwayDistance)
        .Field("RequiredClosenessToSamplePoint", &MovementSettings::RequiredClosenessToSamplePoint)
        .Field("BarrierIgnoreList", &MovementSettings::BarrierIgnoreList);
}

void AnimalConfig::Describe(TypeBuilder<AnimalConfig>& t) {
    t.Field("Name", &AnimalConfig::Name)
        .Field("DeathSettings", &AnimalConfig::DeathSettings)
        .Field("Template", &AnimalConfig::Template)
        .Field("AttackSettings", &AnimalConfig::AttackSettings)
        .Field("CombatActorData", &AnimalConfig::CombatActorData)
        .Field("MovementSettings", &AnimalConfig::MovementSettings)
        .Field("SoundEventRegistry", &AnimalConfig::SoundEventRegistry);
}

namespace AI {
void SpawnableID::Describe(TypeBuilder<SpawnableID>& t) { t.Field("ID", &SpawnableID::ID); }
} // namespace AI

void AnimalController::Describe(TypeBuilder<AnimalController>& t) {
    // The text keys are separate from the member names: _id is listed as "ID".
    t.Field("Config", &AnimalController::Config)
        .Field("_complexHittableCollider", &AnimalController::_complexHittableCollider)
        .Field("_aimingSphere", &AnimalController::_aimingSphere)
        .Field("_canPatrol", &AnimalController::_canPatrol)
        .Field("_soundController", &AnimalController::_soundController)
        .Field("_shouldUpdateGoal", &AnimalController::_shouldUpdateGoal)
        .Field("_goal", &AnimalController::_goal)
        .Field("ID", &AnimalController::_id);
}

void AnimalController::Awake() {
    GameObject& g = GetGameObject();
    // A collider or sound controller already set in its field is kept; the search only fills empty
    // ones.
    if (!_complexHittableCollider) _complexHittableCollider = g.GetComponent<ComplexHittableCollider>();
    if (!_soundController) _soundController = g.GetComponentInChildren<SoundController>(true);
    _combatActor = g.GetComponent<CombatActor>();
    // Data set here wins over the actor's own config asset, because GetCombatActorData looks at it
    // first. Without a Config the actor and the attack handler keep the settings they have.
    if (_combatActor && Config) _combatActor->SetCombatActorData(Config->CombatActorData);
    if (auto* attack = g.GetComponentInChildren<AI::AttackHandler>(true); attack && Config) attack->Init(Config->AttackSettings);
    _nonCombatGoalSelector = g.GetComponentInChildren<INonCombatGoalSelector>(true);
    if (_soundController && Config) _soundController->SetRegistry(Config->SoundEventRegistry);
    // Nobody listens yet: the movement picks this first goal up once it is wired.
    _goal = NonCombatGoal();
}

// The actor's event covers combat changes only. Asking each frame lets a new answer of the
// non-combat selector reach GoalChanged while the actor's goal stays at None.
void AnimalController::Update() {
    if (_shouldUpdateGoal) UpdateGoal();
}

// A selector decides alone; _canPatrol counts only when there is none.
AITarget AnimalController::NonCombatGoal() const {
    if (_nonCombatGoalSelector) return _nonCombatGoalSelector->GetGoal();
    return _canPatrol ? AITarget::Patrol : AITarget::Scout;
}

void AnimalController::UpdateGoal() {
    CombatActor* actor = _combatActor.Get();
    if (!actor) {
        SetGoal(NonCombatGoal());
        return;
    }
    switch (actor->GetGoal()) {
    case CombatGoal::None: SetGoal(NonCombatGoal()); return;
    case CombatGoal::Hide: SetGoal(AITarget::Hide); return;
    case CombatGoal::Attack: SetGoal(AITarget::Attack); return;
    case CombatGoal::Follow: SetGoal(AITarget::Follow); return;
    case CombatGoal::Panic: SetGoal(AITarget::Panic); return;
    }
    // Each case above returns, so this is reached only by a value outside them, such as a
    // CombatGoal added later without a mapping here.
    throw std::out_of_range("goal");
}

// The goal is stored before the event goes out, so a listener that calls Goal() or GetTarget() in
// its callback sees the new state. The early return keeps the per-frame UpdateGoal from raising
// the event every frame.
void AnimalController::SetGoal(AITarget goal) {
    if (goal == _goal) return;
    _goal = goal;
    GoalChanged.Raise(goal);
}

// The argument can be ignored because CombatActor stores its goal before raising the event, and
// UpdateGoal reads it from there.
void AnimalController::CombatGoalChanged(CombatGoal) { UpdateGoal(); }

Transform* AnimalController::GetTarget() const {
    CombatActor* target = _combatActor ? _combatActor->GetTarget() : nullptr;
    switch (_goal) {
    case AITarget::Follow:
    case AITarget::Hide:
    case AITarget::Attack:
    case AITarget::Panic: return target ? &target->GetTransform() : nullptr;
    case AITarget::Idle:
    case AITarget::Scout:
    case AITarget::Patrol: return nullptr;
    }
    throw std::out_of_range("goal");
}

// Without a collider, subscribing returns a default token and the health getters below answer 0,
// so such an animal reads as having no health left.
EventToken AnimalController::SubscribeToDeathEvent(std::function<void()> callback) {
    return _complexHittableCollider ? _complexHittableCollider->SubscribeToDeathEvent(std::move(callback)) : EventToken{};
}
void AnimalController::UnsubscribeToDeathEvent(EventToken token) {
    if (_complexHittableCollider) _complexHittableCollider->UnsubscribeToDeathEvent(token);
}
float AnimalController::GetNormalizedHealth() const { return _complexHittableCollider ? _complexHittableCollider->GetNormalizedHealth() : 0; }
float AnimalController::GetAbsoluteHealth() const { return _complexHittableCollider ? _complexHittableCollider->GetAbsoluteHealth() : 0; }
float AnimalController::GetMaxHealth() const { return _complexHittableCollider ? _complexHittableCollider->GetMaxHealth() : 0; }
EventToken AnimalController::SubscribeToHealthChangeEvent(std::function<void(float)> callback) {
    return _complexHittableCollider ? _complexHittableCollider->SubscribeToHealthChangeEvent(std::move(callback)) : EventToken{};
}
void AnimalController::UnsubscribeToHealthChangeEvent(EventToken token) {
    if (_complexHittableCollider) _complexHittableCollider->UnsubscribeToHealthChangeEvent(token);
}

void AnimalController::OnInteraction(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet, GameObject* attacker) {
    if (_complexHittableCollider) _complexHittableCollider->OnInteraction(weapon, shotPosition, hitPoint, bullet, attacker);
    // Raised even without a collider, and Config may be null here. Hit below does not raise this
    // event.
    OnAnimalHit.Raise(Config);
}

// _onHit is not raised here; it follows when the collider raises its own hit event, which
// SetEvents relays.
void AnimalController::Hit(const HitData& hitData) {
    if (_complexHittableCollider) _complexHittableCollider->Hit(hitData);
}

void AnimalController::SetEvents() {
    // Dropping the old subscriptions first lets this run again without doubling them; otherwise
    // one death would call Death twice.
    ClearEvents();
    if (CombatActor* actor = _combatActor.Get()) {
        _wiring.Add(actor->GoalChanged(), this, &AnimalController::CombatGoalChanged);
        // The event reports only later changes, so the goal the actor already holds has to be read
        // once here.
        UpdateGoal();
    }
    if (ComplexHittableCollider* health = _complexHittableCollider.Get()) {
        _deathToken = health->SubscribeToDeathEvent([this] { Death(); });
        _hitToken = health->OnHitEvent().Attach([this](const HitData& hit) { _onHit.Raise(hit); });
    }
}

void AnimalController::ClearEvents() {
    _wiring.Reset();
    if (ComplexHittableCollider* health = _complexHittableCollider.Get()) {
        if (_deathToken) health->UnsubscribeToDeathEvent(_deathToken);
        if (_hitToken) health->OnHitEvent().Detach(_hitToken);
        health->ClearEvents();
    }
    // Reset even when the collider is gone, so a later call cannot hand back a token that is
    // already spent.
    _deathToken = {};
    _hitToken = {};
}

void AnimalController::InitOnSpawn() {
    // Every part of the new animal is wired together a moment after it appeared.
    Invoke("InitEvents", SetEventsDelay, [this] {
        // The list includes this controller, whose SetEvents subscribes to the collider's death.
        for (IEventable* e : GetGameObject().GetComponentsInChildren<IEventable>(true)) e->SetEvents();
    });
}

void AnimalController::Death() {
    if (SoundController* voice = _soundController.Get()) {
        voice->PlayEvent(SoundEventType::Death);
        voice->DisableWithoutInterruption();
    }
    // Routines still pending are stopped before the listeners hear of the death.
    StopAllRoutines();
    // The animal's AttackHandler listens to OnDeath to stop counting as alive. The later events
    // carry the species, this controller and the scene object in turn. They are all raised from
    // this object, so a listener must not delete it on the spot: the remaining lines still use its
    // members.
    OnDeath.Raise();
    OnAnimalDeath.Raise(Config);
    OnDeathParametrized.Raise(this);
    _onObjectDestroy.Raise(&GetGameObject());
    if (GameObject* sphere = _aimingSphere.Get()) sphere->SetActive(false);
}

} // namespace fp
