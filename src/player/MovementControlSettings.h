// Frostpath: the movement tuning asset of the player's controller. Every value is designer data;
// there are no built-in defaults worth playing with, so a missing asset leaves the player still.
#pragma once

#include "engine/core/Asset.h"

namespace fp {

class MovementControlSettings : public Asset {
    FP_TYPE(MovementControlSettings, Asset)
public:
    float DefaultSpeed = 0;  // forward, and the target speed the controller starts with
    float BackSpeed = 0;
    float StrafeSpeed = 0;   // sideways only; any forward or backward part overrides it
    float RunMultiplier = 0; // the run controller switches the speed factor to this
    // A landing hurts only after at least this long in the air (seconds) ...
    float MinTimeToFalling = 0;
    // ... and above this vertical speed at landing.
    float MinForceToFalling = 0;
    float FallingDamagePerForce = 0;

    static void Describe(TypeBuilder<MovementControlSettings>& t);
};

} // namespace fp
