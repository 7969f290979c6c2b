/*
 * Scrolls by shifting the content's anchored position. Drags, the wheel and the normalized setters
 * all turn their input into a screen-pixel delta for MoveContent, which drops disabled axes,
 * converts to anchored units, applies the edge limits and raises onValueChanged. Rectangles are
 * compared in screen pixels, so content and viewport may sit under differently scaled parents.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace fp {

FP_REGISTER(ScrollRect);

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

namespace {
// Screen pixels per unit of the content's anchored position.
Vector2 PixelsPerUnit(const RectTransform& content) {
    // Under a parent scale of 2, a 30 pixel drag moves the content by 15 units. A zero scale
    // counts as 1, since MoveContent divides by the result.
    const Transform* parent = content.GetTransform().Parent();
    const Vector3 s = parent ? parent->LossyScale() : Vector3{1.0f};
    return {s.x != 0.0f ? s.x : 1.0f, s.y != 0.0f ? s.y : 1.0f};
}
} // namespace

Vector2 ScrollRect::NormalizedPosition() const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v) return {0.0f, 0.0f};
    const Rect view = v->ScreenRect(), cont = c->ScreenRect();
    Vector2 p{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        // With a view from 0 to 100 and content from -50 to 250, 200 pixels are hidden and the
        // result is 50 / 200 = 0.25. An axis whose content fits stays 0.
        const float hidden = cont.Size()[axis] - view.Size()[axis];
        if (hidden > 0.0f) p[axis] = (view.min[axis] - cont.min[axis]) / hidden;
    }
    return p;
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v) return;
    const Rect view = v->ScreenRect(), cont = c->ScreenRect();
    Vector2 shift{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = cont.Size()[axis] - view.Size()[axis];
        // Inverse of NormalizedPosition: 0.25 of 200 hidden pixels puts the content's minimum edge
        // 50 below the view's. p is not clamped here; MoveContent limits it unless movement is
        // unrestricted.
        if (hidden > 0.0f) shift[axis] = (view.min[axis] - p[axis] * hidden) - cont.min[axis];
    }
    MoveContent(shift);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }

void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v) return;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    const Vector2 before = c->anchoredPosition;
    const Vector2 perUnit = PixelsPerUnit(*c);
    c->anchoredPosition += delta / perUnit;
    if (movementType != ScrollMovement::Unrestricted) {
        // Measured after the move above, so the correction starts from where the delta has put the
        // content.
        const Rect view = v->ScreenRect(), cont = c->ScreenRect();
        Vector2 shift{0.0f};
        for (int axis = 0; axis < 2; ++axis) {
            if (cont.Size()[axis] <= view.Size()[axis]) {
                // Content that fits rests where its pivot says: a top pivot at the top.
                const float p = c->pivot[axis];
                // Pivot 0 lines up the minimum edges, 1 the maximum edges, and 0.5 centres the
                // content.
                shift[axis] = (view.min[axis] - cont.min[axis]) * (1.0f - p) + (view.max[axis] - cont.max[axis]) * p;
            } else if (cont.min[axis] > view.min[axis]) {
                // The content is larger than the view here, so closing a gap on one side cannot
                // open one on the other.
                shift[axis] = view.min[axis] - cont.min[axis];
            } else if (cont.max[axis] < view.max[axis]) {
                shift[axis] = view.max[axis] - cont.max[axis];
            }
        }
        c->anchoredPosition += shift / perUnit;
    }
    // Compared after the limits are applied, so handlers get the final position and not the
    // requested one.
    if (c->anchoredPosition != before) onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left && IsActiveAndEnabled()) _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    // No button test is needed here, as only a left-button OnBeginDrag sets _dragging.
    if (_dragging && IsActiveAndEnabled()) MoveContent(eventData.delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled()) return;
    Vector2 d = eventData.scrollDelta * scrollSensitivity;
    // The wheel turns one way; a view that scrolls only sideways takes it as sideways.
    if (horizontal && !vertical && d.x == 0.0f) d = {d.y, 0.0f};
    // Wheel up shows what lies above, so the content moves down.
    MoveContent({-d.x, -d.y});
}

} // namespace fp
