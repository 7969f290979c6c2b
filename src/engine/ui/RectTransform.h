// Frostpath engine: the rectangle of an interface object.
//
// A RectTransform sits beside the object's Transform. It holds where the rectangle hangs in its
// parent's rectangle (anchors as fractions of the parent, the pivot as a fraction of itself,
// the anchored position of the pivot from the anchor point, and the size beyond the anchors);
// the Transform keeps rotation and scale, and its local position is kept equal to the pivot's
// place in the parent's rectangle. So code that moves the Transform moves the widget (its
// anchored position follows at the next layout), and code that sets the anchored position moves
// the Transform. Under an overlay canvas, world positions are screen pixels.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <array>

namespace fp {

class Canvas;

class RectTransform final : public Component {
    FP_TYPE(RectTransform, Component)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // The rectangle in its own local space, the pivot at the origin.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // Sets sizeDelta so the rectangle has this size along an axis (0 = x, 1 = y).
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The parent's rectangle size, or zero for a rectangle without a rectangle parent.
    Vector2 ParentSize() const;
    RectTransform* ParentRect() const;

    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The world rectangle's bounds in x and y: screen pixels under an overlay canvas.
    Rect ScreenRect() const;
    // The nearest canvas at or above this object.
    Canvas* GetCanvas() const;

    // Brings the Transform and the anchored position into agreement (see above), for this
    // object and its ancestors. Layout and hit testing call it; so does everything above.
    void Sync() const;
    // The same for this object alone, inside its parent's rectangle (GetRect), which must be
    // current already: the layout pass, which walks a tree top-down, places each widget once.
    void SyncInParent(const Rect& parentRect) const;
    // GetRect for a parent rectangle of this size.
    Rect RectInParent(const Vector2& parentSize) const;

    // Places the Transform at once, so code that moves a freshly built widget by its Transform
    // is seen as a move.
    void Awake() override { Sync(); }

    static void Describe(TypeBuilder<RectTransform>& t);

private:
    void SyncSelf() const;
    Vector2 AnchorReference(const Rect& parentRect) const; // the anchor point in the parent's local space
    mutable Vector2 _syncedLocal{0.0f};
    mutable Vector2 _syncedAnchored{0.0f};
    mutable bool _synced = false;
};

} // namespace fp
