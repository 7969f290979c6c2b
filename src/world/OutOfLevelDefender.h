// Frostpath: the trigger that catches a player who left the playable area.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class OutOfLevelDefender : public Component {
    FP_TYPE(OutOfLevelDefender, Component)
public:
    static void Describe(TypeBuilder<OutOfLevelDefender>&) {}
};

} // namespace fp
