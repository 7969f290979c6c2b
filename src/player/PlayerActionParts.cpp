// Registration of the player's aiming and sleep components, so templates can name them.
#include "player/ShootHandler.h"

namespace fp {
FP_REGISTER(ShootHandler);
} // namespace fp
