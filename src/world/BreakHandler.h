// Frostpath: the player's tool hitting breakable objects (trees, rocks, crates).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class IBreakableObject;

class BreakHandler : public Component {
    FP_TYPE(BreakHandler, Component)
public:
    // After every landed hit of the player's tool: the player's object and what was hit.
    static inline Event<GameObject*, IBreakableObject*> OnBreak;

    static void Describe(TypeBuilder<BreakHandler>&) {}
};

} // namespace fp
