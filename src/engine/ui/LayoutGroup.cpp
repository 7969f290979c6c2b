/*
 * Sizes widgets and places them inside their parents. RebuildLayout makes up to two walks: a
 * bottom-up one in which content-size fitters take the size of their content, then a top-down one
 * in which each layout group places its direct children before their own rectangles are resolved.
 * Groups measure in PreferredSize and write in ApplyLayout, which hands every child to PlaceChild.
 * The arithmetic here runs from the top-left corner with y downwards, and PlaceChild turns it into
 * anchored positions with y upwards.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(HorizontalLayoutGroup);
FP_REGISTER(VerticalLayoutGroup);
FP_REGISTER(GridLayoutGroup);
FP_REGISTER(ContentSizeFitter);

namespace {

// Where the alignment puts spare room: 0 before the content, 1 after it (x, and y downwards).
Vector2 AlignmentFraction(TextAnchor a) {
    // Relies on TextAnchor listing its values row by row, three to a row. MiddleRight is 5: 5 % 3
    // = 2 gives x 1.0, and 5 / 3 = 1 gives y 0.5.
    const int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

Vector2 InnerSize(const RectTransform& rect, const RectOffset& p) {
    const Vector2 size = rect.GetRect().Size();
    // Goes below zero when the padding is larger than the rectangle.
    return {size.x - p.left - p.right, size.y - p.top - p.bottom};
}

// What a child asks for when its parent sizes it: its own layout's size, its text's, or its
// current size.
Vector2 ChildPreferredSize(const RectTransform& child) {
    const GameObject& g = child.GetGameObject();
    // A row or column measures its children through this same function, so nested layouts are
    // measured from the inside out. The first enabled group decides.
    for (LayoutGroup* group : g.GetComponents<LayoutGroup>())
        if (group->Enabled()) return group->PreferredSize();
    for (Graphic* graphic : g.GetComponents<Graphic>()) {
        const Vector2 p = graphic->PreferredSize();
        // Zero on both axes means no preference, so the search goes on to the next graphic.
        if (p.x > 0.0f || p.y > 0.0f) return p;
    }
    return child.GetRect().Size();
}

} // namespace

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : GetTransform().Children()) {
        GameObject& g = child->GetGameObject();
        // Tests the child's own switch, not its ancestors', so a group under an inactive parent
        // still measures its content. Children that are switched off or have no RectTransform take
        // up no slot.
        if (!g.ActiveSelf()) continue;
        if (auto* rect = g.GetComponent<RectTransform>()) out.push_back(rect);
    }
    return out;
}

void LayoutGroup::PlaceChild(RectTransform& child, const Vector2& topLeft, const Vector2& size, const RectTransform& parent) {
    (void)parent;
    // Anchored at the parent's top-left corner, the anchored position is the offset of the
    // child's pivot from that corner.
    child.anchorMin = child.anchorMax = {0.0f, 1.0f};
    // Both anchors sit on one point, so sizeDelta is the child's full size.
    child.sizeDelta = size;
    // A child of 100 by 40 at (10, 20) from the top left, with its pivot in the middle, gets x =
    // 10 + 50 = 60 and y = -20 - 20 = -40.
    child.anchoredPosition = {topLeft.x + size.x * child.pivot.x, -topLeft.y - size.y * (1.0f - child.pivot.y)};
}

// --- rows and columns ----------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
    t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    // Axis 0 is x and 1 is y, which lets one body serve rows and columns. Sizes add up along the
    // direction of the group, and the largest child counts across it.
    const int along = Vertical() ? 1 : 0, across = 1 - along;
    const bool control[2] = {childControlWidth, childControlHeight};
    Vector2 total{0.0f};
    const auto children = LayoutChildren();
    for (RectTransform* c : children) {
        const Vector2 pref = ChildPreferredSize(*c);
        const Vector2 current = c->GetRect().Size();
        total[along] += control[along] ? pref[along] : current[along];
        total[across] = std::max(total[across], control[across] ? pref[across] : current[across]);
    }
    // Guarded because size() is unsigned: with no children, size() - 1 would wrap to a huge
    // number.
    if (!children.empty()) total[along] += spacing * static_cast<float>(children.size() - 1);
    // Children 50 by 20 and 30 by 40 in a row with spacing 10 and no padding come to 90 by 40.
    return total + Vector2{static_cast<float>(padding.left + padding.right), static_cast<float>(padding.top + padding.bottom)};
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    auto children = LayoutChildren();
    if (children.empty()) return;
    // Just the placing order changes; the sum of sizes is the same either way.
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    const int along = Vertical() ? 1 : 0, across = 1 - along;
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const Vector2 inner = InnerSize(*rect, padding);
    const Vector2 align = AlignmentFraction(childAlignment);
    const float n = static_cast<float>(children.size());

    std::vector<Vector2> sizes;
    float used = spacing * (n - 1.0f);
    for (RectTransform* c : children) {
        const Vector2 pref = ChildPreferredSize(*c);
        // An axis the group does not control keeps the child's current size.
        Vector2 s = c->GetRect().Size();
        for (int axis = 0; axis < 2; ++axis)
            if (control[axis]) s[axis] = pref[axis];
        // Across the group a child is stretched when that axis is both controlled and expanded.
        // Expansion along the group waits until the spare room is known.
        if (control[across] && expand[across]) s[across] = inner[across];
        sizes.push_back(s);
        used += s[along];
    }
    // Children that need more room than there is are not shrunk; they run past the end.
    const float spare = std::max(inner[along] - used, 0.0f);
    // Spare room goes to the children (grown, or given wider slots) or to the alignment.
    float slotExtra = 0.0f, lead = spare * align[along];
    // Two children of 50 in a width of 200 with spacing 20 use 120 and leave 80 spare. Controlled,
    // each grows by 40 to 90. Uncontrolled, each keeps 50 in a slot of 90, and centring puts them
    // at 20 and 130. Without expansion, centring starts the row at 40.
    if (expand[along]) {
        lead = 0.0f;
        if (control[along]) for (Vector2& s : sizes) s[along] += spare / n;
        else slotExtra = spare / n;
    }

    const Vector2 origin{static_cast<float>(padding.left), static_cast<float>(padding.top)};
    float cursor = lead;
    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 topLeft = origin;
        topLeft[along] += cursor + slotExtra * align[along];
        topLeft[across] += (inner[across] - sizes[i][across]) * align[across];
        PlaceChild(*children[i], topLeft, sizes[i], *rect);
        // Steps over the whole slot, including room the child does not fill.
        cursor += sizes[i][along] + slotExtra + spacing;
    }
}

// --- grid ----------------------------------------------------------------------------------

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& t) {
    t.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

std::pair<int, int> GridLayoutGroup::GridShape(int cellCount) const {
    // No children count as one, so an empty grid still asks for at least one cell.
    const int count = std::max(cellCount, 1);
    const int fixed = std::max(constraintCount, 1);
    // Counting n cells with n - 1 gaps is the same as n pairs of cell and gap in a room one gap
    // larger: a room of 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addend
    // keeps rounding from losing an exact fit, and the floor on the divisor avoids dividing by
    // zero.
    auto fits = [](float room, float cell, float gap) {
        return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / std::max(cell + gap, 0.001f))));
    };
    const auto* rect = GetComponent<RectTransform>();
    const Vector2 inner = rect ? InnerSize(*rect, padding) : Vector2{0.0f};
    int columns = 1, rows = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = fixed;
        // Rounds up, so a part-filled row counts: 7 cells in 3 columns give 9 / 3 = 3 rows.
        rows = (count + columns - 1) / columns;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = fixed;
        columns = (count + rows - 1) / rows;
    } else if (startAxis == GridAxis::Horizontal) {
        // Without a fixed count the shape comes from the grid's current size, so a resize can
        // change the number of rows, and with it the preferred height.
        columns = std::min(fits(inner.x, cellSize.x, spacing.x), count);
        rows = (count + columns - 1) / columns;
    } else {
        rows = std::min(fits(inner.y, cellSize.y, spacing.y), count);
        columns = (count + rows - 1) / rows;
    }
    return {columns, rows};
}

Vector2 GridLayoutGroup::PreferredSize() const {
    const auto [columns, rows] = GridShape(static_cast<int>(LayoutChildren().size()));
    return {padding.left + padding.right + columns * cellSize.x + (columns - 1) * spacing.x,
            padding.top + padding.bottom + rows * cellSize.y + (rows - 1) * spacing.y};
}

void GridLayoutGroup::ApplyLayout() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const int n = static_cast<int>(children.size());
    const auto [columns, rows] = GridShape(n);
    // The block of cells actually used, aligned inside the padded rectangle.
    const int usedColumns = startAxis == GridAxis::Horizontal ? std::min(columns, n) : columns;
    const int usedRows = startAxis == GridAxis::Vertical ? std::min(rows, n) : rows;
    // Unfilled columns of a single row are left out: 3 children in a grid fixed at 5 columns,
    // filled row by row, are aligned as a block 3 wide.
    const Vector2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x, usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    const Vector2 inner = InnerSize(*rect, padding);
    // The difference is not held at zero, so a centred block larger than the room sticks out
    // equally on both sides.
    const Vector2 lead = Vector2{static_cast<float>(padding.left), static_cast<float>(padding.top)} + (inner - block) * AlignmentFraction(childAlignment);
    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // Filling row by row with 3 columns, child 3 lands at x 0, y 1. From a right-hand corner
        // its x becomes 3 - 1 - 0 = 2.
        int x = startAxis == GridAxis::Horizontal ? i % columns : i / rows;
        int y = startAxis == GridAxis::Horizontal ? i / columns : i % rows;
        // Mirrors within the used block, so the block stays where the alignment put it.
        if (fromRight) x = usedColumns - 1 - x;
        if (fromBottom) y = usedRows - 1 - y;
        PlaceChild(*children[i], lead + Vector2{x * (cellSize.x + spacing.x), y * (cellSize.y + spacing.y)}, cellSize, *rect);
    }
}

// --- fitter and the pass -------------------------------------------------------------------

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& t) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::OnEnable() {
    // May create the event system, so a fitter that wakes before any pointer input is still
    // counted.
    if (Engine* engine = Engine::TryCurrent()) engine->GetOrAddSystem<EventSystem>().CountFitter(+1);
}

void ContentSizeFitter::OnDisable() {
    // Just looks the system up, so disabling a fitter never creates one.
    if (Engine* engine = Engine::TryCurrent())
        if (auto* events = engine->GetSystem<EventSystem>()) events->CountFitter(-1);
}

void ContentSizeFitter::ApplyFit() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    // Measured before either axis is written, so both use the same content size. Without a layout
    // group or a graphic with a preference this is the current size, and the fit changes nothing.
    const Vector2 content = ChildPreferredSize(*rect);
    if (horizontalFit != FitMode::Unconstrained) rect->SetSizeWithCurrentAnchors(0, content.x);
    if (verticalFit != FitMode::Unconstrained) rect->SetSizeWithCurrentAnchors(1, content.y);
}

namespace {

// Every enabled component of type T on the object, by index: the pass runs every frame over the
// whole interface, and a list of them would cost an allocation per object that has one.
template <class T, class F>
void ForEachEnabled(GameObject& g, F&& call) {
    const auto& components = g.Components();
    // The size is read again on every turn, so the loop stays in range if a call changes the list.
    for (size_t i = 0; i < components.size(); ++i)
        if (auto* t = match::As<T>(*components[i]); t && t->Enabled()) call(*t);
}

void FitSizes(GameObject& g) {
    if (!g.ActiveInHierarchy()) return;
    // Children first, because a parent's preferred size may depend on sizes its children's fitters
    // set.
    for (Transform* child : g.GetTransform().Children()) FitSizes(child->GetGameObject());
    ForEachEnabled<ContentSizeFitter>(g, [](ContentSizeFitter& f) { f.ApplyFit(); });
}

// Top-down, each widget placed once inside its parent's rectangle, which the walk just placed
// (parentRect: null where the parent has no rectangle, as at the root).
void PlaceChildren(GameObject& g, const Rect* parentRect) {
    if (!g.ActiveInHierarchy()) return;
    // Writes the children's anchors and sizes before the recursion below resolves them. This
    // object's own were settled when its parent was visited.
    ForEachEnabled<LayoutGroup>(g, [](LayoutGroup& group) { group.ApplyLayout(); });
    Rect own;
    // Stays null without a RectTransform, so the children are resolved through Sync() as at the
    // root.
    const Rect* childrensParent = nullptr;
    if (auto* rect = match::Find<RectTransform>(g)) {
        if (parentRect) {
            rect->SyncInParent(*parentRect);
            own = rect->RectInParent(parentRect->Size());
        } else {
            rect->Sync();
            own = rect->GetRect();
        }
        childrensParent = &own;
    }
    for (Transform* child : g.GetTransform().Children()) PlaceChildren(child->GetGameObject(), childrensParent);
}

} // namespace

void RebuildLayout(GameObject& root, bool fitSizes) {
    // Fitting comes first because placing reads the sizes it sets. The caller passes false when no
    // fitter is enabled, which saves a walk of the tree.
    if (fitSizes) FitSizes(root);
    PlaceChildren(root, nullptr);
}

} // namespace fp
