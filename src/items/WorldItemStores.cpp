// Registration of the world's item stores and the workbench, so scenes can name them.
#include "items/ItemsContainer.h"
#include "items/Workbench.h"

namespace fp {
FP_REGISTER(ItemsContainer);
FP_REGISTER(Workbench);
} // namespace fp
