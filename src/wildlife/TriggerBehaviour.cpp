/*
 * Switches an animal's goal when it enters a zone and switches it back when the zone's time runs
 * out. EnterZone stores the old goal and starts the count, and Update advances it; a negative
 * counter means no zone is being timed.
 */
#include "wildlife/TriggerBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace fp {

FP_REGISTER(AI::TriggerBehaviour);
FP_REGISTER(TriggerGoalSetter);

void TriggerGoalSetter::Describe(TypeBuilder<TriggerGoalSetter>& t) {
    t.Field("_goal", &TriggerGoalSetter::_goal).Field("_time", &TriggerGoalSetter::_time);
}

namespace AI {

void TriggerBehaviour::Describe(TypeBuilder<TriggerBehaviour>& t) {
    t.Field("_currentTarget", &TriggerBehaviour::_currentTarget)
        .Field("_cachedTarget", &TriggerBehaviour::_cachedTarget)
        .Field("_isActive", &TriggerBehaviour::_isActive);
}

void TriggerBehaviour::OnTriggerEnter(Collider& other) {
    if (const auto* zone = other.GetGameObject().GetComponent<ITriggerAIGoalSetter>()) EnterZone(*zone);
}

void TriggerBehaviour::EnterZone(const ITriggerAIGoalSetter& zone) {
    // A zone entered while another is still timed stores that other zone's goal, so that is the
    // one that comes back.
    _cachedTarget = _currentTarget;
    _currentTarget = zone.GetGoal();
    _goalTime = zone.GetTime();
    _timeCounter = 0;
}

void TriggerBehaviour::Update() {
    // A pause stops the count, so the remaining time is kept.
    if (!_isActive || _timeCounter < 0) return;
    _timeCounter += Time::deltaTime();
    if (_timeCounter < _goalTime) return;
    std::swap(_currentTarget, _cachedTarget);
    _timeCounter = NoTimedGoal;
}

} // namespace AI
} // namespace fp
