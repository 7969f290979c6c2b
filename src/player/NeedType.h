// Frostpath: the four needs of the survivor. The numbers are stored in designer data.
#pragma once

#include "engine/core/Enum.h"

namespace fp {

enum class NeedType : int { Temperature = 0, Energy = 1, Thirst = 2, Hunger = 3 };

} // namespace fp

FP_ENUM_NAMES(fp::NeedType, Temperature, Energy, Thirst, Hunger)
