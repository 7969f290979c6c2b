// Frostpath: an animal's ears and eyes. It hears anything within its hearing radius (through
// walls) and sees within its cone when a ray from the eye reaches the target's own collider.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace fp {

class IVisionTargetSupplier;

class AIVision : public Component {
    FP_TYPE(AIVision, Component)
public:
    // The first of the supplier's objects heard or seen; none when no one qualifies.
    bool DetectTarget(const IVisionTargetSupplier& targetSupplier, Transform** detectedTarget) const;
    // Within the cone and reached by the ray.
    bool Raycast(const Transform& target) const;
    static void Describe(TypeBuilder<AIVision>& t);

private:
    const Transform& Eye() const;
    float _rayLength = 20;
    float _hearRange = 0; // 0: deaf
    int _rayLayer = ~0;
    Handle<Transform> _visionCamera;
    float _visionAngle = 120; // the whole width of the cone
    mutable std::vector<GameObject*> _targets; // the supplier's list, kept between frames
};

} // namespace fp
