#include "player/PlayerTemperature.h"

namespace fp {
FP_REGISTER(PlayerTemperature);
} // namespace fp
