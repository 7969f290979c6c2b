#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace fp {

bool AnimationSystem::Holds(const Animator& animator) const {
    return animator._slot < _animators.size() && _animators[animator._slot] == &animator;
}

void AnimationSystem::Add(Animator& animator) {
    if (Holds(animator)) return;
    animator._slot = _animators.size();
    animator._system = this;
    _animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    if (!Holds(animator)) return;
    // While stepping, the list is walked by index: leave a hole and close it afterwards.
    _animators[animator._slot] = nullptr;
    animator._slot = Animator::kNoSlot;
    animator._system = nullptr;
    ++_holes;
    if (!_stepping && _holes > _animators.size() / 2) Compact();
}

void AnimationSystem::Compact() {
    std::erase(_animators, nullptr);
    for (size_t i = 0; i < _animators.size(); ++i) _animators[i]->_slot = i;
    _holes = 0;
}

int AnimationSystem::Count() const {
    // One destroyed this frame still holds its place until its OnDisable at the frame's end.
    return static_cast<int>(std::count_if(_animators.begin(), _animators.end(), [](const Animator* a) { return a && a->Alive(); }));
}

void AnimationSystem::AfterUpdate() {
    const float dt = Time::deltaTime();
    _stepping = true;
    const size_t count = _animators.size(); // animators enabled by an event start next frame
    for (size_t i = 0; i < count; ++i) {
        Animator* a = _animators[i];
        if (!a) {
            _holes = std::max<size_t>(_holes, 1);
            continue;
        }
        if (a->IsActiveAndEnabled()) a->Step(dt);
    }
    _stepping = false;
    if (_holes) Compact();
}

} // namespace fp
