/*
 * Names the seven movement tuning fields to the type builder, each under the same name as its
 * member, and registers the asset type. Values pass through unchecked, and one that is not
 * supplied keeps its zero default.
 */
#include "player/MovementControlSettings.h"

namespace fp {

void MovementControlSettings::Describe(TypeBuilder<MovementControlSettings>& t) {
    t.Field("DefaultSpeed", &MovementControlSettings::DefaultSpeed)
        .Field("BackSpeed", &MovementControlSettings::BackSpeed)
        .Field("StrafeSpeed", &MovementControlSettings::StrafeSpeed)
        .Field("RunMultiplier", &MovementControlSettings::RunMultiplier)
        .Field("MinTimeToFalling", &MovementControlSettings::MinTimeToFalling)
        .Field("MinForceToFalling", &MovementControlSettings::MinForceToFalling)
        .Field("FallingDamagePerForce", &MovementControlSettings::FallingDamagePerForce);
}

FP_REGISTER(MovementControlSettings);

} // namespace fp
