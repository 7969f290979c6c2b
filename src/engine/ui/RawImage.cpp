#include "engine/ui/RawImage.h"

namespace fp {

FP_REGISTER(RawImage);

} // namespace fp
