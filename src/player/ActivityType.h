// Frostpath: what the player is doing, as the needs weigh it.
#pragma once

#include "engine/core/Enum.h"

namespace fp {

enum class ActivityType : int { Idle = 0, Walk = 5, Run = 15, Sleep = 20 };

} // namespace fp

FP_ENUM_NAMES(fp::ActivityType, Idle, Walk, Run, Sleep)
