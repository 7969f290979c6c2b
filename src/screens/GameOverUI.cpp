#include "screens/GameOverUI.h"

namespace fp {

FP_REGISTER(GameOverUI);

} // namespace fp
