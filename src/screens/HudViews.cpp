/*
 * Registers HealthView and NeedsView through FP_REGISTER and does nothing else.
 */
#include "screens/HealthView.h"
#include "screens/NeedsView.h"

namespace fp {

FP_REGISTER(HealthView);
FP_REGISTER(NeedsView);

} // namespace fp
