// Frostpath: a workbench; standing by one unlocks the weapon recipes.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class Workbench : public Component {
    FP_TYPE(Workbench, Component)
public:
    static void Describe(TypeBuilder<Workbench>&) {}
};

} // namespace fp
