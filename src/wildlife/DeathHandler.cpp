/*
 * Carries an animal from bleeding through death to removal. The controller's OnDeath leads to
 * Death, which sprays drops and starts a routine that runs the hooks, drops the loot, sinks the
 * corpse and destroys the controller's object. RigidBodyDeathHandler joins in through those hooks,
 * giving the corpse a physics body that it gives up before the sinking. BloodPoint turns a landed
 * drop into a pooled stain. BleedingComponent starts when the goal becomes Panic and sends its
 * damage back through the controller once per game minute.
 */
#include "wildlife/DeathHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/BraskLibrary.h"
#include "foundation/TimeSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "items/CollectableResource.h"
#include "items/ItemKinds.h"
#include "player/PlayerManager.h"
#include "wildlife/AIAnimator.h"
#include "wildlife/PlayerHands.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>
#include "player/HitData.h"
#include "wildlife/AnimalController.h"

namespace fp {

FP_REGISTER(DeathHandler);
FP_REGISTER(AI::BleedingComponent);
FP_REGISTER(BloodPoint);
FP_REGISTER(AI::RigidBodyDeathHandler);

void DeathHandler::Describe(TypeBuilder<DeathHandler>& t) {
    t.Field("_animalController", &DeathHandler::_animalController)
        .Field("_raycastCollider", &DeathHandler::_raycastCollider)
        .Field("_bloodSphere", &DeathHandler::_bloodSphere)
        .Field("_countOfBlood", &DeathHandler::_countOfBlood);
}

void DeathHandler::Awake() {
    if (!_animalController) _animalController = GetComponentInParent<AnimalController>();
}

void DeathHandler::SetEvents() {
    // Without the reset, a second call would leave two connections, and one death would run two
    // routines and drop the loot twice.
    _wiring.Reset();
    Awake(); // the controller may have been added after this component
    if (AnimalController* animal = _animalController.Get()) _wiring.Add(animal->OnDeath, this, &DeathHandler::Death);
}

// Null when there is no controller or it has no config; the death routine then waits zero seconds
// and no loot is made.
const DeathSettings* DeathHandler::Settings() const {
    const AnimalController* animal = _animalController.Get();
    return animal && animal->Config ? &animal->Config->DeathSettings : nullptr;
}

void DeathHandler::Death() {
    if (_raycastCollider) _raycastCollider->SetEnabled(false);
    const Vector3 here = GetTransform().Position();
    Random& r = Random::Run();
    for (int i = 0; i < _countOfBlood; ++i) {
        const Vector3 at = here + Vector3(r.Range(-0.1f, 0.1f), r.Range(2.0f, 3.0f), r.Range(-0.1f, 0.1f));
        GameObject* drop = Engine::Current().Instantiate(_bloodSphere, nullptr, at, Quaternion(1, 0, 0, 0));
        if (!drop) break; // the engine said which template is missing
        if (auto* body = drop->GetComponent<Rigidbody>()) body->SetVelocity({r.Range(-3.0f, 4.0f), r.Range(0.0f, 2.0f), r.Range(-3.0f, 3.0f)});
    }
    StartRoutine(DeathRoutine());
}

// With TimeToDropLoot 2 and TimeToDisappear 10, the loot falls 2 seconds after death, the sinking
// starts at 12 and the object is destroyed at 18.
Routine DeathHandler::DeathRoutine() {
    for (AI::IDeathHandler* hook : GetGameObject().GetComponents<AI::IDeathHandler>()) hook->OnDeath();
    const DeathSettings* settings = Settings();
    co_await WaitSeconds{settings ? settings->TimeToDropLoot : 0};
    CreateLoot();
    co_await WaitSeconds{settings ? settings->TimeToDisappear : 0};
    // Fetched only after the waits, since the controller may have gone in the meantime; then there
    // is nothing left to sink.
    AnimalController* animal = _animalController.Get();
    if (!animal) co_return;
    // The hooks are looked up again rather than kept across the waits, and they run before the
    // movement so that physics does not work against it.
    for (AI::IDeathHandler* hook : GetGameObject().GetComponents<AI::IDeathHandler>()) hook->BeforeSinking();
    GameObject& root = animal->GetGameObject();
    Handle<Transform> body(&root.GetTransform());
    // The movement runs on the controller and takes 5 seconds; the removal comes at 6, after the
    // corpse has reached its full depth.
    animal->StartRoutine(BraskLibrary::LinearMovement(body, body->Position() - Vector3(0, SinkDepth, 0), SinkSeconds));
    co_await WaitSeconds{RemoveAfterSinkStart};
    Object::Destroy(&root);
}

// An entry makes one object, whatever its quantity: a Quantity of 5 is a single pickup holding 5.
// A missing template costs only its own entry, and the rest still fall.
void DeathHandler::CreateLoot() {
    const DeathSettings* settings = Settings();
    if (!settings) return;
    const Vector3 here = GetTransform().Position();
    for (const LootSettings& loot : settings->LootSettingsList) {
        Random& r = Random::Run();
        const Vector3 at = here + Vector3(r.Range(-1.0f, 1.0f), 3, r.Range(-1.0f, 1.0f));
        GameObject* drop = Engine::Current().Instantiate(loot.Template, nullptr, at, Quaternion(1, 0, 0, 0));
        if (!drop) {
            Log::Warning("{}: no loot template '{}'", GetGameObject().Path(), loot.Template);
            continue;
        }
        // Falls to the snow where it can be picked up.
        if (!drop->GetComponent<Rigidbody>()) drop->AddComponent<Rigidbody>();
        if (auto* pickup = drop->GetComponentInChildren<CollectableResource>(true)) {
            // An entry without an item keeps the one set in the template, while the quantity is
            // overwritten either way.
            if (loot.Item) pickup->CollectableItem = loot.Item;
            pickup->Quantity = loot.Quantity;
        }
    }
}

void BloodPoint::Describe(TypeBuilder<BloodPoint>& t) { t.Field("_bloodStampFXTemplate", &BloodPoint::_bloodStampFXTemplate); }

void BloodPoint::OnCollisionEnter(const Collision& collision) {
    // A drop can touch several things before it is switched off; only the first contact leaves a
    // stain.
    if (_landed) return;
    _landed = true;
    // A falling drop is met a little inside what it lands on; the stain goes where it came to rest.
    const ContactPoint* contact = collision.contacts.empty() ? nullptr : &collision.contacts.front();
    const Vector3 normal = contact ? contact->normal : Vector3(0, 1, 0);
    // Separation is negative when the two overlap: at -0.05 with the normal pointing up, the point
    // is raised by 0.05. A positive gap is cut to zero and moves nothing.
    const Vector3 here = GetTransform().Position() - normal * std::min(contact ? contact->separation : 0.0f, 0.0f);
    if (GameObject* stain = ObjectPool::Get().Spawn(_bloodStampFXTemplate, nullptr, here - Vector3(0, 0.1f, 0), Quaternion(1, 0, 0, 0))) {
        Transform& t = stain->GetTransform();
        // The stain first looks along the surface normal, then takes a quarter turn about its own
        // X axis. The turn is multiplied on the right so that it applies in the stain's local
        // space.
        t.LookAt(here + normal * 3.0f);
        t.SetRotation(t.Rotation() * math::Euler({90, 0, 0}));
        ObjectPool::Get().Return(*stain, StainSeconds);
    }
    GetGameObject().SetActive(false);
}

namespace AI {

void WeaponImpact::Describe(TypeBuilder<WeaponImpact>& t) { t.Field("Weapon", &WeaponImpact::Weapon).Field("ImpactForce", &WeaponImpact::ImpactForce); }

void RigidBodyDeathHandler::Describe(TypeBuilder<RigidBodyDeathHandler>& t) {
    t.Field("_aiAnimator", &RigidBodyDeathHandler::_aiAnimator)
        .Field("_physicImpact", &RigidBodyDeathHandler::_physicImpact)
        .Field("_colliderScale", &RigidBodyDeathHandler::_colliderScale)
        .Field("_colliderCenter", &RigidBodyDeathHandler::_colliderCenter)
        .Field("_rigidbodyDrag", &RigidBodyDeathHandler::_rigidbodyDrag)
        .Field("_rigidbodyAngularDrag", &RigidBodyDeathHandler::_rigidbodyAngularDrag)
        .Field("_rigidbodyMass", &RigidBodyDeathHandler::_rigidbodyMass);
}

// The sphere and the body are added only now, so before death _rigidbody is empty and
// OnCollisionEnter returns at once. They are set up before the weapon is looked at, so a corpse
// that is not thrown still falls.
void RigidBodyDeathHandler::OnDeath() {
    GameObject& g = GetGameObject();
    _collider = g.AddComponent<SphereCollider>();
    _collider->SetRadius(_colliderScale);
    _collider->SetCenter(_colliderCenter);
    _rigidbody = g.AddComponent<Rigidbody>();
    _rigidbody->SetMass(_rigidbodyMass);
    _rigidbody->SetDrag(_rigidbodyDrag);
    _rigidbody->SetAngularDrag(_rigidbodyAngularDrag);
    // What counts is the item in the player's hand at this moment; no hit data is consulted.
    const Item* held = ItemInPlayersHand();
    const PlayerManager* player = PlayerManager::Instance();
    if (!held || !held->Is<Weapon>() || !player) return; // a tool or bare hands: it just drops
    for (const WeaponImpact& impact : _physicImpact) {
        if (impact.Weapon != held) continue;
        Vector3 away = GetTransform().Position() - player->GetTransform().Position();
        // Normalizing a near-zero vector gives no usable direction, so when the two stand within
        // 0.0001 of each other the corpse's own forward is taken.
        away = glm::length2(away) > 1e-8f ? glm::normalize(away) : GetTransform().Forward();
        // The force is used directly as a speed, so mass does not change the throw: a force of 6
        // gives speed 6 and a spin between -12 and 12, the same on all three local axes. The first
        // matching entry wins.
        _rigidbody->SetVelocity(away * impact.ImpactForce);
        const float spin = impact.ImpactForce * Random::Run().Range(-2.0f, 2.0f);
        _rigidbody->AddTorque(GetTransform().Rotation() * Vector3(spin), ForceMode::Impulse);
        return;
    }
}

void RigidBodyDeathHandler::BeforeSinking() {
    if (Rigidbody* body = _rigidbody.Get()) {
        // A kinematic body is not moved by gravity or contacts, which leaves the position to the
        // sinking movement.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    if (_collider) _collider->SetEnabled(false);
}

// From the first contact on, the higher angular drag damps the corpse's rolling. The animator is
// told at each contact, not just the first.
void RigidBodyDeathHandler::OnCollisionEnter(const Collision&) {
    if (!_rigidbody) return;
    _rigidbody->SetAngularDrag(5);
    if (AIAnimator* animator = _aiAnimator.Get()) animator->OnHitGround();
}


void BleedingComponent::Describe(TypeBuilder<BleedingComponent>& t) {
    t.Field("_animalController", &BleedingComponent::_animalController)
        .Field("_fxSpawnPoint", &BleedingComponent::_fxSpawnPoint)
        .Field("_bleedingBloodFx", &BleedingComponent::_bleedingBloodFx)
        .Field("_fxSpawnFrequency", &BleedingComponent::_fxSpawnFrequency)
        .Field("_hoursToKill", &BleedingComponent::_hoursToKill)
        .Field("_isActive", &BleedingComponent::_isActive)
        .Field("_shouldBleed", &BleedingComponent::_shouldBleed);
}

void BleedingComponent::Awake() {
    if (!_animalController) _animalController = GetComponentInParent<AnimalController>();
}

void BleedingComponent::SetEvents() {
    _wiring.Reset();
    Awake(); // the controller may have been added after this component
    AnimalController* animal = _animalController.Get();
    if (!animal) return;
    _wiring.Add(animal->GoalChanged, this, &BleedingComponent::OnGoalChanged);
    _wiring.Add(TimeSystem::NewMinute, this, &BleedingComponent::OnNewMinute);
    // Clearing the flag stops the minute damage at once and ends the chain of drops at its next
    // turn.
    _wiring.Add(animal->OnDeath, [this] { _shouldBleed = false; });
    // Run once by hand, so an animal already in Panic when the events are wired starts bleeding
    // without waiting for another change.
    OnGoalChanged(animal->Goal());
}

// Leaving Panic does not stop the bleeding; other goals are ignored here and the flag stays set
// until death.
void BleedingComponent::OnGoalChanged(AITarget goal) {
    if (goal != AITarget::Panic || !_animalController) return;
    _shouldBleed = true;
    // Spreads the full maximum health over the given hours: 120 health and 2 hours give 120 / 120
    // = 1 per game minute. An animal already hurt therefore dies sooner. _hoursToKill must be
    // above zero.
    _damagePerMinute = _animalController->GetMaxHealth() / (_hoursToKill * 60);
    TryToSpawnBleedFx();
}

// A pause skips the drops but keeps their schedule; only the end of bleeding ends the chain.
void BleedingComponent::TryToSpawnBleedFx() {
    if (!_shouldBleed) return;
    if (_isActive && !_bleedingBloodFx.empty()) {
        const Transform& at = _fxSpawnPoint ? *_fxSpawnPoint : GetTransform();
        if (GameObject* fx = ObjectPool::Get().Spawn(_bleedingBloodFx, nullptr, at.Position(), at.Rotation())) ObjectPool::Get().Return(*fx, BloodFxSeconds);
    }
    Invoke("TryToSpawnBleedFx", _fxSpawnFrequency, [this] { TryToSpawnBleedFx(); });
}

void BleedingComponent::OnNewMinute(int) {
    if (!_shouldBleed || !_animalController) return;
    HitData hit;
    hit.Damage = _damagePerMinute;
    // Credited to this component's own object, so a damage sense whose parent is that object
    // ignores the hit and keeps the attacker it remembers.
    hit.Attacker = &GetGameObject();
    _animalController->Hit(hit);
}

} // namespace AI
} // namespace fp
