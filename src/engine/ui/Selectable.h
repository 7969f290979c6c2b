// Frostpath engine: the base of widgets the player operates (buttons, toggles, sliders).
#pragma once

#include "engine/core/Component.h"

namespace fp {

class Graphic;

class Selectable : public Component {
    FP_TYPE(Selectable, Component)
public:
    bool interactable = true;
    // The graphic that shows the widget's state; the drawing backend dims it when locked.
    Handle<Graphic> targetGraphic;

    // Interactable, active, enabled, and no canvas group above locks it.
    bool IsInteractable() const;

    static void Describe(TypeBuilder<Selectable>& t);
};

} // namespace fp
