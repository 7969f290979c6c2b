/*
 * Turns inventory cells into records and back. Saving wraps the slots in a Container that goes to
 * GameRecords under a fixed key, and loading reads the Container under the same key and has it
 * create cells from ItemsList. The in-hand number travels apart from them, as a bare JSON value. A
 * failed save is only logged, so callers get no result to test.
 */
#include "items/InventorySaveSystem.h"

#include "engine/core/Log.h"
#include "foundation/GameRecords.h"
#include "items/Container.h"
#include "items/ItemsList.h"

namespace fp {

namespace {

void SaveRecord(std::string_view key, const Container& record) {
    if (!GameRecords::Save(key, record)) Log::Error("Inventory: the record '{}' could not be saved", key);
}

// Cell decides which slot type is built: the hotbar asks for HotbarSlot, the backpack and clothes
// for Slot.
template <class Cell>
std::vector<SlotPtr> LoadRecord(std::string_view key) {
    return GameRecords::Load<Container>(key).CreateCells<Cell>(ItemsList::Instance(), key);
}

} // namespace

void InventorySaveSystem::SaveInventory(const std::vector<SlotPtr>& slots) { SaveRecord(InventorySaveFilename, Container(slots)); }
void InventorySaveSystem::SaveHotbar(const std::vector<SlotPtr>& slots) { SaveRecord(HotbarSaveFilename, Container(slots)); }
void InventorySaveSystem::SaveHeadClothes(const Slot& slot) { SaveRecord(ClothesHeadSaveFilename, Container(slot)); }
void InventorySaveSystem::SaveBodyClothes(const Slot& slot) { SaveRecord(ClothesBodySaveFilename, Container(slot)); }
void InventorySaveSystem::SaveLegsClothes(const Slot& slot) { SaveRecord(ClothesLegsSaveFilename, Container(slot)); }
void InventorySaveSystem::SaveFeetClothes(const Slot& slot) { SaveRecord(ClothesFeetSaveFilename, Container(slot)); }

void InventorySaveSystem::SaveActiveSlotNumber(int number) {
    if (!GameRecords::SaveJson(ActiveSlotNumberFilename, Json(number)))
        Log::Error("Inventory: the record '{}' could not be saved", ActiveSlotNumberFilename);
}

std::vector<SlotPtr> InventorySaveSystem::LoadInventory() { return LoadRecord<Slot>(InventorySaveFilename); }
std::vector<SlotPtr> InventorySaveSystem::LoadHotbar() { return LoadRecord<HotbarSlot>(HotbarSaveFilename); }
std::vector<SlotPtr> InventorySaveSystem::LoadHeadCloth() { return LoadRecord<Slot>(ClothesHeadSaveFilename); }
std::vector<SlotPtr> InventorySaveSystem::LoadBodyCloth() { return LoadRecord<Slot>(ClothesBodySaveFilename); }
std::vector<SlotPtr> InventorySaveSystem::LoadLegsCloth() { return LoadRecord<Slot>(ClothesLegsSaveFilename); }
std::vector<SlotPtr> InventorySaveSystem::LoadFeetCloth() { return LoadRecord<Slot>(ClothesFeetSaveFilename); }

int InventorySaveSystem::LoadActiveSlotNumber() {
    Json json;
    if (!GameRecords::LoadJson(ActiveSlotNumberFilename, json)) return 0;
    // A fractional number such as 2.0 fails this test too, and -1 then means an empty hand rather
    // than the first occupied cell.
    if (!json.is_number_integer()) {
        Log::Warning("Record '{}' holds no whole number; nothing is taken in hand", ActiveSlotNumberFilename);
        return -1;
    }
    return json.get<int>();
}

// With cells axe, empty, rope, torch and the rope in hand, the answer is 1, not 2, because the
// empty cell is not counted.
int InventorySaveSystem::ActiveIndexAmongOccupied(const std::vector<SlotPtr>& hotbar, const SlotPtr& active) {
    int occupied = 0;
    for (const SlotPtr& cell : hotbar) {
        if (!cell || !cell->HasItem()) continue;
        // Compares pointers, so two cells with equal items stay distinct. An active cell that is
        // null or empty never gets here and yields -1.
        if (cell == active) return occupied;
        ++occupied;
    }
    return -1;
}

void InventorySaveSystem::FitInto(std::vector<SlotPtr>& cells, size_t capacity, std::string_view key) {
    if (cells.size() <= capacity) return;
    std::string dropped;
    // The names must be gathered before the resize destroys these entries, and each cell past
    // capacity must hold an item. With 10 cells and capacity 8, cells 8 and 9 are listed.
    for (size_t i = capacity; i < cells.size(); ++i) {
        if (!dropped.empty()) dropped += ", ";
        dropped += cells[i]->GetItem()->Name() + " x" + std::to_string(cells[i]->Quantity());
    }
    Log::Warning("Record '{}' holds {} cells but only {} fit; dropped: {}", key, cells.size(), capacity, dropped);
    cells.resize(capacity);
}

} // namespace fp
