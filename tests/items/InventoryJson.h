// A bare inventory object for the window tests: 20 backpack cells, 4 hotbar cells, the trash,
// the four clothes places, 6 container cells, the quantity chooser and the window.
#pragma once

#include "engine/core/TypeInfo.h"

#include <fmt/format.h>

#include <string>

namespace fp::test {

// Numbers the names from 0, so "Cell" and 20 give "Cell 0" to "Cell 19"; a count of 0 gives an
// empty array.
inline Json Cells(const std::string& prefix, int count) {
    Json cells = Json::array();
    for (int i = 0; i < count; ++i) cells.push_back({{"name", fmt::format("{} {}", prefix, i)}});
    return cells;
}

// The holder fields of the components refer to child objects by name, so renaming a child such as
// "Hotbar" means changing its field too.
inline Json InventoryJson() {
    // Builds a place with a single cell, used for the trash and the clothes. The extra braces
    // around the cell make the children an array of one object; with one pair fewer they would be
    // a plain object.
    auto holder = [](const char* name) { return Json{{"name", name}, {"children", {{{"name", "Cell"}}}}}; };
    return {
        {"name", "Inventory"},
        {"components",
         {{{"type", "InventoryManager"},
           {"fields", {{"_maxWeight", 100.0}, {"_maxOverWeight", 100.0}, {"_hotbarSlotHolder", "Hotbar"}, {"_trashSlotHolder", "Trash"},
                       {"_headSlotHolder", "Head"}, {"_bodySlotHolder", "Body"}, {"_legsSlotHolder", "Legs"}, {"_feetSlotHolder", "Feet"},
                       {"_containerSlotsHolder", "Container"}}}},
          {{"type", "InventorySlotView"}, {"fields", {{"_slotHolder", "Slots"}}}},
          {{"type", "InventoryDragHandler"}},
          {{"type", "ContainerItemsManager"}}}},
        {"children",
         {{{"name", "Slots"}, {"children", Cells("Cell", 20)}}, {{"name", "Hotbar"}, {"children", Cells("Hotbar", 4)}}, holder("Trash"),
          holder("Head"), holder("Body"), holder("Legs"), holder("Feet"), {{"name", "Container"}, {"children", Cells("Box", 6)}},
          {{"name", "Chooser"}, {"components", {{{"type", "InventorySliderView"}}}}},
          {{"name", "Window"}, {"components", {{{"type", "InventoryView"}}}}}}},
    };
}

} // namespace fp::test
