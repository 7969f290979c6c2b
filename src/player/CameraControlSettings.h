// Frostpath: the look settings asset the movement controller hands to its look model.
#pragma once

#include "engine/core/Asset.h"

namespace fp {

class CameraControlSettings : public Asset {
    FP_TYPE(CameraControlSettings, Asset)
public:
    // Degrees of turn per unit of look input at the middle sensitivity level.
    float Sensivity = 0.2f;
    // Rate of the slerp toward the target rotations, per second.
    float Smoothness = 10.0f;
    // Divisor of the pull toward a breakable being chopped: larger is weaker.
    float BreakableAimHelpForce = 50.0f;
    // Sets the pull toward a point the tutorial wants seen.
    float ShotAimHelpForce = 10.0f;
    // Rate of the hands' sway behind the view.
    float HandsSmoothSpeed = 5.0f;

    static void Describe(TypeBuilder<CameraControlSettings>& t);
};

} // namespace fp
