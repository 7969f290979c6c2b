#include "items/CraftWindow.h"

namespace fp {
FP_REGISTER(CraftWindow);
} // namespace fp
