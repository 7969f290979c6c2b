/*
 * Turns the movement controller's state changes into animator clips and speeds. Awake finds the
 * components that weren't assigned and builds a map from the state list; SetEvents connects to the
 * movement controller and the animal and plays the current state. From then on each change goes
 * through OnStateChanged to PlayState until Death clears _isAlive. Awake has to run before
 * SetEvents, since the first state is looked up in the map right away.
 */
#include "wildlife/AIAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "wildlife/AnimalController.h"

namespace fp {

FP_REGISTER(AIAnimator);

void AnimationStateData::Describe(TypeBuilder<AnimationStateData>& t) { t.Field("Name", &AnimationStateData::Name).Field("Speed", &AnimationStateData::Speed); }
void StateData::Describe(TypeBuilder<StateData>& t) { t.Field("State", &StateData::State).Field("Data", &StateData::Data); }

void AIAnimator::Describe(TypeBuilder<AIAnimator>& t) {
    t.Field("_movementController", &AIAnimator::_movementController)
        .Field("_animator", &AIAnimator::_animator)
        .Field("stateAnimationList", &AIAnimator::stateAnimationList)
        .Field("_animalController", &AIAnimator::_animalController)
        .Field("_deathAnimationName", &AIAnimator::_deathAnimationName)
        .Field("_hitGroundAnimationName", &AIAnimator::_hitGroundAnimationName)
        .Field("_isAlive", &AIAnimator::_isAlive);
}

void AIAnimator::Awake() {
    if (!_animator) _animator = GetGameObject().GetComponentInChildren<Animator>(true);
    if (!_movementController) _movementController = GetComponent<AIMovementController>();
    if (!_animalController) _animalController = GetComponentInParent<AnimalController>();
    stateAnimationDictionary.clear();
    // For a state listed twice, emplace keeps the first entry; the later one is just reported.
    for (const StateData& s : stateAnimationList)
        if (!stateAnimationDictionary.emplace(s.State, s.Data).second) Log::Warning("{}: the movement state {} is listed twice", GetGameObject().Path(), EnumName(s.State));
}

void AIAnimator::SetEvents() {
    _wiring.Reset();
    // Wiring again lets the animator of an animal that had died follow movement states once more.
    _isAlive = true;
    if (AIMovementController* legs = _movementController.Get()) {
        _wiring.Add(legs->StateChanged, this, &AIAnimator::OnStateChanged);
        // A state set before the connection raised no event here, so it is fetched once by hand.
        OnStateChanged(legs->State());
    }
    if (AnimalController* animal = _animalController.Get()) _wiring.Add(animal->OnDeath, this, &AIAnimator::Death);
}

void AIAnimator::Pause() {
    if (Animator* a = _animator.Get()) a->SetEnabled(false);
}

void AIAnimator::Resume() {
    if (Animator* a = _animator.Get()) a->SetEnabled(true);
}

void AIAnimator::OnStateChanged(MovementState state) {
    if (!_isAlive) return;
    auto it = stateAnimationDictionary.find(state);
    if (it == stateAnimationDictionary.end()) {
        Log::Error("{}: no animation for the movement state {}", GetGameObject().Path(), EnumName(state));
        return;
    }
    if (Animator* a = _animator.Get()) a->SetSpeed(it->second.Speed);
    PlayState(it->second.Name);
}

void AIAnimator::PlayState(const std::string& state) {
    Animator* a = _animator.Get();
    if (!a) return;
    if (!a->HasState(state)) {
        // The Russian message says that the animator doesn't contain the state; nothing new is
        // played then.
        Log::Error("Аниматор {} не содержит состояние {}!", a->GetGameObject().Name(), state);
        return;
    }
    a->Play(state);
}

void AIAnimator::Death() {
    _isAlive = false;
    // The last movement state may have left another speed, which would slow or hurry the death
    // clip.
    if (Animator* a = _animator.Get()) a->SetSpeed(1);
    PlayState(_deathAnimationName);
}

void AIAnimator::OnHitGround() { PlayState(_hitGroundAnimationName); }

} // namespace fp
