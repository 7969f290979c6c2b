/*
 * Draws stacks into cell views and fits the backpack grid to how full it is. CollectCells has to
 * run first, since the layout, drawing and pop code for the grid all work on the list it builds.
 * FitLayout then chooses an entry of the size table, and ShowLayout applies it by switching views
 * on or off and resizing the grid. UpdateSlotView depends on none of this and draws any view it is
 * handed.
 */
#include "items/InventorySlotView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "foundation/BraskLibrary.h"
#include "items/Slot.h"

#include <string>

namespace fp {

FP_REGISTER(InventorySlotView);

void InventorySlotView::InventoryCellSizeStruct::Describe(TypeBuilder<InventoryCellSizeStruct>& t) {
    t.Field("Count", &InventoryCellSizeStruct::Count).Field("Size", &InventoryCellSizeStruct::Size)
        .Field("DeltaX", &InventoryCellSizeStruct::DeltaX).Field("DeltaY", &InventoryCellSizeStruct::DeltaY);
}

void InventorySlotView::Describe(TypeBuilder<InventorySlotView>& t) {
    // The size table is described as "CellsSizes", without the underscore its member has, unlike
    // the other fields here.
    t.Field("_goodCondition", &InventorySlotView::_goodCondition)
        .Field("_mediumCondition", &InventorySlotView::_mediumCondition)
        .Field("_lowCondition", &InventorySlotView::_lowCondition)
        .Field("_badCondition", &InventorySlotView::_badCondition)
        .Field("_gridGroup", &InventorySlotView::_gridGroup)
        .Field("_slotHolder", &InventorySlotView::_slotHolder)
        .Field("CellsSizes", &InventorySlotView::_cellsSizes)
        .Field("_lastCellsSizeNumber", &InventorySlotView::_lastCellsSizeNumber);
}

// Starts from an empty list, so calling it again rebuilds the views instead of doubling them. It
// calls ShowLayout directly because FitLayout returns early when the layout number has not
// changed.
void InventorySlotView::CollectCells() {
    _cellViews.clear();
    if (GameObject* holder = _slotHolder.Get())
        for (Transform* child : holder->GetTransform().Children()) _cellViews.emplace_back(&child->GetGameObject());
    // The grid starts in its current layout, so a backpack that never leaves it shows no more
    // cells than that layout holds.
    ShowLayout(_lastCellsSizeNumber);
}

// The limits are exclusive: 76 is good, 75 is medium, 50 is low, and 25 or less is bad.
Color InventorySlotView::ConditionColor(int condition) const {
    if (condition > GoodAbove) return _goodCondition;
    if (condition > MediumAbove) return _mediumCondition;
    if (condition > LowAbove) return _lowCondition;
    return _badCondition;
}

namespace {
// Gives null both when the child is missing and when it lacks the component, so the drawing code
// tests each part on its own and a partly built cell still shows the rest.
template <class T>
T* Part(Transform& cell, int index) {
    Transform* child = cell.GetChild(index);
    return child ? child->GetGameObject().GetComponent<T>() : nullptr;
}
} // namespace

void InventorySlotView::UpdateSlotView(GameObject* cellView, const Slot& slotInfo, bool isHighlighted, bool isChoosen) const {
    if (!cellView || cellView->GetTransform().ChildCount() < 5) return;
    Transform& cell = cellView->GetTransform();
    Image* frame = Part<Image>(cell, 0);
    Image* highlight = Part<Image>(cell, 1);
    Image* icon = Part<Image>(cell, 2);
    Text* count = Part<Text>(cell, 3);
    Image* bar = Part<Image>(cell, 4);
    const Item* item = slotInfo.GetItem();
    // An empty cell gets no frame or highlight, even when it is the chosen one.
    if (frame) frame->SetEnabled(item && (isChoosen || slotInfo.IsLinkedSlot));
    if (highlight) highlight->SetEnabled(item && isHighlighted);
    if (icon) {
        icon->sprite = item ? item->Icon : std::string();
        icon->SetEnabled(item != nullptr);
    }
    // A stackable item shows its number even at 1; other items and empty cells show none.
    if (count) count->SetText(item && item->IsStackable ? std::to_string(slotInfo.Quantity()) : std::string());
    if (bar) {
        const bool worn = item && item->HasCondition;
        bar->SetEnabled(worn);
        if (worn) {
            // Condition runs on a scale of 100 while the fill runs from 0 to 1: a condition of 40
            // fills 0.4 of the bar in the low colour.
            bar->SetFillAmount(static_cast<float>(slotInfo.Condition()) / 100.0f);
            bar->color = ConditionColor(slotInfo.Condition());
        }
    }
}

void InventorySlotView::FitLayout(int length) {
    int chosen = 0;
    for (size_t e = 0; e < _cellsSizes.size(); ++e) {
        // The first entry with enough cells wins, so the table must be ordered by rising Count to
        // give the largest cells that fit. With the default table, length 35 takes entry 0 and
        // length 36 takes entry 1, with 49 cells.
        if (_cellsSizes[e].Count >= length) {
            chosen = static_cast<int>(e);
            break;
        }
    }
    // Staying in the same layout must cost nothing, as applying one repositions the cells and
    // starts another routine.
    if (chosen == _lastCellsSizeNumber) return;
    _lastCellsSizeNumber = chosen;
    ShowLayout(chosen);
}

// A number outside the table changes nothing. Views are switched even without a grid; only the
// sizing needs one.
void InventorySlotView::ShowLayout(int number) {
    if (number < 0 || number >= static_cast<int>(_cellsSizes.size())) return;
    const InventoryCellSizeStruct& layout = _cellsSizes[static_cast<size_t>(number)];
    for (size_t k = 0; k < _cellViews.size(); ++k)
        if (GameObject* view = _cellViews[k].Get()) view->SetActive(static_cast<int>(k) < layout.Count);
    GridLayoutGroup* grid = _gridGroup.Get();
    if (!grid) return;
    // An earlier pass may have left the grid switched off, so it is enabled again before it gets
    // new sizes.
    grid->SetEnabled(true);
    grid->cellSize = Vector2(static_cast<float>(layout.Size));
    grid->spacing = Vector2(static_cast<float>(layout.DeltaX), static_cast<float>(layout.DeltaY));
    // Placed now: the layout pass skips a closed window, and the grid is off again a second later
    // (so it does not re-lay out the cells every frame) whether or not the window opened.
    grid->ApplyLayout();
    StartRoutine(BraskLibrary::GridLayourActivate(Handle<GridLayoutGroup>(grid), GridSettleSeconds, false));
}

// The index is a position in CellViews; one outside the list is ignored.
void InventorySlotView::PopCell(int index) {
    if (index < 0 || index >= static_cast<int>(_cellViews.size())) return;
    if (GameObject* view = _cellViews[static_cast<size_t>(index)].Get())
        StartRoutine(BraskLibrary::PopScale(Handle<Transform>(&view->GetTransform()), CellPopSeconds, true));
}

} // namespace fp
