// Frostpath: how much of each resource the backpack holds, recomputed as a whole from the cells
// whenever the inventory reports a change (never updated incrementally).
#pragma once

#include "items/Slot.h"

#include <unordered_map>
#include <vector>

namespace fp {

class ResourceCountHandler {
public:
    void UpdateCounters(const std::vector<SlotPtr>& slots);
    // Units of a stackable item over the backpack.
    int GetCount(const Item* item) const;

private:
    std::unordered_map<const Item*, int> _counts;
};

} // namespace fp
