// Frostpath: an animal's root. It holds the species, turns its fighter's combat goal into the goal
// its movement, animation and attack follow (or asks the non-combat selector when there is none),
// stands for the animal's shared health and hit zones towards the game, and announces hits and
// death. The spawner creates, counts and books animals through it.
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"
#include "player/IHaveHealth.h"
#include "player/IHittable.h"
#include "wildlife/AnimalConfig.h"

namespace fp {

class CombatActor;
class ComplexHittableCollider;
class INonCombatGoalSelector;
class SoundController;

class AnimalController : public Component, public IHaveHealth, public IHittable, public IEventable, public AI::ISpawnable, public AI::IDestroyableSceneObject {
    FP_TYPE(AnimalController, Component)
public:
    static constexpr float SetEventsDelay = 0.1f;

    AnimalConfig* Config = nullptr;

    static inline Event<AnimalConfig*> OnAnimalHit;
    static inline Event<AnimalConfig*> OnAnimalDeath;
    Event<AITarget> GoalChanged;
    Event<> OnDeath;
    Event<AnimalController*> OnDeathParametrized;

    AITarget Goal() const { return _goal; }
    // What the goal is about: the fighter's target for Follow, Hide, Attack and Panic (none
    // without one), none for the calm goals.
    Transform* GetTarget() const;
    CombatActor* GetCombatActor() const { return _combatActor.Get(); }
    // Maps the combat goal, or asks the calm goal.
    void UpdateGoal();

    // IHaveHealth: the shared health of the zones.
    EventToken SubscribeToDeathEvent(std::function<void()> callback) override;
    void UnsubscribeToDeathEvent(EventToken token) override;
    float GetNormalizedHealth() const override;
    float GetAbsoluteHealth() const override;
    float GetMaxHealth() const override;
    EventToken SubscribeToHealthChangeEvent(std::function<void(float)> callback) override;
    void UnsubscribeToHealthChangeEvent(EventToken token) override;
    // IHittable
    void OnInteraction(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet, GameObject* attacker) override;
    void Hit(const HitData& hitData) override;
    Event<const HitData&>& OnHitEvent() override { return _onHit; }
    // IEventable
    void SetEvents() override;
    void ClearEvents() override;
    // AI::ISpawnable
    const AI::SpawnableID& ID() const override { return _id; }
    void SetID(const AI::SpawnableID& id) override { _id = id; }
    AI::ISpawnInfo* GetSpawnInfo() const override { return Config; }
    void InitOnSpawn() override;
    GameObject& GetSceneObject() const override { return GetGameObject(); }
    // AI::IDestroyableSceneObject
    Event<GameObject*>& OnObjectDestroy() override { return _onObjectDestroy; }

    void Awake() override;
    void Update() override;
    static void Describe(TypeBuilder<AnimalController>& t);

private:
    void CombatGoalChanged(CombatGoal goal);
    AITarget NonCombatGoal() const;
    void SetGoal(AITarget goal);
    void Death();

    Handle<ComplexHittableCollider> _complexHittableCollider;
    Handle<GameObject> _aimingSphere;
    bool _canPatrol = true;
    Handle<SoundController> _soundController;
    bool _shouldUpdateGoal = true;

    Handle<CombatActor> _combatActor;
    INonCombatGoalSelector* _nonCombatGoalSelector = nullptr; // a component in the animal's own tree
    AITarget _goal = AITarget::Idle;
    AI::SpawnableID _id;

    Event<const HitData&> _onHit;
    Event<GameObject*> _onObjectDestroy;
    EventConnections _wiring;
    EventToken _deathToken{};
    EventToken _hitToken{};
};

} // namespace fp
