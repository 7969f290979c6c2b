// Frostpath: the backpack's rules over its cells. Where added units go, how stacks of one item
// join, what removal takes and the gaps it leaves, how gaps close, and what the cells weigh.
// A plain value: no scene, no views, no events. The inventory store adapts it: it asks, then
// announces what changed and redraws.
//
// The cells are shared (SlotPtr) because hotbar and clothes cells mirror them through links; a
// cell that is cleared stays the same object, so a mirror keeps pointing at its place.
#pragma once

#include "items/Slot.h"

#include <vector>

namespace fp {

class Item;

class Backpack {
public:
    // The answer of the lookups when no cell qualifies.
    static constexpr int NoCell = -1;

    Backpack() = default;
    // That many empty cells.
    explicit Backpack(int cellCount);

    const std::vector<SlotPtr>& Cells() const { return _cells; }
    // For the starting preset, the saved records and the drag handler, which rewrite cells in
    // place. Nothing is cached from them, so any rewrite is seen at once.
    std::vector<SlotPtr>& Cells() { return _cells; }
    int Size() const { return static_cast<int>(_cells.size()); }
    // Whether the cell is one of these very cells (not merely one holding the same item).
    bool Holds(const SlotPtr& cell) const { return IndexOf(cell) != NoCell; }

    // Adding. A stackable item joins the first cell holding it, however many units that cell
    // already has: a stack has no limit. Anything else takes the first empty cell with the
    // whole count, even a non-stackable item already carried. Answers the cell that took the
    // units, or NoCell when none can (a full backpack: nothing is stored).
    int Add(Item* item, int count, int condition = Slot::FullCondition);
    // Where Add would put the units, without storing them.
    int CellFor(const Item* item) const;
    bool Fits(const Item* item) const { return CellFor(item) != NoCell; }

    // Takes units from the first cell holding the item only, never across cells: false, and
    // nothing changes, when the count is below 1, no cell holds it or that cell holds fewer. A
    // cell taken to zero is left as a gap.
    bool Remove(const Item* item, int count);

    // Takes units from one stack (normally a backpack cell). The whole stack goes when it holds
    // one unit or the count covers it: its backpack cell empties, a stack the backpack does not
    // hold is left as it is. Otherwise the stack keeps the rest; a count below 1 takes nothing.
    // Answers whether the whole stack went.
    bool TakeFromStack(const SlotPtr& stack, int count);
    // Whether TakeFromStack would empty the stack, so mirrors can be let go of first.
    static bool TakesWholeStack(const Slot& stack, int count);

    // Units of the item over every cell.
    int Count(const Item* item) const;
    // What the cells carry, in kilograms, summed from the cells each time.
    float Weight() const;
    // Whether the units would keep the carried weight within the limit (inclusive).
    bool WeightFits(const Item* item, int count, float limit) const;

    // Later cells of a stackable item join the earliest one and are left as gaps (a drag or a
    // saved record may hold two).
    void MergeStacks();
    // Closes every gap before the last occupied cell, keeping the order; the empty cells move
    // to the end.
    void CloseGaps() { CloseGaps(_cells); }
    // One past the last occupied cell; gaps before it count.
    int OccupiedLength() const;

    // The same rules over any row of cells (the window's filtered row closes its gaps too).
    // A missing (null) cell counts as empty.
    static SlotPtr FirstCellHolding(const std::vector<SlotPtr>& cells, const Item* item);
    // The first empty cell before the last occupied one, or NoCell.
    static int FirstGap(const std::vector<SlotPtr>& cells);
    static void CloseGaps(std::vector<SlotPtr>& cells);

private:
    int IndexOf(const SlotPtr& cell) const;
    int FirstEmpty() const;

    std::vector<SlotPtr> _cells;
};

} // namespace fp
