// World item stores: the trash bag that thrown stacks end in, every kind of container through
// its per-scene records, the panel's weight bar, the daily random chest, and a container's extra
// coins for an advert.
#include "economy/AdsSystem.h"
#include "items/ContainerItemsManager.h"
#include "items/ContainerItemsView.h"
#include "items/ContextMenuView.h"
#include "items/Container.h"
#include "items/InventoryDragHandler.h"
#include "items/InventoryManager.h"
#include "items/InventorySaveSystem.h"
#include "items/InventorySliderView.h"
#include "items/InventoryTrashHolder.h"
#include "items/InventoryView.h"
#include "items/ItemsContainer.h"
#include "items/ItemsList.h"
#include "items/RandomChestHandler.h"
#include "player/PlayerManager.h"
#include "screens/WeightView.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runner/Services.h"
#include "engine/services/LocalServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameRecords.h"
#include "foundation/LocalizationIDs.h"
#include "foundation/SaveParticipant.h"
#include "foundation/TimeSystem.h"
#include "support/TempFolder.h"
#include "InventoryJson.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace fp {
namespace {

// Drives the item stores of a running engine through their windows and checks what ends up in the
// cells, on the panel and in the saved records. A scene entry builds the player and inventory,
// containers are spawned from JSON, stacks are moved through the open window, and the results are
// mostly read once the window has closed. Records go to a temporary folder that outlives a scene
// entry, so entering twice in one test acts as a save and a reload. A spawned container needs at
// least one frame before its contents count, and pointers taken from an earlier entry must be
// fetched again after a new one.
constexpr float Frame = 1.0f / 60;

struct StoresFixture : ::testing::Test {
    // Declaration order matters here: the folder is made before the services that write into it,
    // and the engine last. Destruction runs the other way, so the engine is gone before its
    // services and the folder goes after both.
    test::TempFolder folder{"frostpath-world-containers-test"};
    ScopedServices services{folder};
    Engine engine;
    // The game's own items, as the scenes' chests name them.
    Item* wood = nullptr;
    Item* berries = nullptr;
    Item* knife = nullptr;
    ItemsList* list = nullptr;
    PlayerManager* player = nullptr;
    InventoryManager* inventory = nullptr;
    // Adds to the bare inventory before it is made.
    std::function<void(Json&)> extend;

    // A missing name is reported as a non-fatal failure and gives null, so the test runs on and
    // may fail again wherever the null item is used.
    Item* Named(const std::string& name) const {
        for (Item* i : list->Items())
            if (i && i->Name() == name) return i;
        ADD_FAILURE() << "no item " << name;
        return nullptr;
    }

    // A scene entry: the items list, the player facing +Z at the origin, and the inventory with
    // its trash and built-box holders.
    void EnterScene(const std::string& scene = "SCENE_02") {
        // The player and the items list are single instances. Tests enter a scene more than once,
        // so both are cleared before the new scene makes its own.
        PlayerManager::ClearInstance();
        ItemsList::ClearInstance();
        engine.NewEmptyScene(scene);
        list = engine.Instantiate("ItemsList")->GetComponent<ItemsList>();
        wood = Named("Wood"), berries = Named("Berries"), knife = Named("Knife"); // 1, 0.05 and 0.3 kg
        player = engine.CreateObject("Player")->AddComponent<PlayerManager>();
        Json json = test::InventoryJson();
        json["components"].push_back({{"type", "InventoryTrashHolder"}, {"fields", {{"_containerTemplate", "TrashBag"}}}});
        json["components"].push_back({{"type", "InventoryCraftContainersHolder"},
                                      {"fields", {{"_smallContainerTemplate", "SmallBox"}, {"_largeContainerTemplate", "LargeBox"}}}});
        // The hook runs after the holders are added and before the object is made, so a test must
        // set it before calling EnterScene; setting it later has no effect on this inventory.
        if (extend) extend(json);
        inventory = engine.InstantiateJson(json, "test")->GetComponent<InventoryManager>();
        // 150 frames of 1/60 s are 2.5 s of game time.
        engine.RunFrames(150, Frame); // past the starting contents and the thought gate
        inventory->SetEvents();
    }
    // Half a frame is added before the cut to a whole number, so a quotient that lands just under
    // a whole frame is not lost: 2.2 s gives about 132 + 0.5, which is cut to 132 frames.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s / Frame + 0.5f), Frame); }
    // The container is handed to the view before the window opens. Without an argument none is set
    // here.
    void OpenWindow(ItemsContainer* container = nullptr) {
        if (container) inventory->View()->SetContainer(container);
        inventory->View()->OpenInventoryButtonPressed();
    }
    void CloseWindow() { inventory->View()->CloseInventoryButtonPressed(); }
    // Whatever the cell held is replaced, not merged, and the index is not checked. The returned
    // pointer is the cell's own slot, so it can be passed straight to the inventory calls that
    // expect a slot taken from the backpack.
    SlotPtr Put(int i, Item* item, int count, int condition = 100) {
        return inventory->BackpackCells()[static_cast<size_t>(i)] = std::make_shared<Slot>(item, count, condition);
    }
    ItemsContainer* Chest(const std::string& name, const char* kind, std::vector<Slot> starting = {}, bool active = true) {
        Json fields = {{"_type", kind}, {"_containerName", name}, {"_predefinedSlots", Json::array()}};
        // Items go into the JSON by name, as a scene file would give them, so every starting slot
        // must hold a real item.
        for (const Slot& s : starting)
            fields["_predefinedSlots"].push_back({{"_item", s.GetItem()->Name()}, {"_quantity", s.Quantity()}, {"_condition", s.Condition()}});
        GameObject* g = engine.InstantiateJson({{"name", name}, {"active", active}, {"components", {{{"type", "ItemsContainer"}, {"fields", fields}}}}},
                                               "test");
        return g->GetComponent<ItemsContainer>();
    }
    std::vector<ItemsContainer*> Dropped(ContainerType kind) const {
        std::vector<ItemsContainer*> found;
        for (ItemsContainer* c : engine.FindAll<ItemsContainer>(true))
            if (c->Kind() == kind) found.push_back(c);
        return found;
    }
    static std::vector<std::string> Held(const ItemsContainer* c) { return c->Contents(); }
    // Picks the save or load step through a member pointer and runs it for each participant with
    // this key. A step left empty is skipped, and a key nobody registered does nothing at all, so
    // a mistyped key shows up only in the checks that follow.
    static void RunSaveStep(const std::string& key, std::function<void()> SaveSteps::*step) {
        for (const SaveParticipant* p : SaveParticipant::All())
            if (p->Steps().key == key && p->Steps().*step) (p->Steps().*step)();
    }
};

TEST_F(StoresFixture, ThrownStacksLandInABagAheadOfThePlayerThatGoesWhenEmptied) {
    EnterScene();
    OpenWindow();
    inventory->DeleteToTrash(Put(0, wood, 3), 3, false);
    inventory->DeleteToTrash(Put(1, knife, 2, 60), 2, false);
    // The second wood stack is thrown after the knives to show that it joins the first one: 3 + 2
    // gives a single cell of 5, still ahead of the knives.
    inventory->DeleteToTrash(Put(2, wood, 2), 2, false);
    EXPECT_EQ(inventory->GetItemCount(wood), 0);
    CloseWindow();

    std::vector<ItemsContainer*> bags = Dropped(ContainerType::Trash);
    ASSERT_EQ(bags.size(), 1u);
    ItemsContainer* bag = bags[0];
    EXPECT_EQ(Held(bag), (std::vector<std::string>{"Wood x5", "Knife x1", "Knife x1"})) << "a knife a cell, each kept at 60";
    EXPECT_EQ(bag->ContainerSlots()[1]->Condition(), 60);
    // Five wood at 1 kg and two knives at 0.3 kg make 5 + 0.6 = 5.6 kg.
    EXPECT_NEAR(bag->MaxWeight(), 5.6f, 1e-4) << "a bag takes back no more than came out of it";
    // The player stands at the origin facing +Z, so this is two metres ahead and half a metre up.
    const Vector3 at = bag->GetTransform().Position();
    EXPECT_NEAR(at.x, 0, 1e-4);
    EXPECT_NEAR(at.y, 0.5f, 1e-4);
    EXPECT_NEAR(at.z, 2.0f, 1e-4);
    EXPECT_FALSE(bag->GetComponent<Rigidbody>()->IsKinematic()) << "a dropped bag falls";

    // Thrown again before the bag was registered: it reaches that bag, not a lost list.
    OpenWindow();
    inventory->DeleteToTrash(Put(0, berries, 4), 4, false);
    CloseWindow();
    EXPECT_EQ(Dropped(ContainerType::Trash).size(), 1u);
    EXPECT_EQ(Held(bag).back(), "Berries x4");
    // Four berries at 0.05 kg add 0.2 kg to the 5.6, so the limit grows with what is thrown in
    // later.
    EXPECT_NEAR(bag->MaxWeight(), 5.8f, 1e-4);
    Seconds(0.5f);

    OpenWindow(bag);
    inventory->TakeAllFromContainer();
    CloseWindow();
    // The emptied bag is looked for one frame after the window closes, which gives its removal
    // time to take effect.
    engine.Step(Frame);
    EXPECT_TRUE(Dropped(ContainerType::Trash).empty()) << "an emptied bag leaves the world";
    EXPECT_EQ(inventory->GetItemCount(wood), 5);
    EXPECT_EQ(inventory->GetItemCount(knife), 2);
}

TEST_F(StoresFixture, EveryKindOfContainerComesBackFromTheScenesRecords) {
    EnterScene();
    // B is made before A here and after A at the second entry. If records followed the order of
    // creation, A's empty record would go to B and the checks after the load would fail.
    ItemsContainer* b = Chest("Crate_B", "Predefined", {Slot(wood, 2)});
    ItemsContainer* a = Chest("Crate_A", "Predefined", {Slot(knife, 2, 80), Slot(wood, 3)});
    Chest("Crate_C", "Predefined", {Slot(wood, 1)}, false);
    ItemsContainer* tutorial = Chest("Crate_Tutorial", "Tutorial", {Slot(berries, 5)});
    Chest("Crate_Shop", "Shop");
    engine.Step(Frame);
    EXPECT_EQ(Held(a), (std::vector<std::string>{"Knife x1", "Knife x1", "Wood x3"}));
    EXPECT_FLOAT_EQ(a->MaxWeight(), 5);
    // Two knives at 0.3 kg and three wood at 1 kg: 0.6 + 3 = 3.6 kg of the 5 allowed.
    EXPECT_NEAR(a->CurrentWeight(), 3.6f, 1e-4);

    // The player changes them: takes from A, leaves a bag, builds two boxes and fills one.
    OpenWindow(a);
    inventory->TakeAllFromContainer();
    CloseWindow();
    OpenWindow(tutorial);
    inventory->TakeAllFromContainer();
    CloseWindow();
    OpenWindow();
    inventory->DeleteToTrash(Put(5, wood, 2), 2, false);
    CloseWindow();
    GameObject* small = engine.Instantiate("SmallBox");
    small->GetTransform().SetPosition(Vector3(4, 0, 1));
    // The small box gets its contents through CreateContainer while the large one is only
    // instantiated, so the save covers both a filled box and an empty one.
    small->GetComponent<ItemsContainer>()->CreateContainer({Slot(berries, 7)});
    GameObject* large = engine.Instantiate("LargeBox");
    large->GetTransform().SetPosition(Vector3(-4, 0, 1));
    engine.Step(Frame);
    ItemsContainer* bag = Dropped(ContainerType::Trash).at(0);
    // The bag is turned so that the reload can show its rotation is kept; an unturned bag would
    // pass even if the angle were dropped.
    bag->GetTransform().SetEulerAngles(Vector3(0, 30, 0));
    // Copied as a value before the scene is left, because the bag pointer is later replaced by the
    // rebuilt bag.
    const Vector3 bagAt = bag->GetTransform().Position();
    RunSaveStep("Container", &SaveSteps::save);
    EXPECT_EQ(LoadSceneListCount("SCENE_02Container", 100, "containers"), 5) << "A, B, the two boxes and the bag; no shop, tutorial or hidden chest";
    // Record numbers start at zero, so 0004 is the fifth and last of the five, and the bag comes
    // after the chests and boxes.
    EXPECT_TRUE(GameRecords::Load<Container>("SCENE_02Container0004").IsTrash);

    // The next entry: the chests refill by their place in the list, the bag and boxes are built again.
    EnterScene();
    // A is given starting wood again on purpose. It must still end up empty, which shows that an
    // empty record overrides the starting contents instead of being taken for no record.
    a = Chest("Crate_A", "Predefined", {Slot(wood, 3)});
    b = Chest("Crate_B", "Predefined", {Slot(wood, 2)});
    tutorial = Chest("Crate_Tutorial", "Tutorial", {Slot(berries, 5)});
    // The load sits between two frames: the first lets the new chests start, the second lets what
    // the load restored settle before it is read.
    engine.Step(Frame);
    RunSaveStep("Container", &SaveSteps::load);
    engine.Step(Frame);
    EXPECT_TRUE(Held(a).empty());
    EXPECT_EQ(Held(b), (std::vector<std::string>{"Wood x2"}));
    EXPECT_EQ(Held(tutorial), (std::vector<std::string>{"Berries x5"})) << "a tutorial chest starts full at every entry";
    ASSERT_EQ(Dropped(ContainerType::Trash).size(), 1u);
    bag = Dropped(ContainerType::Trash)[0];
    EXPECT_EQ(Held(bag), (std::vector<std::string>{"Wood x2"}));
    EXPECT_NEAR(glm::distance(bag->GetTransform().Position(), bagAt), 0, 1e-3);
    EXPECT_NEAR(bag->GetTransform().EulerAngles().y, 30, 1e-2);
    EXPECT_TRUE(bag->GetComponent<Rigidbody>()->IsKinematic()) << "a saved bag stays where it was";
    ASSERT_EQ(Dropped(ContainerType::Crafted_Small).size(), 1u);
    EXPECT_EQ(Held(Dropped(ContainerType::Crafted_Small)[0]), (std::vector<std::string>{"Berries x7"}));
    EXPECT_FLOAT_EQ(Dropped(ContainerType::Crafted_Small)[0]->MaxWeight(), 5);
    ASSERT_EQ(Dropped(ContainerType::Crafted_Large).size(), 1u);
    EXPECT_FLOAT_EQ(Dropped(ContainerType::Crafted_Large)[0]->MaxWeight(), 10);
    EXPECT_NEAR(Dropped(ContainerType::Crafted_Large)[0]->GetTransform().Position().x, -4, 1e-4);
}

TEST_F(StoresFixture, MoveSendsTheWholeStackAcrossOrLeavesItWithTheReason) {
    EnterScene();
    Seconds(2); // past the thought gate
    ItemsContainer* chest = Chest("Crate_Hunter", "Predefined");
    ItemsContainer* shop = Chest("Crate_Shop", "Shop");
    engine.Step(Frame);
    const std::string noRoom = Localize(LocalizationIDs::Thought_NotEnoughSpaceInContainer);
    const std::string giveOnly = Localize(LocalizationIDs::Thought_CantPlaceInShopContainer);
    struct Case {
        const char* what;
        ItemsContainer* into;
        int knivesInside; // light stacks that take container cells
        int wood;         // the backpack stack moved
        bool moves;
        // Null means the player must stay silent; otherwise it points to one of the two texts
        // above, which live as long as the loop.
        const std::string* thought;
    };
    // The chest takes 5 kg. Three wood weigh 3 kg and fit; six weigh 6 kg and do not. Six knives
    // weigh only 1.8 kg, and one wood more would make 2.8 kg, so that case can be refused only for
    // lack of a free cell.
    for (const Case& c : {Case{"fits", chest, 0, 3, true, nullptr}, Case{"too heavy", chest, 0, 6, false, &noRoom},
                          Case{"every cell taken", chest, 6, 1, false, &noRoom}, Case{"give-only", shop, 0, 1, false, &giveOnly}}) {
        std::vector<SlotPtr> inside;
        for (int i = 0; i < c.knivesInside; ++i) inside.push_back(std::make_shared<ContainerSlot>(knife, 1, 100));
        // Replaces the whole contents, so the wood moved in by the first case does not count
        // against the next.
        c.into->SetSlots(inside);
        // Fresh empty cells remove the stack a refused case left behind; otherwise the wood count
        // below would mix two cases.
        for (SlotPtr& cell : inventory->BackpackCells()) cell = std::make_shared<Slot>();
        OpenWindow(c.into);
        player->Thought(""); // forget the last one
        inventory->ReplaceSlot(Put(0, wood, c.wood));
        // A refused stack must stay whole: six wood against a 5 kg limit leave all six in the
        // backpack, not the one that would not fit.
        EXPECT_EQ(inventory->GetItemCount(wood), c.moves ? 0 : c.wood) << c.what;
        EXPECT_EQ(player->LastThought(), c.thought ? *c.thought : "") << c.what;
        CloseWindow();
        EXPECT_EQ(c.into->Contents().size(), static_cast<size_t>(c.knivesInside + (c.moves ? 1 : 0))) << c.what;
    }

    // Back out of the chest, keeping the stack's condition.
    chest->SetSlots({std::make_shared<ContainerSlot>(knife, 1, 60)});
    OpenWindow(chest);
    // The same call works in both directions; given a container cell, it moves the stack to the
    // backpack.
    inventory->ReplaceSlot(inventory->ContainerItems()[0]);
    CloseWindow();
    EXPECT_TRUE(chest->ContainerSlots().empty());
    ASSERT_EQ(inventory->GetItemCount(knife), 1);
    // The wood refused by the give-only case still lies in the first backpack cell, so the knife
    // is the second item.
    EXPECT_EQ(inventory->Items()[1]->Condition(), 60);
}

// A container may hold more stacks than the panel has cells (the shop's box with every kit and
// offer, a trash bag thrown into again and again): the window grows a cell for each, so closing
// it hands every stack back and the free weight counts them all.
TEST_F(StoresFixture, AContainerFullerThanThePanelKeepsEveryStackThroughTheWindowAndASave) {
    EnterScene();
    Seconds(2); // past the thought gate
    std::vector<Slot> knives; // a knife a cell, told apart by condition
    // Conditions run from 50 to 63, which makes the position of each knife checkable later.
    for (int i = 0; i < 14; ++i) knives.emplace_back(knife, 1, 50 + i);
    ItemsContainer* shop = Chest("Crate_Shop", "Shop");
    ItemsContainer* chest = Chest("Crate_Big", "Predefined", knives);
    Seconds(1.5f); // the starting fill
    std::vector<SlotPtr> delivered;
    for (const Slot& k : knives) delivered.push_back(std::make_shared<ContainerSlot>(k));
    // The shop's box is filled directly with container slots after the starting fill, whereas the
    // chest gets the same knives as its starting contents.
    shop->SetSlots(delivered);
    const GameObject* panel = engine.FindByPath("Inventory/Container");
    // Only active children are counted, so cells that exist but are hidden do not pass for shown
    // ones.
    auto shownCells = [&] {
        size_t shown = 0;
        for (const Transform* cell : panel->GetTransform().Children()) shown += cell->GetGameObject().ActiveSelf() ? 1 : 0;
        return shown;
    };
    for (ItemsContainer* box : {shop, chest}) {
        // Copied before the window opens, so that it can be compared with what closing hands back.
        const std::vector<std::string> held = Held(box);
        ASSERT_EQ(held.size(), 14u);
        OpenWindow(box);
        EXPECT_EQ(shownCells(), 14u) << box->Name();
        if (box == chest) {
            // Fourteen knives weigh 4.2 kg and leave 0.8 kg. Counting only the panel's own six
            // cells would give 1.8 kg and leave 3.2.
            EXPECT_NEAR(inventory->Containers()->GetFreeSpace(), 5 - 14 * 0.3f, 1e-4) << "every knife weighs";
        }
        CloseWindow();
        EXPECT_EQ(Held(box), held) << box->Name() << ": nothing dropped on close";
    }
    EXPECT_EQ(shownCells(), 6u) << "closed, the panel is back to its own cells";

    // One knife out, then a save and the next entry.
    OpenWindow(chest);
    // Index 13 is the last knife, the one at condition 63, so the thirteen left run from 50 to 62.
    inventory->ReplaceSlot(inventory->ContainerItems()[13]);
    CloseWindow();
    ASSERT_EQ(inventory->GetItemCount(knife), 1);
    std::vector<std::string> left = Held(chest);
    ASSERT_EQ(left.size(), 13u);
    OpenWindow(chest);
    EXPECT_EQ(shownCells(), 13u);
    EXPECT_NEAR(inventory->Containers()->GetFreeSpace(), 5 - 13 * 0.3f, 1e-4);
    CloseWindow();
    RunSaveStep("Container", &SaveSteps::save);

    EnterScene();
    // Made without starting contents, so whatever it holds after the load can have come only from
    // the record.
    chest = Chest("Crate_Big", "Predefined");
    engine.Step(Frame);
    RunSaveStep("Container", &SaveSteps::load);
    engine.Step(Frame);
    EXPECT_EQ(Held(chest), left);
    ASSERT_EQ(chest->ContainerSlots().size(), 13u);
    // The contents text reads the same for every single knife, so equal lists do not prove the
    // conditions survived. The last of the thirteen must be at 50 + 12 = 62.
    EXPECT_EQ(chest->ContainerSlots()[12]->Condition(), 62) << "each knife kept its own condition";
    EXPECT_NEAR(chest->CurrentWeight(), 13 * 0.3f, 1e-4);
}

// The container cells shrink to fit the panel's grid area as the container fills.
TEST(ContainerPanelGrid, CellsShrinkSoThatEveryCellFitsThePanel) {
    // At the designed 90, three columns take 3 * 90 + 2 * 10 = 290 and four rows take 4 * 90 + 3 *
    // 6 = 378, so twelve cells are the most that fit without shrinking.
    const Vector2 area{290, 380}, spacing{10, 6}, designed{90, 90};
    struct Case { int cells; float side; };
    // Fourteen cells need five rows of three: 5 * 71 + 4 * 6 = 379 fits in 380, while 72 would
    // need 384. Forty fit as eight rows of five: 8 * 42 + 7 * 6 = 378, while 43 would need 386. An
    // empty container keeps the designed side.
    for (const Case& c : {Case{6, 90}, Case{12, 90}, Case{14, 71}, Case{40, 42}, Case{0, 90}})
        EXPECT_FLOAT_EQ(InventoryManager::ContainerCellSide(c.cells, area, spacing, designed), c.side) << c.cells;
}

// Move is offered for backpack and container cells only while a container is open: the hotbar
// and clothes cells mirror backpack cells, and moving one would copy its item.
TEST_F(StoresFixture, TheMenuOffersMoveOnlyForCellsThatOwnTheirItem) {
    EnterScene();
    auto* menu = engine.InstantiateJson({{"name", "Menu"},
                                         {"components", {{{"type", "ContextMenuView"}, {"fields", {{"_replaceButton", "Move"}, {"_contextMenuPanel", "Panel"}}}}}},
                                         {"children", {{{"name", "Move"}}, {{"name", "Panel"}}}}},
                                        "test")
                     ->GetComponent<ContextMenuView>();
    const SlotPtr backpack = Put(0, knife, 1);
    // Built from the backpack slot itself, so the hotbar cell stands for the same knife and not
    // for a second one.
    const SlotPtr hotbar = std::make_shared<HotbarSlot>(backpack);
    struct Case { SlotPtr cell; bool containerOpen; bool offered; };
    // The same backpack cell appears with the container open and closed, so the first and last
    // cases differ in nothing else.
    for (const Case& c : {Case{backpack, true, true}, Case{std::make_shared<ContainerSlot>(knife, 1, 100), true, true},
                          Case{hotbar, true, false}, Case{std::make_shared<BodyClothSlot>(*backpack), true, false},
                          Case{backpack, false, false}}) {
        menu->TryToShowContextMenu(c.cell, c.containerOpen);
        EXPECT_EQ(engine.FindByPath("Menu/Move")->ActiveSelf(), c.offered);
        // Closed after each case, so the next one starts from a menu that is not already open.
        menu->CloseButtonClick();
    }
}

// The container panel's bar shows what the open store holds against its limit after every way
// a stack goes in or out; a give-only store shows an empty bar. Take-all shows while there is
// anything to take.
TEST_F(StoresFixture, ThePanelsWeightBarAndTakeAllFollowEveryMoveOfTheOpenContainer) {
    extend = [](Json& json) {
        json["children"].push_back({{"name", "Panel"},
                                    {"components",
                                     {{{"type", "ContainerItemsView"}, {"fields", {{"_containerWeightView", "Panel/Weight"}, {"_takeAllButton", "Panel/Take All"}}}}}},
                                    {"children",
                                     {{{"name", "Weight"}, {"components", {{{"type", "WeightView"}, {"fields", {{"_isInventoryView", false}}}}}}},
                                      {{"name", "Take All"}}}}});
    };
    EnterScene();
    Seconds(2); // past the thought gate
    const WeightView* bar = engine.FindByPath("Inventory/Panel/Weight")->GetComponent<WeightView>();
    const GameObject* takeAll = engine.FindByPath("Inventory/Panel/Take All");
    ItemsContainer* chest = Chest("Crate_Hunter", "Predefined", {Slot(wood, 2)});
    ItemsContainer* shop = Chest("Crate_Shop", "Shop");
    engine.Step(Frame);
    // Three berries weigh 0.15 kg, so the empty bar expected for this box comes from its being
    // give-only, not from its being empty.
    shop->AddSlot(Slot(berries, 3));
    InventorySliderView* chooser = engine.FindFirst<InventorySliderView>(true); // a bare chooser settles on one unit
    InventoryDragHandler* drag = inventory->DragHandler();
    // A failed ASSERT here leaves only this lambda; the step and the checks after it still run.
    auto dragOnto = [&](const SlotPtr& from, const SlotPtr& onto) {
        ASSERT_TRUE(drag->BeginMoving(from));
        drag->ReleaseOn(onto, false);
        ASSERT_TRUE(chooser->IsOpen());
    };
    // Both cells are looked up at the moment of use. No container is open yet at this point, and
    // moves may put other slots into the cells.
    auto chestWood = [&] { return inventory->ContainerItems()[0]; };
    auto freeCell = [&] { return inventory->BackpackCells()[10]; };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* label;
        float fill;
        bool takeAllShown;
    };
    // The steps build on each other and must keep their order. The chest goes from 2 kg to 2.3
    // with the knife, to 3.3 with one wood, stays there on the cancel, drops to 2.3 when one wood
    // is taken and ends at 0. The fill is the weight over the limit, such as 2.3 / 5 = 0.46. The
    // coins weigh nothing yet bring the button back, so it depends on stacks and not on weight.
    const Step steps[] = {
        {"opened", [&] { OpenWindow(chest); }, "2.0/5.0 kg", 0.4f, true},
        {"a knife moved in", [&] { inventory->ReplaceSlot(Put(1, knife, 1)); }, "2.3/5.0 kg", 0.46f, true},
        {"one wood of three dragged in", [&] { dragOnto(Put(0, wood, 3), inventory->ContainerItems()[5]), chooser->ConfirmButtonClick(); }, "3.3/5.0 kg", 0.66f, true},
        {"a take of the chest's wood cancelled", [&] { dragOnto(chestWood(), freeCell()), chooser->CancelButtonClick(); }, "3.3/5.0 kg", 0.66f, true},
        {"one wood taken", [&] { dragOnto(chestWood(), freeCell()), chooser->ConfirmButtonClick(); }, "2.3/5.0 kg", 0.46f, true},
        {"everything taken", [&] { inventory->TakeAllFromContainer(); }, "0.0/5.0 kg", 0, false},
        {"the give-only shop box opened", [&] { CloseWindow(), OpenWindow(shop); }, "", 0, true},
        {"the emptied chest opened again", [&] { CloseWindow(), OpenWindow(chest); }, "0.0/5.0 kg", 0, false},
        {"weightless coins put in", [&] { inventory->ReplaceSlot(Put(2, Named("Money"), 5)); }, "0.0/5.0 kg", 0, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(bar->Label(), step.label) << step.what;
        EXPECT_NEAR(bar->Fill(), step.fill, 1e-4) << step.what;
        EXPECT_EQ(takeAll->ActiveSelf(), step.takeAllShown) << step.what;
    }
    CloseWindow();
    EXPECT_EQ(inventory->GetItemCount(wood), 5) << "three of the backpack's and the chest's two";
    EXPECT_EQ(inventory->GetItemCount(knife), 1);
}

// The daily random chest with five spawn points and four presets.
struct RandomChestFixture : StoresFixture {
    RandomChestHandler* handler = nullptr;
    ItemsContainer* chest = nullptr;
    TimeSystem* clock = nullptr;
    // The handler is given plain pointers to these elements, so the vector must not be resized
    // once Build has run.
    std::vector<StartInventoryItemsSettings> presets{4};

    void Build(int points, int presetCount) {
        // Build can run twice in one test, and the clock is a single instance, so the old one is
        // cleared before a new one is added.
        TimeSystem::ClearInstance();
        EnterScene();
        clock = engine.CreateObject("Time")->AddComponent<TimeSystem>();
        chest = Chest("Crate_Random", "Random");
        GameObject* g = engine.CreateObject("Random Chest");
        // The object stays inactive until its container, points and presets are set, so the
        // handler is not activated with half of its fields empty.
        g->SetActive(false);
        handler = g->AddComponent<RandomChestHandler>();
        handler->_randomContainerObject = Handle<GameObject>(&chest->GetGameObject());
        for (int i = 0; i < points; ++i) {
            GameObject* p = engine.CreateObject("Spawn " + std::to_string(i));
            // Points lie 10 m apart along x, so the chest's x alone tells which point it stands
            // on: point 3 is x = 30.
            p->GetTransform().SetPosition(Vector3(10.0f * static_cast<float>(i), 0, 5));
            handler->_spawnPoints.emplace_back(&p->GetTransform());
        }
        presets[0].AddedItems = {Slot(wood, 1)};
        presets[1].AddedItems = {Slot(knife, 3, 50)};
        presets[2].AddedItems = {Slot(berries, 5), Slot(wood, 1)};
        presets[3].AddedItems = {Slot(wood, 2), Slot(berries, 1)};
        for (int i = 0; i < presetCount; ++i) handler->_containersPresets.push_back(&presets[static_cast<size_t>(i)]);
        g->SetActive(true);
        handler->SetEvents();
    }
    // This body runs before the base fixture destroys the engine, so the handler still exists when
    // its events are cleared.
    ~RandomChestFixture() override {
        if (handler) handler->ClearEvents();
        TimeSystem::ClearInstance();
    }
    // Reads the record back from storage instead of asking the handler, so the tests see what was
    // really written.
    RandomChestHandler::RandomChestData Stored() const {
        return GameRecords::Load<RandomChestHandler::RandomChestData>(RandomChestHandler::RandomChestFilename);
    }
    void NewDay() {
        TimeSystem::NewDay.Raise(1);
        Seconds(2.2f); // sink, then rise
    }
};

TEST_F(RandomChestFixture, EachDayMovesTheChestElsewhereWithAnotherPresetAtFullCondition) {
    Build(5, 4);
    Seconds(1.2f);
    EXPECT_FALSE(GameRecords::Exists(RandomChestHandler::RandomChestFilename)) << "a new game's chest waits for its first day";
    // Both start at 0, so the first day must already leave the first point and the first preset.
    int point = 0, preset = 0;
    std::set<int> seenPresets;
    for (int day = 0; day < 12; ++day) {
        NewDay();
        const RandomChestHandler::RandomChestData stored = Stored();
        EXPECT_NE(stored.CurrentPositionNumber, point) << "day " << day;
        EXPECT_NE(stored.CurrentPresetNumber, preset) << "day " << day;
        point = stored.CurrentPositionNumber, preset = stored.CurrentPresetNumber;
        seenPresets.insert(preset);
        EXPECT_NEAR(chest->GetTransform().Position().x, 10.0f * static_cast<float>(point), 1e-3) << "risen at its point";
        EXPECT_NEAR(chest->GetTransform().Position().y, 0, 1e-3);
        if (preset == 1) {
            // The preset lists one stack of three knives at condition 50; in the chest they become
            // three cells of one knife, each at 100.
            EXPECT_EQ(Held(chest), (std::vector<std::string>{"Knife x1", "Knife x1", "Knife x1"}));
            for (const SlotPtr& cell : chest->ContainerSlots()) EXPECT_EQ(cell->Condition(), 100);
        }
    }
    EXPECT_TRUE(seenPresets.count(1)) << "the run meets the knives at least once";
}

TEST_F(RandomChestFixture, WhatIsLeftIsSavedWithTheBackpackAndComesBackAtTheNextEntry) {
    Build(5, 4);
    Seconds(1.2f);
    // Days are run until preset 2 comes up, because its two stacks let one be taken and the other
    // left: berries in cell 0, a single wood in cell 1.
    do NewDay();
    while (handler->CurrentPresetNumber() != 2);
    int opened = 0;
    EventToken token = ContainerItemsManager::OnOpenRandomChest.Attach([&] { ++opened; });
    OpenWindow(chest);
    // The event is static and the handler holds a reference to a local counter, so it is detached
    // before the counter goes out of scope.
    ContainerItemsManager::OnOpenRandomChest.Detach(token);
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(inventory->TryToAddFromContainer(inventory->ContainerItems()[1])); // a single unit moves without the chooser
    // Clearing the cell completes the move. The stack has been added to the backpack, and a wood
    // still in the cell at closing would be stored with the chest as well.
    inventory->ContainerItems()[1]->Clear();
    CloseWindow();
    EXPECT_EQ(Stored().Container.IDs(), (std::vector<int>{list->GetItemID(berries)})) << "the berries are left";
    EXPECT_EQ(InventorySaveSystem::LoadInventory().size(), 1u) << "the backpack was written with the chest";
    // Read now, because the next Build replaces the handler.
    const int point = handler->CurrentPositionNumber();

    // No new day is raised after this entry, so the point and the contents can come only from the
    // record.
    Build(5, 4);
    Seconds(1.2f);
    EXPECT_EQ(Held(chest), (std::vector<std::string>{"Berries x5"}));
    EXPECT_NEAR(chest->GetTransform().Position().x, 10.0f * static_cast<float>(point), 1e-3);
}

TEST_F(RandomChestFixture, ShortListsKeepTheirOnlyEntryAndADayBeforeTheLoadWaitsForIt) {
    Build(1, 1);
    TimeSystem::NewDay.Raise(1); // before the record is read
    EXPECT_FALSE(handler->IsLoaded());
    // The other tests allow 1.2 s for the load and 2.2 s for the move; 3.5 s covers both one after
    // the other.
    Seconds(3.5f);
    ASSERT_TRUE(GameRecords::Exists(RandomChestHandler::RandomChestFilename));
    // With a single point and a single preset there is nothing else to choose, so the rule against
    // repeats gives way and index 0 is used again.
    EXPECT_EQ(Stored().CurrentPositionNumber, 0);
    EXPECT_EQ(Stored().CurrentPresetNumber, 0);
    EXPECT_EQ(Held(chest), (std::vector<std::string>{"Wood x1"}));
    NewDay();
    EXPECT_EQ(Held(chest), (std::vector<std::string>{"Wood x1"})) << "a single preset refills the same";
}


// Coins taken out of a container are offered once more for a rewarded advert on the container's
// panel; they are paid only when the advert ran to its end, and only once.
struct ExtraCoinsFixture : StoresFixture {
    LocalAdvertising* network = nullptr;
    AdsSystem* ads = nullptr;
    ContainerItemsView* panel = nullptr;
    Item* money = nullptr;
    std::vector<int> paid;
    EventConnections heard;

    void SetUp() override {
        auto local = std::make_unique<LocalAdvertising>(folder.Path());
        // The plain pointer is taken before ownership moves to the outside services. It lets the
        // tests set the advert's outcome and is valid only until the reset in TearDown.
        network = local.get();
        OutsideServices::SetAdvertising(std::move(local));
        // Set before EnterScene, which applies it. The button's click is wired to the panel in
        // JSON, so a press goes through the same route as in a scene.
        extend = [](Json& json) {
            json["children"].push_back(
                {{"name", "Panel"},
                 {"components", {{{"type", "ContainerItemsView"}, {"fields", {{"_extraMoneyButton", "Panel/Extra"}}}}}},
                 {"children",
                  {{{"name", "Extra"},
                    {"components",
                     {{{"type", "Button"},
                       {"fields", {{"onClick", {{{"target", "Panel"}, {"component", "ContainerItemsView"}, {"method", "OnExtraMoneyButtonClick"}}}}}}}}},
                    {"children", {{{"name", "Amount"}, {"components", {{{"type", "Text"}}}}}}}}}}});
        };
        EnterScene();
        money = Named("Money");
        panel = engine.FindByPath("Inventory/Panel")->GetComponent<ContainerItemsView>();
        AdsSystem::ClearInstance();
        ads = engine.CreateObject("Ads")->AddComponent<AdsSystem>();
        ads->InitializeSDK();
        heard.Add(ContainerItemsView::OnGettingRVMoney, [this](int coins) { paid.push_back(coins); });
    }
    // The advertising service was given the temporary folder's path, so it is dropped here, before
    // the fixture's members and the folder with them are destroyed.
    void TearDown() override {
        AdsSystem::ClearInstance();
        OutsideServices::Reset();
    }
    // This name hides the button component's type inside the fixture and its tests, which is why
    // the press below spells out fp::Button.
    GameObject& Button() const { return *engine.FindByPath("Inventory/Panel/Extra", true); }
};

TEST_F(ExtraCoinsFixture, TheAdvertPaysTheCoinsTakenOnlyWhenItFinishesAndOnlyOnce) {
    struct Case {
        const char* what;
        bool tutorial;      // adverts are still held back
        AdOutcome outcome;
        bool paysTwice;     // the coins taken come again
    };
    for (const Case& c : {Case{"finished", false, AdOutcome::Finished, true}, Case{"closed early", false, AdOutcome::Closed, false},
                          Case{"failed to show", false, AdOutcome::Failed, false}, Case{"in the tutorial", true, AdOutcome::Finished, false}}) {
        SCOPED_TRACE(c.what);
        // Waited at the start of each case, because the one before may have used up the loaded
        // advert.
        Seconds(2.5f); // the stand-in has an advert loaded
        // Payments from the case before would otherwise count in this one.
        paid.clear();
        ads->Data->IsAdsDisabledOnTutorial = c.tutorial;
        network->SetOutcome(c.outcome);
        // The wood is there to show that only coins are offered: everything is taken, yet the
        // label reads +25$.
        ItemsContainer* chest = Chest("Crate_Hunter", "Predefined", {Slot(money, 25, 100), Slot(wood, 1, 100)});
        engine.Step(Frame);
        OpenWindow(chest);
        EXPECT_FALSE(Button().ActiveSelf()) << "a newly opened container has no offer";
        inventory->TakeAllFromContainer();
        // Fatal on a mismatch, since the rest of the case presses this button or relies on its
        // being hidden.
        ASSERT_EQ(Button().ActiveSelf(), !c.tutorial);
        if (c.tutorial) {
            CloseWindow();
            continue;
        }
        EXPECT_EQ(Button().GetComponentInChildren<Text>()->text, "+25$");
        Button().GetComponent<fp::Button>()->Press();
        EXPECT_TRUE(ads->AdIsShowing());
        EXPECT_TRUE(paid.empty()) << "nothing before the advert ends";
        Seconds(3.5f);
        EXPECT_FALSE(ads->AdIsShowing());
        if (c.paysTwice) {
            EXPECT_EQ(paid, std::vector<int>{25});
            EXPECT_FALSE(Button().ActiveSelf());
            // The panel's handler is called directly because the button is hidden by now. The
            // handler itself must refuse a second payment, not just the hidden button.
            panel->OnExtraMoneyButtonClick();
            Seconds(3.5f);
            EXPECT_EQ(paid, std::vector<int>{25}) << "the offer is spent";
        } else {
            EXPECT_TRUE(paid.empty());
            EXPECT_TRUE(Button().ActiveSelf()) << "the offer waits for another try";
        }
        CloseWindow();
    }
}

} // namespace
} // namespace fp
