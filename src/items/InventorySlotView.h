// Frostpath: the one drawer of an item cell, and the layout of the backpack grid. Every cell view
// has five children in this order: frame, highlight, icon, count, condition bar. The grid shows
// larger cells while the backpack holds little and smaller ones as it fills.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace fp {

class GameObject;
class GridLayoutGroup;
class Slot;

class InventorySlotView : public Component {
    FP_TYPE(InventorySlotView, Component)
public:
    // One backpack grid layout: Count cells of Size x Size with spacing (DeltaX, DeltaY).
    struct InventoryCellSizeStruct {
        FP_RECORD(InventoryCellSizeStruct)
        int Count = 0, Size = 0, DeltaX = 0, DeltaY = 0;
        static void Describe(TypeBuilder<InventoryCellSizeStruct>& t);
    };
    // The condition bar's colour bands: above Good is good, above Medium medium, above Low low.
    static constexpr int GoodAbove = 75, MediumAbove = 50, LowAbove = 25;
    // How long a cell that took units pops, and how long the grid lays out before it is still.
    static constexpr float CellPopSeconds = 0.3f;
    static constexpr float GridSettleSeconds = 1.0f;

    // Draws one cell view from the stack; a view without its five children is left alone.
    void UpdateSlotView(GameObject* cellView, const Slot& slotInfo, bool isHighlighted, bool isChoosen) const;
    Color ConditionColor(int condition) const;

    // Lists the backpack cell views, in child order of the holder; the inventory sizes its
    // backpack by them when it wakes.
    void CollectCells();
    const std::vector<Handle<GameObject>>& CellViews() const { return _cellViews; }
    // Picks the layout for a backpack whose last occupied cell is length - 1, and lays the grid
    // out again when that changed.
    void FitLayout(int length);
    // Draws backpack view k from cell k.
    template <class Cells>
    void DrawGrid(const Cells& viewed) const {
        for (size_t k = 0; k < _cellViews.size() && k < viewed.size(); ++k) UpdateSlotView(_cellViews[k].Get(), *viewed[k], false, false);
    }
    void PopCell(int index);
    int CellsSizeNumber() const { return _lastCellsSizeNumber; }
    const std::vector<InventoryCellSizeStruct>& CellsSizes() const { return _cellsSizes; }
    const Handle<GridLayoutGroup>& Grid() const { return _gridGroup; }
    const Handle<GameObject>& SlotHolder() const { return _slotHolder; }
    void SetSlotHolder(const Handle<GameObject>& holder) { _slotHolder = holder; }

    static void Describe(TypeBuilder<InventorySlotView>& t);

private:
    void ShowLayout(int number);

    Color _goodCondition{0.45f, 0.8f, 0.35f, 1.0f};
    Color _mediumCondition{0.9f, 0.8f, 0.3f, 1.0f};
    Color _lowCondition{0.95f, 0.55f, 0.2f, 1.0f};
    Color _badCondition{0.9f, 0.25f, 0.2f, 1.0f};
    Handle<GridLayoutGroup> _gridGroup;
    Handle<GameObject> _slotHolder;
    std::vector<InventoryCellSizeStruct> _cellsSizes{{35, 135, 5, 5}, {49, 105, 10, 5}, {88, 85, 4, 4}, {130, 70, 5, 3}};
    std::vector<Handle<GameObject>> _cellViews;
    int _lastCellsSizeNumber = 0;
};

} // namespace fp
