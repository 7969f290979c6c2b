// Frostpath: the touch-drag look field of the control layer. TouchDist is the finger's movement
// this frame in screen pixels; the look model turns by it.
//
// It follows the finger that pressed it by its id. On the desktop, mouse motion with the cursor
// locked feeds the same delta while no finger holds the field.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"

namespace fp {

class FixedTouchField : public Component, public IPointerDownHandler, public IPointerUpHandler {
    FP_TYPE(FixedTouchField, Component)
public:
    Vector2 TouchDist{0.0f};
    Vector2 PointerOld{0.0f};
    int PointerId = 0;
    bool Pressed = false;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void UnPress() { Pressed = false; }

    void Update() override;

    // The position of the tracked finger, else the mouse's.
    static Vector2 PointerPosition(int pointerId);

    static void Describe(TypeBuilder<FixedTouchField>& t);
};

// A held button: pressed from pointer down to pointer up.
class FixedButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
    FP_TYPE(FixedButton, Component)
public:
    bool Pressed = false;
    void OnPointerDown(PointerEventData&) override { Pressed = true; }
    void OnPointerUp(PointerEventData&) override { Pressed = false; }
    static void Describe(TypeBuilder<FixedButton>& t);
};

} // namespace fp
