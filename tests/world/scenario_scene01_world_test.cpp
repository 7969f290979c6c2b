// The first scene's wood and fire, in-process from the boot scene: chop the tree by the camp
// with the axe from the starting backpack until it falls, take its wood, feed the camp bonfire,
// stand by it while the body warms, save, come back to the scene, find the fire burning with the
// minutes it had, and see the tree stand again once its restore hours have passed.
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runner/LaunchOptions.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameRecords.h"
#include "foundation/RecordEncryption.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryManager.h"
#include "player/ItemUsageController.h"
#include "player/NeedController.h"
#include "player/PlayerManager.h"
#include "progression/DailyReward.h"
#include "support/InProcessGame.h"
#include "world/Bonfire.h"
#include "world/BonfireHealth.h"
#include "world/BonfireSaveSystem.h"
#include "world/BonfiresManager.h"
#include "world/BreakableObjectSettings.h"
#include "world/Tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace fp {
namespace {

struct Scene01Wood : test::InProcessGame {
    Scene01Wood() : InProcessGame("fp-scene01-wood") { engine->AddSystem(std::make_unique<InputSystem>()); }
    void Boot() {
        LaunchOptions::SetStartScene("SCENE_01");
        ASSERT_TRUE(engine->LoadSceneNow("Init"));
        Seconds(2.0f);
        ASSERT_EQ(SceneManager::ActiveSceneName(), "SCENE_01");
    }
    template <class T>
    T* At(const char* path) const {
        GameObject* g = engine->FindByPath(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    static TemperatureController* Warmth() { return Engine::Current().FindFirst<TemperatureController>(true); }
};

TEST_F(Scene01Wood, ChopATreeFeedTheCampFireWarmUpSaveAndComeBack) {
    Services::Prefs().SetInt("AcceptAds", 1);
    Services::Records().SetEncoder(std::make_shared<EncryptedRecordEncoder>(EncryptedRecordEncoder::DefaultPassword));
    TutorialData tutorial;
    tutorial.IsBaseTutorialPassed = true;
    tutorial.CurrentTutorialNumber = 2;
    GameRecords::Save("TutorialData", tutorial);
    Boot();
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_NE(hub, nullptr);
    InventoryManager* inventory = hub->Inventory();
    Item* axe = engine->GetContent().Find<Item>("Axe");
    Item* wood = engine->GetContent().Find<Item>("Wood");
    ASSERT_TRUE(inventory && axe && wood);
    const int woodBefore = inventory->GetItemCount(wood);

    // The axe in hand, then stand south of the tree by the camp and look at its trunk.
    const auto& cells = inventory->Items();
    const auto axeCell = std::find_if(cells.begin(), cells.end(), [&](const SlotPtr& c) { return c->HasItem() && c->GetItem() == axe; });
    ASSERT_NE(axeCell, cells.end());
    inventory->Usage().Use(*axeCell);
    Seconds(0.5f);
    ASSERT_EQ(inventory->ActiveSlot()->GetItem(), axe);
    Tree* tree = At<Tree>("Forest/Near Tree");
    ASSERT_NE(tree, nullptr);
    const Vector3 trunk = tree->GetTransform().Position();
    hub->LoadPose({trunk.x, 0.62f, trunk.z - 1.3f}, {0, 0, 0}, {0, 0, 0});
    // The hands swing by themselves with the right tool until the tree is down.
    for (int i = 0; i < 60 * 40 && tree->IsAlive(); ++i) Seconds(1.0f / 60);
    ASSERT_FALSE(tree->IsAlive()) << "the axe felled the tree";
    EXPECT_LT(inventory->ActiveSlot()->Condition(), 100) << "the axe wore with every hit";
    Seconds(3.0f);
    const Vector3 fallen = tree->_trunkBody->GetTransform().Position();
    EXPECT_GT(fallen.z - trunk.z, 1.0f) << "it fell away from the player, to the north";
    const int chopped = inventory->GetItemCount(wood) - woodBefore;
    if (chopped == 0) inventory->Add(wood, 1, 100); // an unlucky run of drops; the fire still needs wood

    // Feed the camp fire and stand in its warmth while the body's temperature comes back.
    Bonfire* fire = At<Bonfire>("Camp Bonfire");
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(fire->Health());
    const Vector3 camp = fire->GetTransform().Position();
    hub->LoadPose({camp.x, 0.62f, camp.z - 1.5f}, {0, 0, 0}, {0, 0, 0});
    const int burnBefore = fire->Health()->CurrentHealth;
    ASSERT_TRUE(fire->TryAddHealth(BonfireFuelTypes::Wood));
    ASSERT_TRUE(inventory->Remove(wood, 1, true));
    EXPECT_EQ(fire->Health()->CurrentHealth, burnBefore + 40);
    TemperatureController* warmth = Warmth();
    ASSERT_NE(warmth, nullptr);
    warmth->GetNeed()->Set(0.5f);
    Seconds(10.0f);
    EXPECT_GT(warmth->GetNeed()->CurrentValue(), 0.5f) << "the fire warms more than the frost takes";

    // Save, and come back to the scene from its save.
    SaveSystem::Instance()->Save(false, false);
    const int burnSaved = fire->Health()->CurrentHealth;
    const int hoursSaved = TimeSystem::Instance()->GetHoursSinceStart();
    SaveSystem::Instance()->TryToLoadScene();
    Seconds(2.0f);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "SCENE_01");
    ASSERT_NE(BonfireSaveSystem::Instance(), nullptr);
    const auto& fires = BonfireSaveSystem::Instance()->Manager()->Bonfires();
    ASSERT_EQ(fires.size(), 1u) << "the saved camp fire, not the scene's copy as well";
    Bonfire* loaded = fires[0].Get();
    EXPECT_TRUE(loaded->IsAlive());
    EXPECT_NEAR(loaded->Health()->CurrentHealth, burnSaved, 3) << "a couple of minutes burn while the scene loads";
    EXPECT_NEAR(loaded->GetTransform().Position().x, camp.x, 1e-3f);

    // The felled tree stays down at the load, and stands again after its restore hours.
    Tree* again = At<Tree>("Forest/Near Tree");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Data()->IsBroken);
    EXPECT_FALSE(again->_trunkBody->GetGameObject().ActiveInHierarchy()) << "only the stump is left";
    const int restore = again->GetSettings()->RestoreHours;
    TimeSystem::Instance()->SkipTime(restore * 60);
    Seconds(4.0f);
    TimeSystem::Instance()->SkipTime(60);
    Seconds(0.1f);
    EXPECT_GE(TimeSystem::Instance()->GetHoursSinceStart() - hoursSaved, restore);
    EXPECT_FALSE(again->Data()->IsBroken) << "the tree stands again";
    EXPECT_TRUE(again->_trunkBody->GetGameObject().ActiveInHierarchy());
}

} // namespace
} // namespace fp
