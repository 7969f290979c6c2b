// Frostpath: what an animal's body does after death: a spray of blood, its death hooks, the loot
// that falls out of it, and, after a while, sinking into the snow and going. The bleeding that
// slowly kills a panicking animal, the blood drops that stain the snow where they land, and the
// hook that throws a corpse away from the player's weapon.
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"
#include "wildlife/AnimalConfig.h"

#include <string>
#include <vector>

namespace fp {

class AIAnimator;
class AnimalController;
class Collider;
class Item;
class Rigidbody;
class SphereCollider;

namespace AI {
class IDeathHandler {
public:
    virtual ~IDeathHandler() = default;
    virtual void OnDeath() = 0;
    // The corpse is about to sink into the snow: whatever moves it of its own must let go.
    virtual void BeforeSinking() {}
};
} // namespace AI

class DeathHandler : public Component, public IEventable {
    FP_TYPE(DeathHandler, Component)
public:
    static constexpr float SinkDepth = 2, SinkSeconds = 5, RemoveAfterSinkStart = 6;

    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    // Every entry of the species' loot list, once, from a little above the corpse.
    void CreateLoot();

    void Awake() override;
    static void Describe(TypeBuilder<DeathHandler>& t);

private:
    void Death();
    Routine DeathRoutine();
    const fp::DeathSettings* Settings() const;

    Handle<AnimalController> _animalController;
    Handle<Collider> _raycastCollider;
    std::string _bloodSphere; // a drop's template, with a physics body
    int _countOfBlood = 0;
    EventConnections _wiring;
};

// A drop of blood: the first thing it lands on gets a stain for a while.
class BloodPoint : public Component {
    FP_TYPE(BloodPoint, Component)
public:
    static constexpr float StainSeconds = 30;
    void OnCollisionEnter(const Collision& collision) override;
    static void Describe(TypeBuilder<BloodPoint>& t);

private:
    std::string _bloodStampFXTemplate;
    bool _landed = false;
};

namespace AI {

struct WeaponImpact {
    FP_RECORD(WeaponImpact)
    fp::Item* Weapon = nullptr;
    float ImpactForce = 0;
    static void Describe(TypeBuilder<WeaponImpact>& t);
};

// Turns the corpse into a falling body, thrown from the player when struck down with a listed
// weapon in hand.
class RigidBodyDeathHandler : public Component, public IDeathHandler {
    FP_TYPE(RigidBodyDeathHandler, Component)
public:
    void OnDeath() override;
    // The sinking moves the corpse from then on: the body stops falling and its sphere no longer
    // holds it up on the ground.
    void BeforeSinking() override;
    void OnCollisionEnter(const Collision& collision) override;
    Rigidbody* Body() const { return _rigidbody.Get(); }
    static void Describe(TypeBuilder<RigidBodyDeathHandler>& t);

private:
    Handle<AIAnimator> _aiAnimator;
    std::vector<WeaponImpact> _physicImpact;
    float _colliderScale = 0.5f;
    Vector3 _colliderCenter{0};
    float _rigidbodyDrag = 0;
    float _rigidbodyAngularDrag = 0.05f;
    float _rigidbodyMass = 5;
    Handle<Rigidbody> _rigidbody;
    Handle<SphereCollider> _collider;
};

class BleedingComponent : public Component, public IPausable, public IEventable {
    FP_TYPE(BleedingComponent, Component)
public:
    static constexpr float BloodFxSeconds = 30;

    bool ShouldBleed() const { return _shouldBleed; }
    float DamagePerMinute() const { return _damagePerMinute; }

    void Pause() override { _isActive = false; }
    void Resume() override { _isActive = true; }
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }

    void Awake() override;
    static void Describe(TypeBuilder<BleedingComponent>& t);

private:
    void OnGoalChanged(AITarget goal);
    void OnNewMinute(int);
    void TryToSpawnBleedFx();

    Handle<AnimalController> _animalController;
    Handle<Transform> _fxSpawnPoint;
    std::string _bleedingBloodFx;
    float _fxSpawnFrequency = 1;
    float _hoursToKill = 2;
    bool _isActive = true;
    float _damagePerMinute = 0;
    bool _shouldBleed = false;
    EventConnections _wiring;
};

} // namespace AI
} // namespace fp
