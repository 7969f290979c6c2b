// The saved shape of item stores: one entry per stack, one per unit for items that do not stack,
// damaged records read without garbage, and the in-hand place that survives a reload.
#include "items/Container.h"
#include "items/InventorySaveSystem.h"
#include "items/ItemsList.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runner/Services.h"
#include "foundation/GameRecords.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// Drives inventory cells through a save and a load and compares what comes back. Cells are turned
// into a Container of parallel id, count and condition lists, stored under a record name, and
// rebuilt into cells by looking the ids up in the item list. The fixture therefore needs a live
// ItemsList holding its four items before any test runs. Records go to a temporary folder, which
// is declared first so that it outlives the services and the engine.
class ItemRecords : public ::testing::Test {
protected:
    test::TempFolder folder{"frostpath-item-records-test"};
    ScopedServices services{folder};
    Engine engine{EngineOptions{std::string(FROSTPATH_TEST_DATA) + "/content"}};
    Consumable wood;
    Weapon knife;
    Tool axe;
    Food can;
    ItemsList* list = nullptr;

    void SetUp() override {
        wood.SetName("Wood");
        wood.IsStackable = true;
        knife.SetName("Knife");
        axe.SetName("Axe");
        can.SetName("Can");
        can.IsStackable = true;
        engine.NewEmptyScene("Records");
        list = engine.CreateObject("Items List")->AddComponent<ItemsList>();
        // The order fixes the ids used in the tests below: wood 0, knife 1, axe 2, can 3.
        list->SetItems({&wood, &knife, &axe, &can});
    }

    // Flattens cells into item, quantity and condition so that whole inventories compare in one
    // check. Items compare by address, and the cell pointers must not be null.
    static std::vector<std::tuple<Item*, int, int>> Contents(const std::vector<SlotPtr>& cells) {
        std::vector<std::tuple<Item*, int, int>> out;
        for (const SlotPtr& c : cells) out.emplace_back(c->GetItem(), c->Quantity(), c->Condition());
        return out;
    }
};

TEST_F(ItemRecords, NonStackableStacksWriteOneEntryPerUnitAndComeBackPacked) {
    const std::vector<SlotPtr> backpack = {std::make_shared<Slot>(&wood, 5), std::make_shared<Slot>(),
                                           std::make_shared<Slot>(&knife, 2, 60)};
    const Container record(backpack);
    // The empty cell leaves no entry. Five wood stack into one, while two knives at 60 become two
    // entries of one, each with condition 60.
    EXPECT_EQ(record.IDs(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(record.Counts(), (std::vector<int>{5, 1, 1}));
    EXPECT_EQ(record.Conditions(), (std::vector<int>{100, 60, 60}));
    EXPECT_FALSE(record.IsTrash);

    InventorySaveSystem::SaveInventory(backpack);
    using C = std::tuple<Item*, int, int>;
    // Three cells went in and three come out, but not the same ones: the gap is gone and the pair
    // of knives now fills two cells.
    EXPECT_EQ(Contents(InventorySaveSystem::LoadInventory()),
              (std::vector<C>{{&wood, 5, 100}, {&knife, 1, 60}, {&knife, 1, 60}}));

    // Clothes places are marked as trash and carry no weight or place.
    InventorySaveSystem::SaveBodyClothes(Slot(&can, 1, 40));
    const Container worn = GameRecords::Load<Container>(InventorySaveSystem::ClothesBodySaveFilename);
    EXPECT_TRUE(worn.IsTrash);
    EXPECT_EQ(worn.MaxWeight(), 0);
    EXPECT_EQ(worn.IDs().size(), 1u);
    // An empty place that was saved and a place never saved both load as no cells, so the reader
    // needn't tell them apart.
    InventorySaveSystem::SaveHeadClothes(Slot());
    EXPECT_TRUE(InventorySaveSystem::LoadHeadCloth().empty());
    EXPECT_TRUE(InventorySaveSystem::LoadFeetCloth().empty()) << "a missing key reads as an empty record";
}

TEST_F(ItemRecords, DamagedEntriesAreDroppedWithAWarning) {
    // Entries are read across the three lists. Id 0 with count 4 is kept, ids -1 and 9 are outside
    // the list, and id 2 has count 0. Id 1 is kept with its 250 cut to 100, which raises no
    // warning, and id 3 is kept as it is. The seventh condition has no partner and is ignored.
    Json damaged = Json::parse(R"({"_itemsIds":[0,-1,9,2,1,3],"_itemsCounts":[4,1,1,0,1,2],
                                   "_itemsConditions":[100,100,100,100,250,80,7]})");
    ASSERT_TRUE(GameRecords::SaveJson(InventorySaveSystem::InventorySaveFilename, damaged));
    LogCapture log;
    using C = std::tuple<Item*, int, int>;
    EXPECT_EQ(Contents(InventorySaveSystem::LoadInventory()), (std::vector<C>{{&wood, 4, 100}, {&knife, 1, 100}, {&can, 2, 80}}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 4); // unequal lists, id -1, id 9, count 0

    std::vector<SlotPtr> cells = {std::make_shared<Slot>(&wood, 1), std::make_shared<Slot>(&axe, 1),
                                  std::make_shared<Slot>(&can, 3)};
    // Shortens the vector in place to one cell. The items cut off are named together in a single
    // warning, hence 4 + 1 = 5.
    InventorySaveSystem::FitInto(cells, 1, "InventorySlots");
    EXPECT_EQ(cells.size(), 1u);
    ASSERT_EQ(log.Count(LogLevel::Warning), 5);
    EXPECT_NE(log.Lines().back().second.find("Axe x1, Can x3"), std::string::npos) << log.Lines().back().second;
}

TEST_F(ItemRecords, TheHandIsSavedAsItsPlaceAmongTheOccupiedHotbarCells) {
    const SlotPtr axeCell = std::make_shared<HotbarSlot>(&axe, 1, 100);
    const SlotPtr canCell = std::make_shared<HotbarSlot>(&can, 1, 100);
    const std::vector<SlotPtr> hotbar = {std::make_shared<HotbarSlot>(), axeCell, std::make_shared<HotbarSlot>(), canCell};
    // The can sits in cell 3, but only the axe is occupied before it, so its place is 1. Loading
    // drops the empty cells, and a raw cell number would then point past the two that remain.
    EXPECT_EQ(InventorySaveSystem::ActiveIndexAmongOccupied(hotbar, canCell), 1);
    EXPECT_EQ(InventorySaveSystem::ActiveIndexAmongOccupied(hotbar, axeCell), 0);
    EXPECT_EQ(InventorySaveSystem::ActiveIndexAmongOccupied(hotbar, nullptr), -1);

    InventorySaveSystem::SaveHotbar(hotbar);
    const std::vector<SlotPtr> loaded = InventorySaveSystem::LoadHotbar();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->GetItem(), &axe);
    EXPECT_EQ(loaded[1]->GetItem(), &can);

    // A missing key and a saved empty hand differ: the first reads as 0, the second keeps its -1.
    EXPECT_EQ(InventorySaveSystem::LoadActiveSlotNumber(), 0) << "no key: 0";
    InventorySaveSystem::SaveActiveSlotNumber(-1);
    EXPECT_EQ(InventorySaveSystem::LoadActiveSlotNumber(), -1);
}

} // namespace
} // namespace fp
