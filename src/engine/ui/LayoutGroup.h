// Frostpath engine: layout groups place their active child rectangles in rows, columns or a
// grid. They re-place children on every layout pass while enabled; a disabled group leaves the
// children where it last put them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace fp {

class RectTransform;

struct RectOffset {
    FP_RECORD(RectOffset)
    int left = 0, right = 0, top = 0, bottom = 0;
    static void Describe(TypeBuilder<RectOffset>& t) {
        t.Field("left", &RectOffset::left).Field("right", &RectOffset::right).Field("top", &RectOffset::top).Field("bottom", &RectOffset::bottom);
    }
};

class LayoutGroup : public Component {
    FP_TYPE(LayoutGroup, Component)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children inside this object's rectangle.
    virtual void ApplyLayout() {}
    // The size that holds every child with padding and spacing (for content-size fitters).
    virtual Vector2 PreferredSize() const { return {0.0f, 0.0f}; }

    static void Describe(TypeBuilder<LayoutGroup>& t);

protected:
    // Active children that have a rectangle, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Places a child's top-left corner at `topLeft` (local to this rectangle's top-left, y down).
    static void PlaceChild(RectTransform& child, const Vector2& topLeft, const Vector2& size, const RectTransform& parent);
};

// One line of children: a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    FP_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0.0f;
    bool childControlWidth = false;  // set the children's sizes, not only their positions
    bool childControlHeight = false;
    bool childForceExpandWidth = true; // share out the spare room among the children
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void ApplyLayout() override;
    Vector2 PreferredSize() const override;

    static void Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

protected:
    virtual bool Vertical() const = 0;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    FP_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    static void Describe(TypeBuilder<HorizontalLayoutGroup>&) {}
protected:
    bool Vertical() const override { return false; }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    FP_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    static void Describe(TypeBuilder<VerticalLayoutGroup>&) {}
protected:
    bool Vertical() const override { return true; }
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Cells of one size, filled along startAxis from startCorner; the block of cells is aligned in
// the rectangle by childAlignment.
class GridLayoutGroup final : public LayoutGroup {
    FP_TYPE(GridLayoutGroup, LayoutGroup)
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void ApplyLayout() override;
    Vector2 PreferredSize() const override;
    // Columns and rows for a number of cells in the current rectangle.
    std::pair<int, int> GridShape(int cellCount) const;

    static void Describe(TypeBuilder<GridLayoutGroup>& t);
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Resizes its own rectangle to its content: the layout group or text on the same object.
// MinSize and PreferredSize both fit the content's full size (no shrinkable content here).
class ContentSizeFitter final : public Component {
    FP_TYPE(ContentSizeFitter, Component)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void ApplyFit();

    // Counted in and out of the event system's fitters, so the layout pass looks for fitters
    // only while one is awake.
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<ContentSizeFitter>& t);
};

// Lays out every canvas tree: fitters from the leaves up (unless told there are none awake),
// then groups from the root down.
void RebuildLayout(GameObject& root, bool fitSizes = true);

} // namespace fp

FP_ENUM_NAMES(fp::GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight)
FP_ENUM_NAMES(fp::GridAxis, Horizontal, Vertical)
FP_ENUM_NAMES(fp::GridConstraint, Flexible, FixedColumnCount, FixedRowCount)
FP_ENUM_NAMES(fp::FitMode, Unconstrained, MinSize, PreferredSize)
