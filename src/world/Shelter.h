// Frostpath: a shelter the player sleeps in.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class Shelter : public Component {
    FP_TYPE(Shelter, Component)
public:
    static void Describe(TypeBuilder<Shelter>&) {}
};

} // namespace fp
