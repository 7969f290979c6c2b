#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace fp {

void AnimationSystem::Add(Animator& animator) {
    if (auto it = _slots.find(&animator); it != _slots.end() && _animators[it->second].Get() == &animator) return;
    _slots[&animator] = _animators.size();
    _animators.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it = _slots.find(&animator);
    if (it == _slots.end()) return;
    // While stepping, the list is walked by index: leave a hole and close it afterwards.
    _animators[it->second].Reset();
    _slots.erase(it);
    ++_holes;
    if (!_stepping && _holes > _animators.size() / 2) Compact();
}

void AnimationSystem::Compact() {
    std::erase_if(_animators, [](const Handle<Animator>& h) { return !h; });
    _slots.clear();
    for (size_t i = 0; i < _animators.size(); ++i) _slots[_animators[i].Raw()] = i;
    _holes = 0;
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
            _holes = std::max<size_t>(_holes, 1);
            continue;
        }
        if (a->IsActiveAndEnabled()) a->Step(dt);
    }
    _stepping = false;
    if (_holes) Compact();
}

} // namespace fp
