#include "player/FixedTouchField.h"

#include "engine/input/Input.h"

namespace fp {

FP_REGISTER(FixedTouchField);
FP_REGISTER(FixedButton);

void FixedTouchField::Describe(TypeBuilder<FixedTouchField>& t) {
    t.Field("TouchDist", &FixedTouchField::TouchDist);
    t.Field("PointerId", &FixedTouchField::PointerId);
    t.Field("Pressed", &FixedTouchField::Pressed);
}

void FixedButton::Describe(TypeBuilder<FixedButton>& t) { t.Field("Pressed", &FixedButton::Pressed); }

Vector2 FixedTouchField::PointerPosition(int pointerId) {
    // By the finger's id: when another finger lifts, the list shifts under the index.
    for (const Touch& touch : Input::touches())
        if (touch.fingerId == pointerId) return touch.position;
    return Input::mousePosition();
}

void FixedTouchField::Update() {
    if (Pressed) {
        const Vector2 current = PointerPosition(PointerId);
        TouchDist = current - PointerOld;
        PointerOld = current;
        return;
    }
    // Desktop: mouse motion turns the view while the cursor is captured.
    TouchDist = Cursor::lockState() == CursorLockMode::Locked ? Input::mouseDelta() : Vector2{0.0f, 0.0f};
}

void FixedTouchField::OnPointerDown(PointerEventData& eventData) {
    Pressed = true;
    PointerId = eventData.pointerId;
    PointerOld = eventData.position;
}

void FixedTouchField::OnPointerUp(PointerEventData& eventData) {
    if (Pressed && eventData.pointerId != PointerId) return; // another finger lifted
    Pressed = false;
}

} // namespace fp
