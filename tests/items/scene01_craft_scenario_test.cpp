// The first scene as a player meets it after the tutorials, in-process from the boot scene: walk
// up to the branches and stones and look at them until they are taken, craft an axe on the craft
// panel behind its time skip, take it in hand, save, and find both axes (one came with the
// starting backpack) in the state dump and in the saved "InventorySlots" record.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/runner/LaunchOptions.h"
#include "engine/runner/Services.h"
#include "engine/runner/StateDump.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameRecords.h"
#include "foundation/RecordEncryption.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/CollectableResource.h"
#include "items/Container.h"
#include "items/CraftWindow.h"
#include "items/InventoryManager.h"
#include "items/ItemsList.h"
#include "player/ItemUsageController.h"
#include "player/PlayerHandsView.h"
#include "player/PlayerManager.h"
#include "progression/DailyReward.h"
#include "support/InProcessGame.h"
#include "support/ScriptedMouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace fp {
namespace {

struct Scene01Craft : test::InProcessGame {
    Scene01Craft() : InProcessGame("fp-scene01-craft") {
        InputSystem& input = engine->AddSystem(std::make_unique<InputSystem>());
        mouse = static_cast<MouseBackend*>(&input.AddBackend(std::make_unique<MouseBackend>()));
    }
    CollectableResource* Pickup(const char* path) const {
        GameObject* g = engine->FindByPath(path);
        return g ? g->GetComponent<CollectableResource>() : nullptr;
    }
    // Stands a little short of the pick-up, turns the view down to it with the mouse and waits
    // for the look-ray to take it.
    bool LookUntilTaken(PlayerManager& hub, CollectableResource& pickup) {
        const Vector3 target = pickup.GetTransform().Position();
        const Vector3 stand = target + Vector3{0, 0, -1.2f};
        hub.LoadPose({stand.x, 0.62f, stand.z}, {0, 0, 0}, {0, 0, 0});
        Seconds(0.2f);
        const Transform& camera = *hub.HandsView()->GetTransform().Parent();
        const Vector3 eye = camera.Position();
        const float wanted = std::atan2(eye.y - target.y, target.z - eye.z);
        for (int i = 0; i < 600 && std::asin(-camera.Forward().y) < wanted; ++i) {
            mouse->pending = {0, -2};
            Seconds(1.0f / 60);
        }
        for (int i = 0; i < 180 && !pickup.IsCollected(); ++i) Seconds(1.0f / 60);
        return pickup.IsCollected();
    }
    using MouseBackend = test::ScriptedMouse;
    MouseBackend* mouse = nullptr;
};

TEST_F(Scene01Craft, GatherCraftAnAxeTakeItInHandSaveAndFindItInTheDumpAndTheRecord) {
    // A player who played the tutorials and chose the first scene.
    Services::Prefs().SetInt("AcceptAds", 1);
    Services::Records().SetEncoder(std::make_shared<EncryptedRecordEncoder>(EncryptedRecordEncoder::DefaultPassword));
    TutorialData tutorial;
    tutorial.IsBaseTutorialPassed = true;
    tutorial.CurrentTutorialNumber = 2;
    GameRecords::Save("TutorialData", tutorial);
    LaunchOptions::SetStartScene("SCENE_01");
    ASSERT_TRUE(engine->LoadSceneNow("Init"));
    Seconds(2.0f);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "SCENE_01");
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_NE(hub, nullptr);
    InventoryManager* inventory = hub->Inventory();
    ASSERT_NE(inventory, nullptr);
    const Content& content = engine->GetContent();
    Item* branch = content.Find<Item>("Branch");
    Item* stone = content.Find<Item>("Stone");
    Item* axe = content.Find<Item>("Axe");
    ASSERT_TRUE(branch && stone && axe);
    // The starting backpack of a player past the tutorials holds an axe and four branches.
    EXPECT_EQ(inventory->GetItemCount(axe), 1);
    EXPECT_EQ(inventory->GetItemCount(branch), 4);
    EXPECT_EQ(inventory->GetItemCount(stone), 0);

    // Gather: three branches and two stones, then two more branches and a stone.
    for (const char* path : {"Resources/Branches 1", "Resources/Stones 1", "Resources/Branches 2", "Resources/Stones 2"}) {
        SCOPED_TRACE(path);
        CollectableResource* pickup = Pickup(path);
        ASSERT_NE(pickup, nullptr);
        EXPECT_TRUE(LookUntilTaken(*hub, *pickup));
    }
    ASSERT_EQ(inventory->GetItemCount(branch), 9);
    ASSERT_EQ(inventory->GetItemCount(stone), 3);

    // Craft on the panel, as the inventory window shows it: the tools list, the axe's row.
    CraftWindow* craft = inventory->Craft();
    ASSERT_NE(craft, nullptr);
    craft->OnShowCraftWindow();
    craft->CraftCategoryButton(static_cast<int>(ReceiptCategoryFilter::Tools));
    ReceiptPanel* row = craft->RowOf(content.Find<Receipt>("Receipt_Axe"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->HaveCounts(), (std::vector<int>{9, 3}));
    ASSERT_TRUE(row->ReadyToOpen());
    const int minutesBefore = TimeSystem::Instance()->GetMinutesSinceStart();
    row->CraftButtonClick();
    ASSERT_TRUE(craft->IsCrafting());
    Seconds(1.0f);
    EXPECT_EQ(inventory->GetItemCount(axe), 1) << "the product comes when the skip ends";
    Seconds(3.0f);
    EXPECT_FALSE(craft->IsCrafting());
    EXPECT_GE(TimeSystem::Instance()->GetMinutesSinceStart() - minutesBefore, 45) << "the craft's 45 minutes were skipped";
    EXPECT_EQ(inventory->GetItemCount(axe), 2);
    EXPECT_EQ(inventory->GetItemCount(branch), 6);
    EXPECT_EQ(inventory->GetItemCount(stone), 0);

    // The new axe into the hands.
    const auto& cells = inventory->Items();
    const auto axeCell = std::find_if(cells.rbegin(), cells.rend(), [&](const SlotPtr& c) { return c->HasItem() && c->GetItem() == axe; });
    ASSERT_NE(axeCell, cells.rend());
    Seconds(0.6f);
    inventory->Usage().Use(*axeCell);
    Seconds(0.3f);
    EXPECT_EQ(inventory->ActiveSlot()->GetItem(), axe);
    ASSERT_NE(hub->HandsView()->ObjectInHands(), nullptr);
    EXPECT_EQ(hub->HandsView()->ObjectInHands()->Name(), "Axe");

    // Save through the save system, then look for the axes in the dump and the record.
    SaveSystem::Instance()->Save(false, false);
    const Json dump = DumpState(*engine);
    int axesInDump = 0;
    for (const Json& o : dump["objects"])
        if (o["path"] == "Inventory")
            for (const Json& c : o["components"])
                if (c["type"] == "InventoryManager")
                    for (const Json& line : c["fields"]["_contents"]) axesInDump += line == "Axe x1";
    EXPECT_EQ(axesInDump, 2) << "the dump's inventory lists both axes";

    const Container saved = GameRecords::Load<Container>("InventorySlots");
    const auto& ids = saved.IDs();
    ASSERT_EQ(ids.size(), saved.Counts().size());
    const auto units = [&](const Item* item) {
        int entries = 0, total = 0;
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == ItemsList::Instance()->GetItemID(item)) ++entries, total += saved.Counts()[i];
        return std::pair{entries, total};
    };
    EXPECT_EQ(units(axe), (std::pair{2, 2})) << "one entry per axe";
    EXPECT_EQ(units(branch).second, 6);
    EXPECT_EQ(units(stone).second, 0) << "every stone went into the axe";
}

} // namespace
} // namespace fp
