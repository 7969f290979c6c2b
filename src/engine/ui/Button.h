// Frostpath engine: a button: onClick runs on a click while the button is interactable.
#pragma once

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace fp {

class Button : public Selectable, public IPointerClickHandler {
    FP_TYPE(Button, Selectable)
public:
    UiEvent<> onClick;

    // What a click does; code and scripts may call it directly. Does nothing when locked.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;

    static void Describe(TypeBuilder<Button>& t);
};

} // namespace fp
