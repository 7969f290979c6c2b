// The inventory window's buttons in the first scene, each pressed in the state a player presses
// it in (an item under the menu, a stack waiting on the chooser, a note on show, the tourist's
// chest open, coins just taken): every press clicks exactly once and does what the button says;
// a double tap on a cell clicks once a tap.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/services/OutsideServices.h"
#include "engine/ui/Button.h"
#include "economy/AdsSystem.h"
#include "items/ContextMenuView.h"
#include "items/InventoryDragHandler.h"
#include "items/InventoryItemContextMenu.h"
#include "items/InventoryManager.h"
#include "items/InventorySliderView.h"
#include "items/InventoryView.h"
#include "items/ItemsContainer.h"
#include "items/ItemsList.h"
#include "player/PlayerManager.h"
#include "progression/InventoryNoteView.h"
#include "screens/SoundSystem.h"
#include "support/InProcessGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace fp {
namespace {

// Boots the game past its tutorial and gives the tests the live window objects, with small helpers
// to find items, cells and buttons. A press is judged in two halves: ClicksOf counts the click
// sounds it makes, and a check on the inventory, menu or chooser tells whether it did its work.
// The table test runs its cases in order on one running game, so a case may build on what an
// earlier one left open, held or moved. The fixture frees none of the objects it points to.
struct InventoryButtonClicks : test::InProcessGame {
    InventoryButtonClicks() : InProcessGame("fp-inventory-button-clicks") {}

    PlayerManager* hub = nullptr;
    InventoryManager* inventory = nullptr;
    ContextMenuView* menu = nullptr;
    InventorySliderView* chooser = nullptr;
    InventoryNoteView* reader = nullptr;
    ItemsContainer* chest = nullptr;

    void SetUp() override {
        BootPastTheTutorial("SCENE_01");
        hub = PlayerManager::Instance();
        ASSERT_TRUE(hub && hub->Inventory());
        inventory = hub->Inventory();
        menu = engine->FindFirst<ContextMenuView>(true);
        chooser = engine->FindFirst<InventorySliderView>(true);
        reader = engine->FindFirst<InventoryNoteView>(true);
        GameObject* tourist = engine->FindByPath("Chests/Tourist Chest");
        chest = tourist ? tourist->GetComponent<ItemsContainer>() : nullptr;
        ASSERT_TRUE(menu && chooser && reader && chest);
    }

    // A missing name is reported here without ending the test, since ADD_FAILURE is not fatal; the
    // caller's ASSERT_TRUE has to stop the null that follows.
    Item* Named(const std::string& name) const {
        for (Item* i : ItemsList::Instance()->Items())
            if (i && i->Name() == name) return i;
        ADD_FAILURE() << "no item " << name;
        return nullptr;
    }
    // IsQuestNote judges a slot, not an item, so each item is wrapped in a temporary slot of one
    // unit at condition 100. The first match wins, and null means the list holds none.
    Item* QuestNote() const {
        for (Item* i : ItemsList::Instance()->Items())
            if (i && InventoryNoteView::IsQuestNote(Slot(i, 1, 100))) return i;
        return nullptr;
    }
    // Matches by item pointer and returns the first cell holding it, or null when no cell does.
    SlotPtr CellOf(const Item* item) const {
        for (const SlotPtr& cell : inventory->Items())
            if (cell->HasItem() && cell->GetItem() == item) return cell;
        return nullptr;
    }
    // Null doubles as the sign of success: the money and Take All cases are done when the chest
    // has no cell of that kind left.
    SlotPtr ChestCellOf(ItemFilterType kind) const {
        for (const SlotPtr& cell : inventory->ContainerItems())
            if (cell->HasItem() && cell->GetItem()->ItemType == kind) return cell;
        return nullptr;
    }
    SlotPtr FreeChestCell() const {
        for (const SlotPtr& cell : inventory->ContainerItems())
            if (!cell->HasItem()) return cell;
        return nullptr;
    }
    // The window's button laid out at this path, wherever the scene keeps the window.
    Button* ButtonAt(const std::string& path) const {
        for (Button* button : engine->FindAll<Button>(true)) {
            const std::string at = button->GetGameObject().Path();
            // The length test comes first because sizes are unsigned and the subtraction would
            // wrap on a shorter path. The ending has to reach far enough up to be unique: "Close
            // Button" alone fits the menu, the note reader and the window, and the first one found
            // would win.
            if (at.size() >= path.size() && at.compare(at.size() - path.size(), path.size(), path) == 0) return button;
        }
        return nullptr;
    }
    void Open(ItemsContainer* container = nullptr) {
        // An open window is left as it is, even when a container is passed, so a case that needs
        // the chest must start from a closed window.
        if (inventory->View()->IsOpen()) return;
        if (container) hub->TryToOpenContainer(container);
        else hub->TryOpenInventory();
        Seconds(0.6f);
    }
    void Close() {
        if (inventory->View()->IsOpen()) inventory->View()->CloseInventoryButtonPressed();
        Seconds(0.6f);
    }
    // A single tap on the cell, and the wait that tells it from a double tap.
    void MenuOn(const SlotPtr& cell) {
        // A null from a search that found nothing ends here, before it reaches TapOn.
        ASSERT_TRUE(cell);
        inventory->GetComponent<InventoryItemContextMenu>()->TapOn(cell, Time::time());
        Seconds(0.4f);
        ASSERT_TRUE(menu->IsOpen());
    }
    // The clicks heard while `act` runs and a moment after.
    int ClicksOf(const std::function<void()>& act) {
        SilentAudioBackend* out = AudioSystem::Current().Silent();
        // -1 equals neither expected count, so a run without the silent backend fails instead of
        // passing for silence.
        if (!out) return -1;
        // Drops the sounds made while arranging, such as the tap that opened the menu, so that
        // only `act` is counted.
        out->ClearHistory();
        act();
        Seconds(0.2f);
        int clicks = 0;
        for (const auto& played : out->History()) clicks += played.clip == SoundSystem::Instance()->_clickSound.name ? 1 : 0;
        return clicks;
    }
};

TEST_F(InventoryButtonClicks, EveryPressClicksOnceAndDoesItsWork) {
    Item* berries = Named("Berries");
    Item* axe = Named("Axe");
    Item* knife = Named("Knife");
    Item* note = QuestNote();
    ASSERT_TRUE(berries && axe && knife && note);
    auto berriesHeld = [&] { return inventory->GetItemCount(berries); };
    // Shared between cases: the trash case sets it for Cancel and Confirm as well, and the
    // window-close case reads it anew because Confirm has taken one berry.
    int berriesBefore = 0;
    struct Case {
        const char* button;
        std::function<void()> arrange;
        std::function<bool()> done;
    };
    // Reordering breaks the chain: the use case supplies the berries that later menu cases tap,
    // Trash leaves open the chooser that Cancel presses, and the money has to go through the menu
    // before Take All empties the chest.
    const Case cases[] = {
        {"Hotbar UI/Hotbar/Hotbar Cell 0",
         [&] {
             Close();
             inventory->Add(axe, 1);
             inventory->SetDefiniteHotbarSlot(inventory->HotbarItems()[0], CellOf(axe), CellOf(axe));
         },
         [&] { return inventory->ActiveSlot()->HasItem() && inventory->ActiveSlot()->GetItem() == axe; }},
        {"Context Menu/Panel/Use Button",
         [&] {
             Open();
             inventory->Add(knife, 1);
             // Four at once make the stack larger than one, so Trash asks for a quantity instead
             // of dropping it straight away.
             inventory->Add(berries, 4);
             MenuOn(CellOf(knife));
         },
         [&] { return inventory->ActiveSlot()->HasItem() && inventory->ActiveSlot()->GetItem() == knife && !menu->IsOpen(); }},
        {"Context Menu/Panel/Close Button", [&] { MenuOn(CellOf(berries)); }, [&] { return !menu->IsOpen(); }},
        {"Context Menu/Background", [&] { MenuOn(CellOf(berries)); }, [&] { return !menu->IsOpen(); }},
        {"Context Menu/Panel/Trash Button",
         [&] {
             berriesBefore = berriesHeld();
             MenuOn(CellOf(berries));
         },
         [&] { return chooser->IsOpen() && !menu->IsOpen(); }},
        {"Quantity Chooser/Panel/Cancel Button", [] {}, [&] { return !chooser->IsOpen() && berriesHeld() == berriesBefore; }},
        {"Quantity Chooser/Panel/Confirm Button",
         [&] {
             MenuOn(CellOf(berries));
             // Called directly to bring up the chooser. Its value starts at one and is not
             // changed, so confirming takes a single berry.
             menu->DropButtonClick();
         },
         [&] { return !chooser->IsOpen() && berriesHeld() == berriesBefore - 1; }},
        {"Note Reader/Panel/Close Button",
         [&] {
             reader->TryToShowNote(Slot(note, 1, 100));
             ASSERT_TRUE(reader->IsOpen());
         },
         [&] { return !reader->IsOpen(); }},
        // The window closing on a stack that waits on the chooser answers it silently.
        {"Inventory Window/Close Button",
         [&] {
             // Open returns early on an open window, so the window is closed first and comes up
             // again with the chest.
             Close();
             Open(chest);
             // Counted before the lift, because a dragged stack has left its cell.
             berriesBefore = berriesHeld();
             InventoryDragHandler* drag = inventory->DragHandler();
             ASSERT_TRUE(drag->BeginMoving(CellOf(berries)));
             drag->ReleaseOn(FreeChestCell(), false);
             ASSERT_TRUE(chooser->IsOpen());
         },
         [&] { return !inventory->View()->IsOpen() && !chooser->IsOpen() && berriesHeld() == berriesBefore; }},
        {"Context Menu/Panel/Move Button",
         [&] {
             Open(chest);
             MenuOn(CellOf(berries));
         },
         [&] { return berriesHeld() == 0; }},
        // Money moved out through the menu becomes coins, and the panel offers as many again for
        // an advert (adverts run once the tutorial is over).
        {"Context Menu/Panel/Move Button",
         [&] {
             AdsSystem::Instance()->EnableAds();
             MenuOn(ChestCellOf(ItemFilterType::Money));
         },
         [&] { return !ChestCellOf(ItemFilterType::Money); }},
        {"Panels/Container/Take All Button", [] {}, [&] { return !ChestCellOf(ItemFilterType::Food) && berriesHeld() > 0; }},
        {"Panels/Container/Extra Money Button",
         [&] { ASSERT_TRUE(ButtonAt("Panels/Container/Extra Money Button")->GetGameObject().ActiveInHierarchy()); },
         [] { return OutsideServices::Advertising().IsShowing(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        c.arrange();
        // An ASSERT inside arrange returns from that lambda alone, so its failure has to be looked
        // up here, before a button is pressed in a half-arranged state.
        if (HasFatalFailure()) return;
        Button* button = ButtonAt(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(ClicksOf([&] { button->Press(); }), 1);
        EXPECT_TRUE(c.done());
    }
}

// A double tap uses the item at once: each tap clicks, and the use adds no click of its own.
TEST_F(InventoryButtonClicks, ADoubleTapClicksOncePerTap) {
    Item* knife = Named("Knife");
    ASSERT_TRUE(knife);
    Open();
    inventory->Add(knife, 1);
    auto* taps = inventory->GetComponent<InventoryItemContextMenu>();
    const SlotPtr cell = CellOf(knife);
    EXPECT_EQ(ClicksOf([&] {
                  // The gap between the taps exists only in the times passed in; no wait separates
                  // the calls. 0.1 seconds is well under the 0.4 that MenuOn waits for a tap to
                  // count as single.
                  taps->TapOn(cell, Time::time());
                  taps->TapOn(cell, Time::time() + 0.1f);
              }),
              2);
    EXPECT_EQ(inventory->ActiveSlot()->GetItem(), knife);
    EXPECT_FALSE(menu->IsOpen()) << "a double tap opens no menu";
}

} // namespace
} // namespace fp
