/*
 * Keeps item stacks in a row of shared cells and answers each question by scanning that row
 * afresh. Add goes through CellFor to choose a cell, while removal empties cells where they stand.
 * The gaps this leaves stay until CloseGaps moves them behind the last occupied cell.
 */
#include "items/Backpack.h"

#include "items/Item.h"

namespace fp {

namespace {
bool Occupied(const SlotPtr& cell) { return cell && cell->HasItem(); }
} // namespace

Backpack::Backpack(int cellCount) {
    for (int i = 0; i < cellCount; ++i) _cells.push_back(std::make_shared<Slot>());
}

int Backpack::CellFor(const Item* item) const {
    const SlotPtr held = FirstCellHolding(_cells, item);
    if (held && item->IsStackable) return IndexOf(held);
    return FirstEmpty();
}

int Backpack::Add(Item* item, int count, int condition) {
    if (!item || count <= 0) return NoCell;
    const int cell = CellFor(item);
    if (cell == NoCell) return NoCell;
    SlotPtr& target = _cells[static_cast<size_t>(cell)];
    // The condition counts only for a newly made slot; a stack that is joined is given just the
    // count. An empty cell is replaced by a new Slot object, so a pointer kept to the old empty
    // one no longer matches under Holds.
    if (Occupied(target)) target->AddQuantity(count);
    else target = std::make_shared<Slot>(item, count, condition);
    return cell;
}

bool Backpack::Remove(const Item* item, int count) {
    if (count < 1) return false; // a negative count would add units
    const SlotPtr cell = FirstCellHolding(_cells, item);
    // With 3 units in the first cell and 5 in a later one, a request for 4 fails although Count
    // answers 8.
    if (!cell || cell->Quantity() < count) return false;
    cell->SubQuantity(count);
    return true;
}

bool Backpack::TakesWholeStack(const Slot& stack, int count) {
    // A stack of 5 goes whole for a count of 5 or 9; a count of 4 leaves 1 behind.
    return count >= 1 && (stack.Quantity() <= 1 || count >= stack.Quantity());
}

bool Backpack::TakeFromStack(const SlotPtr& stack, int count) {
    if (!stack || count < 1) return false;
    if (!TakesWholeStack(*stack, count)) {
        stack->SubQuantity(count);
        return false;
    }
    if (Holds(stack)) stack->Clear();
    return true;
}

int Backpack::Count(const Item* item) const {
    int total = 0;
    for (const SlotPtr& cell : _cells)
        if (cell && cell->GetItem() == item) total += cell->Quantity();
    return total;
}

float Backpack::Weight() const {
    float total = 0;
    for (const SlotPtr& cell : _cells)
        if (cell) total += cell->Weight();
    return total;
}

bool Backpack::WeightFits(const Item* item, int count, float limit) const {
    // The units are taken as not yet carried: with 28 in the cells and a limit of 30, four units
    // of 0.5 fit and five do not.
    return item && Weight() + item->Weight * static_cast<float>(count) <= limit;
}

void Backpack::MergeStacks() {
    for (size_t i = 0; i < _cells.size(); ++i) {
        Item* item = Occupied(_cells[i]) ? _cells[i]->GetItem() : nullptr;
        if (!item || !item->IsStackable) continue;
        for (size_t j = i + 1; j < _cells.size(); ++j) {
            if (!_cells[j] || _cells[j]->GetItem() != item) continue;
            // The quantity is read from the later cell, so it must be added before that cell is
            // cleared. Cells holding 3 A, 1 B and 4 A become 7 A, 1 B and an empty cell.
            _cells[i]->AddQuantity(_cells[j]->Quantity());
            _cells[j]->Clear();
        }
    }
}

int Backpack::OccupiedLength() const {
    int length = 0;
    for (int i = 0; i < Size(); ++i)
        if (Occupied(_cells[static_cast<size_t>(i)])) length = i + 1;
    return length;
}

SlotPtr Backpack::FirstCellHolding(const std::vector<SlotPtr>& cells, const Item* item) {
    for (const SlotPtr& cell : cells)
        if (Occupied(cell) && cell->GetItem() == item) return cell;
    return nullptr;
}

// Trailing empty cells are no gap: A, empty, B, empty answers 1, while A, B, empty answers NoCell.
int Backpack::FirstGap(const std::vector<SlotPtr>& cells) {
    int firstEmpty = NoCell;
    int lastOccupied = NoCell;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        if (Occupied(cells[static_cast<size_t>(i)])) lastOccupied = i;
        else if (firstEmpty == NoCell) firstEmpty = i;
    }
    return firstEmpty != NoCell && firstEmpty < lastOccupied ? firstEmpty : NoCell;
}

void Backpack::CloseGaps(std::vector<SlotPtr>& cells) {
    // Each round moves one empty cell to the end, so the loop finishes: A, empty, empty, B becomes
    // A, empty, B, empty and then A, B, empty, empty. The number of cells stays the same.
    for (int gap = FirstGap(cells); gap != NoCell; gap = FirstGap(cells)) {
        // This copy keeps the cell alive through the erase, so the same object returns at the end
        // and pointers to it still match.
        SlotPtr empty = cells[static_cast<size_t>(gap)];
        cells.erase(cells.begin() + gap);
        cells.push_back(empty ? empty : std::make_shared<Slot>());
    }
}

int Backpack::IndexOf(const SlotPtr& cell) const {
    for (size_t i = 0; i < _cells.size(); ++i)
        if (_cells[i] == cell) return static_cast<int>(i);
    return NoCell;
}

int Backpack::FirstEmpty() const {
    for (size_t i = 0; i < _cells.size(); ++i)
        if (!Occupied(_cells[i])) return static_cast<int>(i);
    return NoCell;
}

} // namespace fp
