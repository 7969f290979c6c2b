#include "screens/GameUI.h"

namespace fp {
FP_REGISTER(GameUI);
} // namespace fp
