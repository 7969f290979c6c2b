// Frostpath: dragging stacks inside the inventory window. The inventory redraws when a drag
// changed its cells and recounts when one starts or ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace fp {

class InventoryDragHandler : public Component {
    FP_TYPE(InventoryDragHandler, Component)
public:
    Event<> OnInventoryChanged;
    static inline Event<> OnStartDrag;
    static inline Event<> OnFinishDrag;
    static void Describe(TypeBuilder<InventoryDragHandler>&) {}
};

} // namespace fp
