// The inventory store: adding, stacking, removing, gaps, the grid layouts, weight and events.
#include "items/InventoryFilter.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "player/Need.h"
#include "player/PlayerManager.h"

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fp {
namespace {

// Builds a small scene with a player and one inventory from JSON, then drives the store through
// its own calls and reads back cells, weight and events. The fixture wires this up: Build makes a
// new scene, lets the starting contents pass and only then calls SetEvents, and a test may build
// again with another cell count. Some tests go through Add, Remove and DeleteItem; others write
// cells directly and then ask for the refresh they need. The weight event and the player singleton
// outlast one scene, so the listener is detached and the singleton cleared.
Json InventoryJson(int cells) {
    Json slots = Json::array();
    // The number of children under Slots decides how many stacks fit: with Build(2) two axes fill
    // the backpack and a third stack is refused.
    for (int i = 0; i < cells; ++i) slots.push_back({{"name", fmt::format("Cell {}", i)}});
    return {
        {"name", "Inventory"},
        {"components",
         {{{"type", "InventoryManager"},
           {"fields", {{"_maxWeight", 30.0}, {"_maxOverWeight", 30.0}}}},
          {{"type", "InventorySlotView"}, {"fields", {{"_slotHolder", "Slots"}}}},
          {{"type", "InventoryFilter"}}}},
        {"children", {{{"name", "Slots"}, {"children", slots}}, {{"name", "Window"}, {"components", {{{"type", "InventoryView"}}}}}}},
    };
}

struct InventoryFixture : ::testing::Test {
    // Declaration order matters here: services takes the folder in its constructor, and members
    // are destroyed in reverse, so the engine goes before the services and the folder goes last.
    test::TempFolder folder{"frostpath-inventory-test"};
    ScopedServices services{folder};
    Engine engine;
    InventoryManager* inventory = nullptr;
    Consumable wood, stone;
    Tool axe;
    Food berries;
    // Each entry is the carried weight as a share of the 30 kg maximum, not kilograms.
    std::vector<float> loads;
    EventToken loadToken;

    // A test may build again with fewer cells; the first inventory is unwired before it goes.
    void Build(int cells = 130) {
        if (inventory) inventory->ClearEvents();
        // Null until the new component is found, so that if the build stops early TearDown skips
        // ClearEvents instead of reaching into the replaced scene.
        inventory = nullptr;
        engine.NewEmptyScene("Inventory");
        PlayerManager::ClearInstance(); // scene singletons stay registered until the scene exit clears them
        engine.CreateObject("Player")->AddComponent<PlayerManager>();
        inventory = engine.InstantiateJson(InventoryJson(cells), "test")->GetComponent<InventoryManager>();
        ASSERT_NE(inventory, nullptr);
        // Twenty frames make a third of a second. The tests count on cell 0 being free afterwards,
        // since their first Add is expected to land there.
        engine.RunFrames(20, 1.0f / 60); // past the delayed starting contents
        inventory->SetEvents();
    }
    void SetUp() override {
        wood.Weight = 1, wood.IsStackable = true, wood.Icon = "wood";
        stone.Weight = 2, stone.IsStackable = true, stone.Icon = "stone";
        berries.Weight = 0.1f, berries.IsStackable = true, berries.Icon = "berries";
        axe.Weight = 1.5f, axe.IsStackable = false, axe.Icon = "axe";
        Build();
        // Attached after the first build, so loads hears nothing of it, though a test's second
        // Build can still add entries. The event is static and the lambda holds this, hence the
        // detach in TearDown.
        loadToken = InventoryManager::OnChangeWeight.Attach([this](float load) { loads.push_back(load); });
    }
    void TearDown() override {
        InventoryManager::OnChangeWeight.Detach(loadToken);
        if (inventory) inventory->ClearEvents();
    }
    int Occupied() const {
        int n = 0;
        // HasItem adds 0 or 1, so gaps are passed over and a stack counts once whatever its
        // quantity.
        for (const SlotPtr& cell : inventory->Items()) n += cell->HasItem();
        return n;
    }
};

// Stone takes cell 0 and both lots of wood share cell 1. The axes go to cells 2 and 3: one Add of
// two axes fills a single cell with quantity 2, but a later Add never joins it.
TEST_F(InventoryFixture, StackablesJoinTheirCellAndNonStackablesTakeANewOne) {
    ASSERT_TRUE(inventory->Add(&stone, 1));
    ASSERT_TRUE(inventory->Add(&wood, 2));
    ASSERT_TRUE(inventory->Add(&wood, 3));
    EXPECT_EQ(inventory->Items()[1]->Quantity(), 5);
    ASSERT_TRUE(inventory->Add(&axe, 2));
    EXPECT_EQ(inventory->Items()[2]->GetItem(), &axe);
    EXPECT_EQ(inventory->Items()[2]->Quantity(), 2);
    ASSERT_TRUE(inventory->Add(&axe, 1));
    EXPECT_EQ(Occupied(), 4);
    // One stone at 2, five wood at 1 and three axes at 1.5 make 11.5 kg.
    EXPECT_FLOAT_EQ(inventory->Weight().CurrentWeight(), 2 + 5 + 4.5f);
    ASSERT_FALSE(loads.empty());
    EXPECT_FLOAT_EQ(loads.back(), 11.5f / 30);
}

// Keeps the analytics errors the inventory reports.
struct ErrorJournal : IAnalyticsService {
    // The list belongs to the test, so its entries can still be read after the services are reset.
    std::vector<std::pair<AnalyticsSeverity, std::string>>* errors;
    explicit ErrorJournal(std::vector<std::pair<AnalyticsSeverity, std::string>>& out) : errors(&out) {}
    void DesignEvent(std::string_view, float) override {}
    // The message arrives as a view, so it is copied into a string of its own to outlast the call.
    void ErrorEvent(AnalyticsSeverity s, std::string_view m) override { errors->emplace_back(s, std::string(m)); }
    void ResourceEvent(std::string_view, std::string_view, float, std::string_view, std::string_view) override {}
    void CustomEvent(std::string_view, const nlohmann::json&) override {}
};

TEST_F(InventoryFixture, RemoveLooksOnlyAtTheFirstCellHoldingTheItem) {
    inventory->Add(&axe, 1);
    inventory->Add(&axe, 5);
    std::vector<std::pair<AnalyticsSeverity, std::string>> errors;
    OutsideServices::SetAnalytics(std::make_unique<ErrorJournal>(errors));
    LogCapture log;
    // The first axe cell holds 1 and the second 5. Asking for 2 fails although 6 are carried,
    // because the amount is not gathered across cells.
    EXPECT_FALSE(inventory->Remove(&axe, 2, false));
    // Reset comes before the checks: a failed ASSERT leaves the test at once and would otherwise
    // leave the journal installed with a pointer to a dead list.
    OutsideServices::Reset();
    EXPECT_TRUE(log.Contains("из инвентаря объект в количестве", LogLevel::Warning));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, AnalyticsSeverity::Warning);
    EXPECT_EQ(inventory->GetItemCount(&axe), 6);
    EXPECT_TRUE(inventory->Remove(&axe, 1, true));
    EXPECT_FALSE(inventory->Items()[0]->HasItem()); // a gap until the next gap closing
    EXPECT_TRUE(inventory->ViewedItems()[0]->HasItem()); // the window shows none
    EXPECT_EQ(inventory->GetItemCount(&axe), 5);
}

// Counts below 1 are refused: no units appear, none go, nothing is announced as taken.
TEST_F(InventoryFixture, RemovingOrDeletingFewerThanOneUnitChangesNothing) {
    ASSERT_TRUE(inventory->Add(&wood, 4));
    const SlotPtr cell = inventory->Items()[0];
    for (int count : {0, -3}) {
        SCOPED_TRACE(count);
        LogCapture log;
        EXPECT_FALSE(inventory->Remove(&wood, count, true));
        inventory->DeleteItem(cell, count);
        EXPECT_EQ(inventory->GetItemCount(&wood), 4);
        EXPECT_FLOAT_EQ(inventory->Weight().CurrentWeight(), 4);
        // The refused Remove and the refused DeleteItem leave two warnings between them; the
        // capture is new for each count, so they do not add up over the loop.
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    }
}

TEST_F(InventoryFixture, DuplicatedStacksMergeIntoTheEarlierCell) {
    inventory->Add(&wood, 2);
    inventory->Add(&stone, 1);
    // Two cells of one stackable item, as a drag may leave them.
    inventory->BackpackCells()[2] = std::make_shared<Slot>(&wood, 4);
    // The cell above was written directly, so the merge happens only with this Add of an unrelated
    // item. The wood becomes 2 + 4 = 6 in cell 0, and the berries do not take the emptied cell 2.
    inventory->Add(&berries, 1);
    EXPECT_EQ(inventory->Items()[0]->Quantity(), 6);
    EXPECT_FALSE(inventory->Items()[2]->HasItem());
    EXPECT_EQ(inventory->GetItemCount(&wood), 6);
}

TEST_F(InventoryFixture, DeletingAStackClosesTheGapAndKeepsTheLastPlaceEmpty) {
    // Five cells for five kinds leave no spare place, so the free cell after the deletion can only
    // come from the stacks moving up.
    Build(5);
    Consumable kinds[5];
    for (auto& k : kinds) k.Icon = "x", k.Weight = 1, k.IsStackable = true;
    for (auto& k : kinds) inventory->Add(&k, 1);
    // Kinds 2, 3 and 4 move to cells 1, 2 and 3. The list keeps its five entries, with an empty
    // one last.
    inventory->DeleteItem(inventory->Items()[1], 1);
    ASSERT_EQ(inventory->Items().size(), 5u);
    EXPECT_EQ(inventory->Items()[1]->GetItem(), &kinds[2]);
    EXPECT_EQ(inventory->Items()[3]->GetItem(), &kinds[4]);
    EXPECT_FALSE(inventory->Items()[4]->HasItem());
    EXPECT_FLOAT_EQ(inventory->Weight().CurrentWeight(), 4);
}

TEST_F(InventoryFixture, AFullBackpackStoresNothingAndSaysSo) {
    Build(2);
    ASSERT_TRUE(inventory->Add(&axe, 1));
    ASSERT_TRUE(inventory->Add(&axe, 1));
    int counters = 0;
    inventory->OnChangeCounters.Attach([&](const std::vector<SlotPtr>&) { ++counters; });
    // Drops the loads recorded while the axes went in, so anything found later comes from the
    // refused Add.
    loads.clear();
    EXPECT_FALSE(inventory->Add(&wood, 3));
    EXPECT_EQ(inventory->GetItemCount(&wood), 0);
    EXPECT_EQ(counters, 0);
    EXPECT_TRUE(loads.empty());
    EXPECT_FLOAT_EQ(inventory->Weight().CurrentWeight(), 3);
}

TEST_F(InventoryFixture, TheWeightLimitIsInclusiveAndIgnoresBonuses) {
    Consumable brick;
    brick.Weight = 1;
    brick.IsStackable = true;
    inventory->Weight().OnRVWeightBonus(50);
    inventory->BackpackCells()[0] = std::make_shared<Slot>(&stone, 14); // 28 kg
    // The cell was replaced without Add, so the weight has to be recounted before the limit is
    // asked about.
    inventory->UpdateWeight();
    // 28 + 2 is exactly 30 and fits, while 28 + 3 is 31 and does not, even with the bonus of 50
    // set above.
    EXPECT_TRUE(inventory->HasFreeWeightToAdd(&brick, 2));
    EXPECT_FALSE(inventory->HasFreeWeightToAdd(&brick, 3));
}

TEST_F(InventoryFixture, TheGridLayoutFollowsTheLastOccupiedCell) {
    struct Case { int lastCell, layout; };
    // The cases sit on both sides of each step: layout 0 at 35, 1 from 36 to 49, 2 from 50 to 88,
    // and 3 from 89.
    for (const Case c : {Case{35, 0}, Case{36, 1}, Case{40, 1}, Case{49, 1}, Case{50, 2}, Case{88, 2}, Case{89, 3}, Case{130, 3}}) {
        auto& cells = inventory->BackpackCells();
        // Clears the stone of the previous case, which could otherwise still be the last occupied
        // cell. Every place gets its own Slot object, so none is shared.
        for (SlotPtr& cell : cells) cell = std::make_shared<Slot>();
        // Cases count cells from one and the vector from zero, so case 36 fills index 35.
        cells[static_cast<size_t>(c.lastCell - 1)] = std::make_shared<Slot>(&stone, 1); // a gap counts
        inventory->RefreshInventoryView();
        EXPECT_EQ(inventory->CellsSizeNumber(), c.layout) << c.lastCell;
    }
}

// A tab is not one category: Tools also takes ammunition and Food takes aid, while All leaves out
// notes and Other leaves out quest items.
TEST_F(InventoryFixture, FilterTabsShowTheirCategories) {
    using C = ItemFilterType;
    using T = FilterButtonType;
    struct Case { T tab; C category; bool shown; };
    for (const Case c : {Case{T::All, C::Money, true}, Case{T::All, C::Note, false}, Case{T::Tools, C::Ammunition, true},
                         Case{T::Food, C::Aid, true}, Case{T::Clothes, C::ClothesMaterials, true},
                         Case{T::Other, C::QuestItems, false}, Case{T::Notes, C::Note, true}})
        EXPECT_EQ(InventoryFilter::Shows(c.tab, c.category), c.shown) << static_cast<int>(c.tab);
}

TEST_F(InventoryFixture, OverweightWarnsAtMostEveryTenSecondsWhileTheWindowIsClosed) {
    // Eleven seconds pass first so that the ten-second gap cannot swallow the first warning.
    engine.RunFrames(60 * 11, 1.0f / 60);
    LogCapture log;
    auto thoughts = [&] {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        for (const auto& [level, line] : log.Lines()) n += line.rfind("Thought:", 0) == 0;
        return n;
    };
    inventory->Add(&stone, 16); // 32 kg of 30
    // Still overweight, now at 34 kg, but no time has passed since the last warning, so the count
    // stays at one.
    inventory->Add(&stone, 1);
    EXPECT_EQ(thoughts(), 1);
    engine.RunFrames(60 * 11, 1.0f / 60);
    inventory->Add(&stone, 1);
    EXPECT_EQ(thoughts(), 2);
}

TEST_F(InventoryFixture, OpeningTheWindowIsHeardByTheStore) {
    InventoryView* view = inventory->View();
    ASSERT_NE(view, nullptr);
    view->OpenInventoryButtonPressed();
    EXPECT_TRUE(inventory->IsOpen());
    // The state travels both ways: the view's button opened the store, and the store's pause
    // closes the view.
    inventory->Pause(); // a game pause closes the window
    EXPECT_FALSE(inventory->IsOpen());
    EXPECT_FALSE(view->IsOpen());
}

// Designer values no code can use are mended at load with a warning: a need whose minimum is
// above its maximum, a cloth of no body place (which is then never worn).
TEST_F(InventoryFixture, ImpossibleDesignerValuesAreReportedAtLoadAndHarmNothing) {
    const std::filesystem::path root = folder.Path() / "content";
    std::filesystem::create_directories(root / "assets");
    // The temporary stream is closed at the end of this statement, so the asset is fully written
    // before Content reads the folder.
    std::ofstream(root / "assets" / "odd.json") << R"({"assets": [
        {"type": "Need", "name": "Upside", "fields": {"_minValue": 1, "_maxValue": 0, "_baseValue": 0.5}},
        {"type": "Cloth", "name": "Cape", "fields": {"Type": 7, "Weight": 1}}]})";
    Content content(root);
    LogCapture log;
    content.LoadAssets();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    Need& need = *content.Find<Need>("Upside");
    EXPECT_LE(need.MinValue(), need.MaxValue());
    need.Init();
    // A drop far larger than the range has to stop at the minimum, which shows that the mended
    // limits are usable for clamping.
    need.Change(-5);
    EXPECT_FLOAT_EQ(need.CurrentValue(), need.MinValue());

    std::vector<SlotPtr> worn;
    auto wear = InventoryManager::OnWearCloth.Attach([&](const SlotPtr& place) { worn.push_back(place); });
    ASSERT_TRUE(inventory->Add(content.Find<Cloth>("Cape"), 1));
    inventory->WearClothItem(inventory->Items()[0], false);
    // The event is static and the listener refers to the local list, so it is detached before that
    // list goes out of scope.
    InventoryManager::OnWearCloth.Detach(wear);
    EXPECT_TRUE(worn.empty());
}

} // namespace
} // namespace fp
