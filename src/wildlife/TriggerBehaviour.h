// Frostpath: the non-combat goal an animal takes from the zones it walks into: a zone sets its goal
// for its time, then the animal returns to the goal it had before that zone.
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"
#include "wildlife/INonCombatGoalSelector.h"

#include <limits>

namespace fp {

namespace AI {

class TriggerBehaviour : public Component, public INonCombatGoalSelector, public IPausable {
    FP_TYPE(TriggerBehaviour, Component)
public:
    AITarget GetGoal() const override { return _currentTarget; }
    // A zone was entered.
    void EnterZone(const ITriggerAIGoalSetter& zone);
    void Pause() override { _isActive = false; }
    void Resume() override { _isActive = true; }

    void OnTriggerEnter(Collider& other) override;
    void Update() override;
    static void Describe(TypeBuilder<TriggerBehaviour>& t);

private:
    static constexpr float NoTimedGoal = -std::numeric_limits<float>::infinity();
    AITarget _currentTarget = AITarget::Patrol;
    AITarget _cachedTarget = AITarget::Patrol;
    float _goalTime = 0;
    float _timeCounter = NoTimedGoal;
    bool _isActive = true;
};

} // namespace AI

class TriggerGoalSetter : public Component, public AI::ITriggerAIGoalSetter {
    FP_TYPE(TriggerGoalSetter, Component)
public:
    AITarget GetGoal() const override { return _goal; }
    float GetTime() const override { return _time; }
    static void Describe(TypeBuilder<TriggerGoalSetter>& t);

private:
    AITarget _goal = AITarget::Idle;
    float _time = 5;
};

} // namespace fp
