// Frostpath: plays one animation state per movement state of the animal, the death clip when it
// dies (after which movement states are ignored) and the hit-ground clip when its corpse lands.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "wildlife/AIMovementController.h"

#include <map>
#include <string>
#include <vector>

namespace fp {

class Animator;

struct AnimationStateData {
    FP_RECORD(AnimationStateData)
    std::string Name;
    float Speed = 1;
    static void Describe(TypeBuilder<AnimationStateData>& t);
};

struct StateData {
    FP_RECORD(StateData)
    MovementState State = MovementState::Idle;
    AnimationStateData Data;
    static void Describe(TypeBuilder<StateData>& t);
};

class AIAnimator : public Component, public IEventable, public IPausable {
    FP_TYPE(AIAnimator, Component)
public:
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    // The animation freezes where it is.
    void Pause() override;
    void Resume() override;
    void OnStateChanged(MovementState state);
    void OnHitGround();
    bool IsAlive() const { return _isAlive; }

    void Awake() override;
    static void Describe(TypeBuilder<AIAnimator>& t);

private:
    void Death();
    void PlayState(const std::string& state);

    Handle<AIMovementController> _movementController;
    Handle<Animator> _animator;
    std::vector<StateData> stateAnimationList;
    Handle<AnimalController> _animalController;
    std::string _deathAnimationName = "Death";
    std::string _hitGroundAnimationName = "HitGround";
    std::map<MovementState, AnimationStateData> stateAnimationDictionary;
    bool _isAlive = true;
    EventConnections _wiring;
};

} // namespace fp
