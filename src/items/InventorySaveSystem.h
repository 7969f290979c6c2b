// Frostpath: the inventory's own records under their fixed keys. It keeps no state: the
// inventory hands it cells to write and takes back unlinked cells, which it links again by item
// and condition.
#pragma once

#include "items/Slot.h"

#include <string_view>
#include <vector>

namespace fp {

class InventorySaveSystem {
public:
    static constexpr std::string_view InventorySaveFilename = "InventorySlots";
    static constexpr std::string_view ClothesHeadSaveFilename = "ClothesHeadSlots";
    static constexpr std::string_view ClothesBodySaveFilename = "ClothesBodySlots";
    static constexpr std::string_view ClothesLegsSaveFilename = "ClothesLegsSlots";
    static constexpr std::string_view ClothesFeetSaveFilename = "ClothesFeetSlots";
    static constexpr std::string_view HotbarSaveFilename = "HotbarSlots";
    static constexpr std::string_view ActiveSlotNumberFilename = "ActiveSlotNumber";

    static void SaveInventory(const std::vector<SlotPtr>& inventorySlots);
    static void SaveHotbar(const std::vector<SlotPtr>& hotbarSlots);
    static void SaveHeadClothes(const Slot& slot);
    static void SaveBodyClothes(const Slot& slot);
    static void SaveLegsClothes(const Slot& slot);
    static void SaveFeetClothes(const Slot& slot);
    static void SaveActiveSlotNumber(int number);

    // Missing keys read as empty records; the cells have no links yet.
    static std::vector<SlotPtr> LoadInventory();
    static std::vector<SlotPtr> LoadHotbar();
    static std::vector<SlotPtr> LoadHeadCloth();
    static std::vector<SlotPtr> LoadBodyCloth();
    static std::vector<SlotPtr> LoadLegsCloth();
    static std::vector<SlotPtr> LoadFeetCloth();
    // The number as stored; 0 when the key is missing.
    static int LoadActiveSlotNumber();

    // "HotbarSlots" keeps the occupied cells in order and no positions, so the in-hand item is
    // saved as its place among the occupied cells (-1: nothing in hand); it then names the same
    // cell after a reload.
    static int ActiveIndexAmongOccupied(const std::vector<SlotPtr>& hotbar, const SlotPtr& activeHotbarCell);
    // Keeps the first `capacity` cells; the rest are dropped with a warning naming their items.
    static void FitInto(std::vector<SlotPtr>& cells, size_t capacity, std::string_view key);
};

} // namespace fp
