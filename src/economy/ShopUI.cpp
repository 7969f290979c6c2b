#include "economy/ShopUI.h"

namespace fp {
FP_REGISTER(ShopUI);
} // namespace fp
