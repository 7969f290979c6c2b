// The first scene as a player meets it after the tutorials, in-process from the boot scene: craft
// a bonfire and a shelter on the craft panel, place each through its preview where the look
// finds the ground, confirm with the E key, and find both standing after the craft's time skip,
// in the scene's saved records, and again after the scene is entered anew.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/runner/LaunchOptions.h"
#include "engine/runner/Services.h"
#include "foundation/GameRecords.h"
#include "foundation/RecordEncryption.h"
#include "foundation/SaveSystem.h"
#include "items/CraftWindow.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/Receipt.h"
#include "items/ReceiptPanel.h"
#include "player/InteractionHandler.h"
#include "player/PlayerHandsView.h"
#include "player/PlayerManager.h"
#include "player/Vision.h"
#include "progression/DailyReward.h"
#include "support/InProcessGame.h"
#include "world/Bonfire.h"
#include "world/BuildingDummy.h"
#include "world/BuildingHandler.h"
#include "world/Shelter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fp {
namespace {

struct Scene01Build : test::InProcessGame {
    struct Keys : IInputBackend {
        Vector2 motion{0, 0};
        std::vector<std::string> down, up;
        void Poll(InputSystem& in) override {
            if (motion.x != 0 || motion.y != 0) in.MouseMotion(motion);
            motion = {0, 0};
            for (auto& k : down) in.KeyDown(k);
            for (auto& k : up) in.KeyUp(k);
            down.clear();
            up.clear();
        }
    };
    Keys* keys = nullptr;
    Scene01Build() : InProcessGame("fp-scene01-build") {}
    void Press(const char* key) {
        keys->down.push_back(key);
        Seconds(1.0f / 60);
        keys->up.push_back(key);
        Seconds(1.0f / 60);
    }
    // From the boot scene into the first scene.
    void Boot(const char* scene = "SCENE_01") {
        Services::Records().SetEncoder(std::make_shared<EncryptedRecordEncoder>(EncryptedRecordEncoder::DefaultPassword));
        InputSystem& input = engine->AddSystem(std::make_unique<InputSystem>());
        keys = static_cast<Keys*>(&input.AddBackend(std::make_unique<Keys>()));
        ASSERT_TRUE(engine->LoadSceneNow("Init"));
        Seconds(2.0f);
        ASSERT_EQ(SceneManager::ActiveSceneName(), scene);
    }
    // Stands at a spot facing +Z and tips the view down with the mouse until it looks `degrees` down.
    void StandAndLookDown(PlayerManager& hub, const Vector3& at, float degrees) {
        hub.LoadPose({at.x, 0.62f, at.z}, {0, 0, 0}, {0, 0, 0});
        Seconds(0.2f);
        const Transform& camera = *hub.HandsView()->GetTransform().Parent();
        for (int i = 0; i < 600 && std::asin(-camera.Forward().y) * 57.3f < degrees; ++i) {
            keys->motion = {0, -2};
            Seconds(1.0f / 60);
        }
        Seconds(1);
    }
    // The recipe's ingredients into the backpack, then its row's craft button on the panel.
    void CraftOnThePanel(PlayerManager& hub, const char* recipeName) {
        InventoryManager& inventory = *hub.Inventory();
        Receipt* recipe = engine->GetContent().Find<Receipt>(recipeName);
        ASSERT_NE(recipe, nullptr);
        for (size_t i = 0; i < recipe->Resources.Items.size(); ++i) inventory.Add(recipe->Resources.Items[i], recipe->Resources.Counts[i]);
        hub.TryOpenInventory();
        CraftWindow& craft = *inventory.Craft();
        craft.OnShowCraftWindow();
        craft.CraftCategoryButton(static_cast<int>(ReceiptCategoryFilter::Build));
        ReceiptPanel* row = craft.RowOf(recipe);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->ReadyToOpen());
        row->CraftButtonClick();
    }
};

TEST_F(Scene01Build, CraftPlaceAndConfirmABonfireAndAShelterThatStandAndAreSavedWithTheScene) {
    // A player who played the tutorials and chose the first scene.
    Services::Prefs().SetInt("AcceptAds", 1);
    Services::Records().SetEncoder(std::make_shared<EncryptedRecordEncoder>(EncryptedRecordEncoder::DefaultPassword));
    TutorialData tutorial;
    tutorial.IsBaseTutorialPassed = true;
    tutorial.CurrentTutorialNumber = 2;
    GameRecords::Save("TutorialData", tutorial);
    LaunchOptions::SetStartScene("SCENE_01");
    Boot();
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_NE(hub, nullptr);
    BuildingHandler& builder = *hub->BuildHandler();
    const size_t bonfiresBefore = engine->FindAll<Bonfire>().size();

    struct Structure {
        const char* recipe;
        Vector3 standAt;
        const char* built;
    } structures[] = {{"Receipt_Bonfire", {-4, 0, -8}, "BonfireModel"}, {"Receipt_Shelter", {-9, 0, -14}, "ShelterModel"}};
    std::vector<Vector3> placed;
    for (const Structure& s : structures) {
        SCOPED_TRACE(s.recipe);
        CraftOnThePanel(*hub, s.recipe);
        ASSERT_TRUE(builder.IsBuildingMode()) << "the building recipe hands over to placing";
        EXPECT_FALSE(hub->InventoryWindow()->IsOpen());
        StandAndLookDown(*hub, s.standAt, 40);
        BuildingDummy* preview = builder.CurrentDummy();
        ASSERT_NE(preview, nullptr);
        EXPECT_LT(glm::length(preview->GetTransform().Position() - hub->Vision()->Position()), 0.05f);
        ASSERT_TRUE(builder.IsReadyToBuild()) << preview->TouchedCount() << " in the way";
        const Vector3 spot = preview->GetTransform().GetChild(0)->Position();
        Seconds(0.5f);
        Press("E");
        EXPECT_TRUE(hub->Inventory()->Craft()->IsCrafting());
        Seconds(4);
        EXPECT_FALSE(builder.IsBuildingMode());
        GameObject* built = builder.LastBuilt();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->Name(), s.built);
        EXPECT_LT(glm::length(built->GetTransform().Position() - spot), 0.05f);
        placed.push_back(built->GetTransform().Position());
    }
    EXPECT_EQ(engine->FindAll<Bonfire>().size(), bonfiresBefore + 1);

    // The camp's own shelter is a place to sleep: looking at it sets the context button to Sleep.
    StandAndLookDown(*hub, {7, 0, 7.2f}, 0);
    EXPECT_EQ(hub->Interaction()->CurrentInteractionType(), InteractionTypes::Sleep);

    // Saved with the scene after the craft, and standing again when the scene is entered anew.
    Json count;
    ASSERT_TRUE(GameRecords::LoadJson("SCENE_01Shelter", count));
    EXPECT_EQ(count, 1); // the camp's own shelter is not saved
    ASSERT_TRUE(GameRecords::LoadJson("SCENE_01Bonfire", count));
    EXPECT_EQ(count.get<int>(), static_cast<int>(bonfiresBefore) + 1);
    // The next launch continues the saved game in the same scene.
    engine.reset();
    services.reset();
    services = std::make_unique<ScopedServices>(folder.Path());
    engine = std::make_unique<Engine>();
    LaunchOptions::SetStartScene(std::nullopt);
    Boot("Main_Menu"); // a saved game waits behind the menu's continue
    ASSERT_TRUE(engine->LoadSceneNow("SCENE_01"));
    Seconds(1);
    const auto near = [&](const Vector3& where, auto found) {
        for (auto* object : found)
            if (glm::length(object->GetTransform().Position() - where) < 0.05f) return true;
        return false;
    };
    EXPECT_TRUE(near(placed[0], engine->FindAll<Bonfire>()));
    EXPECT_TRUE(near(placed[1], engine->FindAll<Shelter>()));
}

} // namespace
} // namespace fp
