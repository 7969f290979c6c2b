// Frostpath engine: a scroll view: dragging (or the wheel) moves the content rectangle inside
// the viewport. Clamped and Elastic both stop the content at its edges (no spring-back here).
#pragma once

#include "engine/core/Enum.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace fp {

class RectTransform;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
    FP_TYPE(ScrollRect, Component)
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport; // empty: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float scrollSensitivity = 1.0f;
    UiEvent<Vector2> onValueChanged; // the normalized position

    // 0 shows the content's left/bottom edge, 1 its right/top edge.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    bool Dragging() const { return _dragging; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    static void Describe(TypeBuilder<ScrollRect>& t);

private:
    RectTransform* ViewRect() const;
    // Moves the content by a screen-pixel delta on the enabled axes, within the edges unless
    // unrestricted.
    void MoveContent(Vector2 delta);
    bool _dragging = false;
};

} // namespace fp

FP_ENUM_NAMES(fp::ScrollMovement, Unrestricted, Elastic, Clamped)
