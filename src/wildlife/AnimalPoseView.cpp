/*
 * Poses the body in LateUpdate from the animator's state name and normalized time alone. Nothing
 * builds up between frames, so leaving a state returns the legs to their rest rotations and the
 * body to its zero pose. Awake has to collect the legs and those rotations first.
 */
#include "wildlife/AnimalPoseView.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(AnimalPoseView);

void AnimalPoseView::Describe(TypeBuilder<AnimalPoseView>& t) {
    t.Field("_animator", &AnimalPoseView::_animator)
        .Field("_pose", &AnimalPoseView::_pose)
        .Field("_walkSwing", &AnimalPoseView::_walkSwing)
        .Field("_runSwing", &AnimalPoseView::_runSwing)
        .Field("_lunge", &AnimalPoseView::_lunge);
}

void AnimalPoseView::Awake() {
    if (!_animator) _animator = GetGameObject().GetComponentInChildren<Animator>(true);
    _legs.clear();
    _legRest.clear();
    if (!_pose) {
        Log::Warning("{} has no body to pose", GetGameObject().Path());
        return;
    }
    for (Transform* child : _pose->Children()) {
        // The order of the children decides which legs swing together, and _legs and _legRest
        // share one index.
        if (!child->GetGameObject().Name().starts_with("Leg")) continue;
        _legs.emplace_back(child);
        _legRest.push_back(child->LocalRotation());
    }
}

void AnimalPoseView::LateUpdate() {
    Animator* animator = _animator.Get();
    Transform* pose = _pose.Get();
    if (!animator || !pose) return;
    const std::string state = animator->CurrentStateName();
    const float t = animator->NormalizedTime();
    // One full swing per unit of t: at t = 0.25 a walking outer leg stands at +25 degrees and a
    // middle one at -25.
    const float cycle = std::sin(t * 2 * math::Pi);
    const float swing = state == "Walk" ? _walkSwing : state == "Run" ? _runSwing : 0;
    for (size_t i = 0; i < _legs.size(); ++i) {
        if (!_legs[i]) continue;
        // Diagonal pairs step together: the first and last leg against the middle two.
        const float side = (i == 0 || i + 1 == _legs.size()) ? 1.0f : -1.0f;
        _legs[i]->SetLocalRotation(math::Euler({swing * cycle * side, 0, 0}) * _legRest[i]);
    }
    const bool dead = state == "Death" || state == "HitGround";
    // The fall is over halfway through the state: t = 0.25 gives 45 degrees and a lift of 0.15, t
    // = 0.5 or more gives 90 and 0.3.
    const float fall = dead ? std::clamp(t * 2, 0.0f, 1.0f) : 0.0f;
    pose->SetLocalRotation(math::Euler({0, 0, 90 * fall}));
    // Capping t at 1 keeps the body from lunging again when the state runs on.
    const float lunge = state == "Attack" ? _lunge * std::max(0.0f, std::sin(std::min(t, 1.0f) * math::Pi)) : 0.0f;
    pose->SetLocalPosition({0, dead ? 0.3f * fall : 0.0f, lunge});
}

} // namespace fp
