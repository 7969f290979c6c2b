// Frostpath: tilts an animal's model to the slope under it while the player is near enough to
// see it, casting the ground ray only on the graphics quality's interval.
#pragma once

#include "engine/core/Component.h"

namespace fp {

enum class QualityTypes;

class AIGroundNormalHandler : public Component {
    FP_TYPE(AIGroundNormalHandler, Component)
public:
    static constexpr float GroundRayLength = 2;
    static constexpr float QualityReadDelay = 1;

    // The interval and the squared reach of the updates at a quality.
    static void QualitySettings(QualityTypes quality, float* updateDelay, float* distanceToUpdate);
    // One ground ray now.
    void CastGroundRay();

    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<AIGroundNormalHandler>& t);

private:
    Handle<Transform> _model;
    Handle<Transform> _raycastPoint;
    Handle<Transform> _look;
    int _layer = 1;
    Handle<Transform> _player;
    float _updateTimer = 0;
    float _updateDelay = 0.5f;
    float _distanceToUpdate = 700000;
};

} // namespace fp
