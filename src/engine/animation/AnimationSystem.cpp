#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace fp {

void AnimationSystem::Add(Animator& animator) {
    for (const auto& h : _animators)
        if (h.Get() == &animator) return;
    _animators.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    for (auto& h : _animators)
        if (h.Raw() == &animator) {
            // While stepping, the list is walked by index: leave a hole and close it afterwards.
            h.Reset();
            _holes = true;
        }
    if (!_stepping) {
        std::erase_if(_animators, [](const Handle<Animator>& h) { return !h; });
        _holes = false;
    }
}

int AnimationSystem::Count() const {
    return static_cast<int>(std::count_if(_animators.begin(), _animators.end(), [](const Handle<Animator>& h) { return static_cast<bool>(h); }));
}

void AnimationSystem::AfterUpdate() {
    const float dt = Time::deltaTime();
    _stepping = true;
    const size_t count = _animators.size(); // animators enabled by an event start next frame
    for (size_t i = 0; i < count; ++i) {
        Animator* a = _animators[i].Get();
        if (!a) {
            _holes = true;
            continue;
        }
        if (a->IsActiveAndEnabled()) a->Step(dt);
    }
    _stepping = false;
    if (_holes) {
        std::erase_if(_animators, [](const Handle<Animator>& h) { return !h; });
        _holes = false;
    }
}

} // namespace fp
