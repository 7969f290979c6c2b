// Dragging stacks in the inventory window: the release rules, and a drag that is still open when
// the window closes or the inventory saves.
#include "items/InventoryDragHandler.h"
#include "items/InventoryManager.h"
#include "items/ContainerItemsManager.h"
#include "items/InventorySliderView.h"
#include "items/InventoryView.h"
#include "items/ItemsContainer.h"
#include "player/PlayerManager.h"

#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "foundation/LocalizationIDs.h"
#include "support/TempFolder.h"
#include "InventoryJson.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

namespace fp {
namespace {

// Puts a player and the inventory into an empty scene and drags stacks by calling the drag handler
// directly, without pointer input. A test fills a cell with Put; Drop then lifts the stack,
// releases it on a target and returns the thought the player was told, so a test can check both
// where the stack ended and what was said. Slots are shared pointers, so a test can hold on to a
// cell and watch it through later moves.
struct DragFixture : ::testing::Test {
    test::TempFolder folder{"frostpath-drag-test"};
    ScopedServices services{folder};
    Engine engine;
    PlayerManager* player = nullptr;
    InventoryManager* inventory = nullptr;
    InventoryDragHandler* drag = nullptr;
    Consumable wood, stone, rawMeat, note;
    Tool axe;
    Cloth shirt;
    Repair kit;

    void SetUp() override {
        wood.Weight = 1, wood.IsStackable = true, wood.Icon = "Wood";
        stone.Weight = 1, stone.IsStackable = true, stone.Icon = "Stone";
        rawMeat.Weight = 1, rawMeat.Icon = "RawMeat", rawMeat.ConsumableType = Consumable::ConsumableTypes::RawMeat;
        note.Icon = "Note", note.ItemType = ItemFilterType::Note;
        axe.Weight = 1, axe.Icon = "Axe", axe.ItemType = ItemFilterType::Instrument, axe.HasCondition = true, axe.IsHotbarPlaceable = true;
        shirt.Weight = 1, shirt.Icon = "Shirt1", shirt.ItemType = ItemFilterType::Cloth, shirt.ClothType = ClothTypes::Body, shirt.HasCondition = true;
        kit.Weight = 1, kit.Icon = "ToolRepair", kit.ItemType = ItemFilterType::Repair, kit.HasCondition = true;
        // The kit fits the axe because the axe's ItemType is Instrument. A repair adds up to 30 to
        // the axe and costs the kit 40, so a fresh kit goes from 100 to 60 to 20 and is used up by
        // the third.
        kit.WhatICanRepair = ItemFilterType::Instrument, kit.RepairSize = 30, kit.LossPerUse = 40;
        engine.NewEmptyScene("Drag");
        // Cleared first, so that a player left by an earlier test cannot stand in for this one.
        PlayerManager::ClearInstance();
        player = engine.CreateObject("Player")->AddComponent<PlayerManager>();
        inventory = engine.InstantiateJson(test::InventoryJson(), "test")->GetComponent<InventoryManager>();
        drag = inventory->DragHandler();
        ASSERT_NE(drag, nullptr);
        engine.RunFrames(150, 1.0f / 60); // past the starting contents and the thought gate
        inventory->SetEvents();
        inventory->View()->OpenInventoryButtonPressed();
    }
    // Pairs with SetEvents in SetUp. ContainerFixture adds no TearDown of its own, so this one
    // serves it too.
    void TearDown() override { inventory->ClearEvents(); }
    SlotPtr Cell(int i) const { return inventory->BackpackCells()[static_cast<size_t>(i)]; }
    // Puts a new slot object into the cell instead of filling the old one, so a pointer taken from
    // this cell earlier no longer shows its contents; use the returned one. It goes around
    // InventoryManager::Add, which lets a test choose cell, count and condition freely.
    SlotPtr Put(int i, Item* item, int count, int condition = 100) {
        inventory->BackpackCells()[static_cast<size_t>(i)] = std::make_shared<Slot>(item, count, condition);
        inventory->RefreshInventoryView();
        return Cell(i);
    }
    const SlotPtr& Hotbar(int i) const { return inventory->HotbarItems()[static_cast<size_t>(i)]; }
    // Lifts the origin, releases on the target and says what the player was told.
    std::string Drop(const SlotPtr& origin, const SlotPtr& target, bool inCharacterZone = false) {
        // A thought is noticed by its change, so the same thought told twice in a row reads as
        // none. Neighbouring table rows must not expect the same one.
        const std::string before = player->LastThought();
        EXPECT_TRUE(drag->BeginMoving(origin));
        EXPECT_FALSE(origin->HasItem()) << "the stack lives in the copy while dragged";
        drag->ReleaseOn(target, inCharacterZone);
        // Holds even when the release opens the chooser: the drag is over by then, and the stack
        // waits for the answer.
        EXPECT_FALSE(drag->IsDraggingActive());
        return player->LastThought() == before ? std::string() : player->LastThought();
    }
};

// Every refusal sends the stack home unchanged, with the thought the player caused.
TEST_F(DragFixture, RefusedDropsReturnTheStackWithTheirThought) {
    struct Case {
        const char* name;
        // Functions instead of cells, because the loop wipes the grid before each row and the
        // stacks have to be placed after that. The origin runs first, so the target must leave its
        // cell alone.
        std::function<SlotPtr()> origin, target;
        bool inZone;
        const char* thought; // empty: none
    };
    const Case cases[] = {
        {"onto an empty backpack cell", [&] { return Put(0, &wood, 3); }, [&] { return Cell(5); }, false, ""},
        {"onto another item", [&] { return Put(0, &wood, 3); }, [&] { return Put(1, &stone, 2); }, false, ""},
        {"wood onto the hotbar", [&] { return Put(0, &wood, 3); }, [&] { return Hotbar(0); }, false, "Thought_CantPlaceItInHorbar"},
        {"an axe already in the hotbar",
         [&] {
             // This axe is mirrored in hotbar cell 1, so another of the same item is refused at
             // cell 0. The condition of 50 tells the dragged axe from this one, which is at 100.
             Put(1, &axe, 1);
             inventory->SetDefiniteHotbarSlot(Hotbar(1), Cell(1), Cell(1));
             return Put(0, &axe, 1, 50);
         },
         [&] { return Hotbar(0); }, false, "Thought_AlreadyInHotbar"},
        {"a shirt onto the head", [&] { return Put(0, &shirt, 1); }, [&] { return inventory->HeadItem(); }, false, ""},
        {"raw meat onto the character", [&] { return Put(0, &rawMeat, 1); }, [] { return SlotPtr(); }, true, "Thought_CantEatRawMeat"},
        {"a kit onto an axe in full condition", [&] { return Put(0, &kit, 1); }, [&] { return Put(1, &axe, 1); }, false, ""},
        {"away from every cell", [&] { return Put(0, &wood, 3); }, [] { return SlotPtr(); }, false, ""},
    };
    for (const Case& c : cases) {
        // Backpack cells get new slots while hotbar slots are emptied in place, so no stack or
        // mirror carries over from the row before.
        for (SlotPtr& cell : inventory->BackpackCells()) cell = std::make_shared<Slot>();
        for (const SlotPtr& cell : inventory->HotbarItems()) cell->Clear();
        const SlotPtr origin = c.origin();
        const SlotPtr target = c.target();
        // Copied by value once both cells are filled; a second pointer would follow the drop and
        // compare the cell with itself.
        const Slot before = *origin;
        const Slot targetBefore = target ? *target : Slot();
        const std::string thought = Drop(origin, target, c.inZone);
        EXPECT_EQ(origin->GetItem(), before.GetItem()) << c.name;
        EXPECT_EQ(origin->Quantity(), before.Quantity()) << c.name;
        // For the kit this shows that a refused repair costs nothing: it stays at 100 instead of
        // falling to 60.
        EXPECT_EQ(origin->Condition(), before.Condition()) << c.name;
        if (target) {
            EXPECT_EQ(target->GetItem(), targetBefore.GetItem()) << c.name;
            EXPECT_EQ(target->Condition(), targetBefore.Condition()) << c.name;
        }
        // LastThought gives localized text, so the key is translated before comparing. The lookup
        // runs only for a row that has a key, because its result is dereferenced without a check.
        EXPECT_EQ(thought, *c.thought ? Localize(*LocalizationIDFromKey(c.thought)) : std::string()) << c.name;
    }
}

TEST_F(DragFixture, AcceptedDropsMergeMirrorWearRepairAndTrash) {
    // Merged into an equal stack; the grid closes the gap.
    Put(0, &wood, 3);
    Put(1, &stone, 1);
    Put(2, &wood, 2);
    Drop(Cell(2), Cell(0));
    EXPECT_EQ(inventory->GetItemCount(&wood), 5);
    EXPECT_EQ(Cell(0)->Quantity(), 5);
    EXPECT_FALSE(Cell(2)->HasItem());

    // Onto the hotbar: the hotbar mirrors the backpack cell, which keeps the item.
    const SlotPtr axeCell = Put(3, &axe, 1, 70);
    Drop(axeCell, Hotbar(2));
    EXPECT_EQ(Hotbar(2)->GetItem(), &axe);
    // The link leads to the very slot object in the backpack, not to an equal copy.
    EXPECT_EQ(Hotbar(2)->LinkedSlot(), axeCell);
    EXPECT_EQ(axeCell->Condition(), 70) << "moving keeps the condition";

    // Onto its body place: worn.
    const SlotPtr shirtCell = Put(4, &shirt, 1, 60);
    Drop(shirtCell, inventory->BodyItem());
    EXPECT_EQ(inventory->BodyItem()->GetItem(), &shirt);
    EXPECT_EQ(inventory->BodyItem()->Condition(), 60);
    // Wearing does not empty the backpack cell, just as placing on the hotbar does not.
    EXPECT_TRUE(shirtCell->HasItem());

    // A kit mends a worn axe and wears itself; a kit worn to nothing is gone.
    const SlotPtr kitCell = Put(5, &kit, 1, 100);
    Drop(kitCell, axeCell);
    // 70 + 30 reaches exactly 100, and the kit pays 40 for it.
    EXPECT_EQ(axeCell->Condition(), 100);
    EXPECT_EQ(kitCell->Condition(), 60);
    // Brings the axe to 50, so the next repair ends at 80 and leaves room for another; an axe in
    // full condition would refuse it. The kit falls from 60 to 20, and the last use costs more
    // than it has left.
    axeCell->ChangeCondition(-50);
    Drop(kitCell, axeCell);
    Drop(kitCell, axeCell);
    EXPECT_FALSE(kitCell->HasItem()) << "the second repair used it up";

    // A hotbar entry dragged off every cell leaves the hotbar; the backpack keeps the axe.
    Drop(Hotbar(2), nullptr);
    EXPECT_FALSE(Hotbar(2)->HasItem());
    EXPECT_EQ(inventory->GetItemCount(&axe), 1);
    // The backpack cell carries its own mark of being mirrored, so both sides have to let go.
    EXPECT_FALSE(axeCell->IsLinkedSlot);

    // Into the trash: a stack asks how many first (the chooser starts at one), a single unit goes.
    Drop(Cell(0), inventory->TrashItem());
    EXPECT_EQ(inventory->GetItemCount(&wood), 5) << "nothing goes before the answer";
    InventorySliderView* chooser = engine.FindFirst<InventorySliderView>(true);
    ASSERT_TRUE(chooser && chooser->IsOpen());
    chooser->ConfirmButtonClick();
    EXPECT_EQ(inventory->GetItemCount(&wood), 4);
    Drop(Put(7, &rawMeat, 1), inventory->TrashItem());
    EXPECT_EQ(inventory->GetItemCount(&rawMeat), 0);
}

TEST_F(DragFixture, QuestItemsAndNotesNeverLift) {
    // The refusal comes before the stack leaves its cell, so there is nothing to put back.
    EXPECT_FALSE(drag->BeginMoving(Put(0, &note, 1)));
    EXPECT_TRUE(Cell(0)->HasItem());
}

// A stack is never only in the dragged copy when the window closes or the inventory saves.
TEST_F(DragFixture, AnOpenDragGoesHomeOnCloseAndBeforeASave) {
    const SlotPtr wood3 = Put(0, &wood, 3);
    ASSERT_TRUE(drag->BeginMoving(wood3));
    inventory->SaveInventoryData(); // writes the cells, so the stack must be back in its cell first
    EXPECT_FALSE(drag->IsDraggingActive());
    EXPECT_EQ(wood3->Quantity(), 3);

    // The same cell lifts again, which shows that the drag ended by the save left the handler
    // ready for a new one.
    ASSERT_TRUE(drag->BeginMoving(wood3));
    // Starts true, so the test also fails if closing never raises the event.
    bool heldAtClose = true;
    EventToken token = InventoryView::OnCloseInventory.Attach([&] { heldAtClose = drag->IsDraggingActive() || !wood3->HasItem(); });
    inventory->Pause(); // a pause closes the window
    // The event is static and the handler refers to locals of this test, so it has to be detached
    // before they go out of scope.
    InventoryView::OnCloseInventory.Detach(token);
    EXPECT_FALSE(heldAtClose) << "the stack was home before the window announced its closing";
    EXPECT_EQ(wood3->Quantity(), 3);
}

// A chest of 5 kg opened in the window, holding what each case needs.
struct ContainerFixture : DragFixture {
    ItemsContainer* chest = nullptr;
    InventorySliderView* chooser = nullptr;
    Consumable feather, coins;
    void SetUp() override {
        DragFixture::SetUp();
        feather.Icon = "Feather", feather.IsStackable = true, feather.Weight = 0;
        coins.Icon = "Money", coins.IsStackable = true, coins.ItemType = ItemFilterType::Money;
        // The base SetUp opened the window without a chest; it is closed here so that Open can
        // attach one first.
        inventory->View()->CloseInventoryButtonPressed();
        chest = engine.CreateObject("Chest")->AddComponent<ItemsContainer>();
        chooser = engine.FindFirst<InventorySliderView>(true);
        ASSERT_NE(chooser, nullptr);
        engine.RunFrames(2, 1.0f / 60);
    }
    void Open(std::vector<SlotPtr> contents) {
        // The chest is filled and attached before the window opens. Call this with the window
        // closed, as the loop in the chooser test does by closing it at the end of each round.
        chest->SetSlots(std::move(contents));
        inventory->View()->SetContainer(chest);
        inventory->View()->OpenInventoryButtonPressed();
    }
    // Reads the window's cells, not the chest's own list, which the tests look at only after
    // closing.
    const SlotPtr& Box(int i) const { return inventory->ContainerItems()[static_cast<size_t>(i)]; }
};

TEST_F(ContainerFixture, TheChooserOffersWhatFitsAndAWeightlessStackWhole) {
    struct Case { Item* item; int quantity; float inChest; int offered; };
    // Wood and stone weigh 1 kg each, so 3 kg in the 5 kg chest leaves room for 2 of 5 wood, and
    // an empty chest takes 5 of 12. For the feathers the chest is already full, but a weight of 0
    // uses no room, so all 9 are offered.
    for (const Case c : {Case{&wood, 5, 3.0f, 2}, Case{&wood, 12, 0.0f, 5}, Case{&feather, 9, 5.0f, 9}}) {
        for (SlotPtr& cell : inventory->BackpackCells()) cell = std::make_shared<Slot>();
        // inChest serves as the number of stones too, since each weighs 1 kg. An empty chest gets
        // no slot at all instead of a slot with zero stones.
        Open(c.inChest > 0 ? std::vector<SlotPtr>{std::make_shared<ContainerSlot>(&stone, static_cast<int>(c.inChest), 100)} : std::vector<SlotPtr>{});
        const SlotPtr origin = Put(0, c.item, c.quantity);
        Drop(origin, Box(5));
        EXPECT_TRUE(chooser->IsOpen()) << c.quantity;
        EXPECT_EQ(chooser->MaxValue(), c.offered) << c.quantity;
        chooser->CancelButtonClick(); // cancelling puts the whole stack back where it was
        EXPECT_EQ(origin->Quantity(), c.quantity);
        EXPECT_FLOAT_EQ(inventory->ContainerCellsWeight(), c.inChest) << "the chest weighs what it did";
        inventory->View()->CloseInventoryButtonPressed();
    }
}

TEST_F(ContainerFixture, MovesKeepConditionAndClosingHandsTheCellsBack) {
    Open({std::make_shared<ContainerSlot>(&axe, 1, 40)});
    Drop(Box(0), Cell(0));
    EXPECT_EQ(inventory->GetItemCount(&axe), 1);
    EXPECT_EQ(Cell(0)->Condition(), 40) << "a moved stack keeps its condition";
    EXPECT_FALSE(Box(0)->HasItem());
    // A single unit, so it moves without asking the chooser for a quantity.
    const SlotPtr woodCell = Put(1, &wood, 1);
    Drop(woodCell, Box(3));
    EXPECT_EQ(inventory->GetItemCount(&wood), 0);
    inventory->View()->CloseInventoryButtonPressed();
    // Empty cells are not handed back: the wood dropped into cell 3 becomes the chest's only
    // entry, at index 0.
    ASSERT_EQ(chest->ContainerSlots().size(), 1u);
    EXPECT_EQ(chest->ContainerSlots()[0]->GetItem(), &wood);
}

TEST_F(ContainerFixture, TakeAllTurnsMoneyIntoCoinsAndLeavesWhatIsTooHeavy) {
    int paid = 0;
    EventToken token = InventoryManager::OnGettingMoney.Attach([&](int n) { paid += n; });
    // Contents set this way are not trimmed to the chest's 5 kg, so 150 stones can lie in it.
    Open({std::make_shared<ContainerSlot>(&coins, 50, 100), std::make_shared<ContainerSlot>(&stone, 150, 100),
          std::make_shared<ContainerSlot>(&wood, 2, 100)});
    inventory->TakeAllFromContainer();
    InventoryManager::OnGettingMoney.Detach(token);
    EXPECT_EQ(paid, 50);
    EXPECT_EQ(inventory->GetItemCount(&coins), 0);
    EXPECT_EQ(inventory->GetItemCount(&stone), 0) << "150 kg exceed the limit";
    // The wood lies behind the stone, so a stack that is too heavy is skipped and does not end the
    // sweep. Nor is the stone split: all 150 stay in their cell.
    EXPECT_EQ(inventory->GetItemCount(&wood), 2);
    EXPECT_EQ(Box(1)->Quantity(), 150);
}

// Unlike in the open-drag test, the drag is already over here and the stack waits on the chooser,
// so closing the window has to work as a cancel.
TEST_F(ContainerFixture, AStackWaitingOnTheChooserGoesHomeWhenTheWindowCloses) {
    Open({});
    const SlotPtr origin = Put(0, &wood, 4);
    Drop(origin, Box(0));
    ASSERT_TRUE(chooser->IsOpen());
    inventory->Pause();
    EXPECT_FALSE(chooser->IsOpen());
    EXPECT_EQ(origin->Quantity(), 4);
    // Looked at after the close, when the window has handed its cells back, so a stack that had
    // slipped into the chest would show.
    EXPECT_TRUE(chest->ContainerSlots().empty());
}

} // namespace
} // namespace fp
