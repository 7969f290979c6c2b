// Frostpath: the one melee strike of the game, for both sides. An animal strikes its fighter's
// target on a cooldown while its goal is Attack; the player's handler turns each hit moment of a
// tool or knife on a target into a strike on whatever hit zone the target carries. A strike
// lands only within range and inside the attack cone.
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"
#include "engine/core/Event.h"
#include "wildlife/AttackSettings.h"
#include "wildlife/CombatActorData.h"

namespace fp {

class AnimalController;
class CombatActor;
class IBreakableObject;
class IHittable;
class SoundController;

namespace AI {

class AttackHandler : public Component, public IPausable, public IEventable {
    FP_TYPE(AttackHandler, Component)
public:
    void Init(const AttackSettings& settings) { _attackSettings = settings; }
    bool ShouldAttack() const;
    bool IsActive() const { return _isActive; }
    // One strike at the target's object; false for a miss.
    bool Attack(GameObject& target);

    void Pause() override { _isActive = false; }
    void Resume() override;
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }

    void Awake() override;
    void Update() override;
    static void Describe(TypeBuilder<AttackHandler>& t);

private:
    void CombatActorOnGoalChanged(CombatGoal goal);
    void OnBreak(GameObject* owner, IBreakableObject* target);

    AttackSettings _attackSettings;
    Handle<AnimalController> _animalController;
    Handle<SoundController> _soundController;
    Handle<GameObject> _objectWithBreakHandler;
    Handle<CombatActor> _combatActor;
    bool _isActive = false;
    float _deltaTime = 0;
    IHittable* _cachedHittableTarget = nullptr; // only compared, never called after the strike
    bool _isAlive = true;
    EventConnections _wiring;
};

} // namespace AI
} // namespace fp
