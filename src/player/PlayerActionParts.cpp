// Registration of the player's hands, aiming and sleep components, so templates can name them.
#include "player/PlayerHandsView.h"
#include "player/ShootHandler.h"

namespace fp {
FP_REGISTER(PlayerHandsView);
FP_REGISTER(ShootHandler);
} // namespace fp
