// Frostpath engine: pointer events and the interfaces widgets implement to receive them.
//
//   class FixedButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
//       void OnPointerDown(PointerEventData& e) override { Pressed = true; }
//       void OnPointerUp(PointerEventData& e) override { Pressed = false; }
//   };
//
// Positions are screen pixels, origin bottom left, y up.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"

namespace fp {

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    // Touches use their finger id (0 and up); the mouse uses these.
    static constexpr int MouseLeft = -1;
    static constexpr int MouseRight = -2;
    static constexpr int MouseMiddle = -3;

    int pointerId = MouseLeft;
    Vector2 position{0.0f};
    Vector2 delta{0.0f};          // movement since the last event of this pointer
    Vector2 pressPosition{0.0f};
    Vector2 scrollDelta{0.0f};
    PointerButton button = PointerButton::Left;
    float clickTime = 0.0f;       // unscaled time of the last press
    int clickCount = 0;           // presses on the same object in quick succession
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    // A handler of OnInitializePotentialDrag may clear it to drag from the first movement.
    bool useDragThreshold = true;

    Handle<GameObject> pointerEnter;          // the topmost hit object the pointer is over
    Handle<GameObject> pointerCurrentRaycast; // the graphic hit now
    Handle<GameObject> pointerPress;          // the object that took the press
    Handle<GameObject> rawPointerPress;       // the graphic hit at the press
    Handle<GameObject> pointerDrag;           // the object that takes drags from this press

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
// A press and a release over the same object, without a drag taken elsewhere in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
// At the press, on the object that would take a drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

} // namespace fp

FP_ENUM_NAMES(fp::PointerButton, Left, Right, Middle)
