#include "items/InventoryDragHandler.h"

namespace fp {
FP_REGISTER(InventoryDragHandler);
} // namespace fp
