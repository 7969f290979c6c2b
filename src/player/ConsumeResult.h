// Frostpath: a consumer's answer when a food cell is offered to it.
#pragma once

#include "engine/core/Enum.h"

namespace fp {

// Apply: the food helped; Full: the need is already full; NotTarget: the food does nothing here.
enum class ConsumeResult : int { Apply = 0, Full = 1, NotTarget = 2 };

} // namespace fp

FP_ENUM_NAMES(fp::ConsumeResult, Apply, Full, NotTarget)
