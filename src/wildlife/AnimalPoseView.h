// Frostpath: how a primitive animal body shows its animation state: the legs swing in pairs
// while it walks or runs, the body lunges while it strikes, and it lies on its side once dead.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace fp {

class Animator;

class AnimalPoseView : public Component {
    FP_TYPE(AnimalPoseView, Component)
public:
    void Awake() override;
    void LateUpdate() override;
    static void Describe(TypeBuilder<AnimalPoseView>& t);

private:
    Handle<Animator> _animator;
    Handle<Transform> _pose; // what the lunge and the fall move; the legs are among its children
    float _walkSwing = 25;   // degrees either way
    float _runSwing = 45;
    float _lunge = 0.25f;    // metres forward at the height of a strike
    std::vector<Handle<Transform>> _legs;
    std::vector<Quaternion> _legRest;
};

} // namespace fp
