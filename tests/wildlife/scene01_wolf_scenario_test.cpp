// The first scene's wolf, in-process from the boot scene: it comes from its spawn rule onto its
// route and walks it, hears the player come close, hunts and bites, is struck down with the axe
// from the starting backpack, drops its meat and skin, which the player picks up, sinks and goes,
// and is booked to come back after its hours.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/runner/LaunchOptions.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/CollectableResource.h"
#include "items/InventoryManager.h"
#include "player/HealthController.h"
#include "player/PlayerHandsView.h"
#include "player/ItemUsageController.h"
#include "player/PlayerManager.h"
#include "support/InProcessGame.h"
#include "world/Bonfire.h"
#include "world/BonfireHealth.h"
#include "support/ScriptedMouse.h"
#include "wildlife/AIMovementController.h"
#include "wildlife/AnimalController.h"
#include "wildlife/CombatActor.h"
#include "wildlife/DamageSenseTargetSupplier.h"
#include "wildlife/SpawnRule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace fp {
namespace {

struct Scene01Wolf : test::InProcessGame {
    Scene01Wolf() : InProcessGame("fp-scene01-wolf") {
        InputSystem& input = engine->AddSystem(std::make_unique<InputSystem>());
        mouse = static_cast<test::ScriptedMouse*>(&input.AddBackend(std::make_unique<test::ScriptedMouse>()));
    }
    test::ScriptedMouse* mouse = nullptr;
    void Boot() {
        TutorialData tutorial;
        tutorial.IsBaseTutorialPassed = true;
        tutorial.CurrentTutorialNumber = 2;
        GameRecords::Save("TutorialData", tutorial);
        Services::Prefs().SetInt("AcceptAds", 1);
        LaunchOptions::SetStartScene("SCENE_01");
        ASSERT_TRUE(engine->LoadSceneNow("Init"));
        Seconds(2.0f);
        ASSERT_EQ(SceneManager::ActiveSceneName(), "SCENE_01");
    }
    // One frame of the player keeping near `at`, turned to `target`: a step and a turn when it
    // is off, and the view lowered with the mouse until it looks at the target.
    void Face(PlayerManager& hub, const Vector3& at, const Vector3& target) {
        const Transform& body = hub.GetTransform();
        const float yaw = std::atan2(target.x - at.x, target.z - at.z);
        const Vector3 f = body.Forward();
        const float turnedBy = std::abs(std::remainder(std::atan2(f.x, f.z) - yaw, 6.2831853f));
        if (glm::distance(Flat(body.Position()), Flat(at)) > 0.4f || turnedBy > 0.2f) hub.LoadPose({at.x, 0.62f, at.z}, {0, yaw * 57.29578f, 0}, {0, 0, 0});
        const Transform& camera = *hub.HandsView()->GetTransform().Parent();
        const Vector3 eye = camera.Position();
        const float wanted = std::atan2(eye.y - target.y, glm::distance(Flat(eye), Flat(target)));
        if (std::asin(-camera.Forward().y) < wanted) mouse->pending = {0, -2};
        Seconds(1.0f / 60);
    }
    static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
    // The scene's one wolf among its animals.
    AnimalController* Wolf() const {
        std::vector<AnimalController*> wolves = engine->FindAll<AnimalController>();
        std::erase_if(wolves, [](AnimalController* a) { return !a->Config || a->Config->Name != "Wolf"; });
        EXPECT_EQ(wolves.size(), 1u) << "the scene's rule holds one wolf";
        return wolves.empty() ? nullptr : wolves[0];
    }
};

TEST_F(Scene01Wolf, TheWolfPatrolsHuntsBitesIsKilledWithTheAxeAndLeavesItsLoot) {
    Boot();
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_NE(hub, nullptr);
    AnimalController* wolf = Wolf();
    ASSERT_NE(wolf, nullptr);
    Handle<GameObject> body(&wolf->GetGameObject());
    EXPECT_EQ(wolf->Config->Name, "Wolf");

    // It walks its route far from the camp.
    const Vector3 start = wolf->GetTransform().Position();
    EXPECT_LT(glm::distance(Flat(start), Vector3(-45, 0, -35)), 4.0f) << "placed on its route's first way-point";
    Seconds(4.0f);
    EXPECT_GT(glm::distance(wolf->GetTransform().Position(), start), 2.0f) << "it patrols";
    EXPECT_EQ(wolf->Goal(), AITarget::Patrol);

    // The player comes within earshot: the wolf hunts and bites.
    int hunted = 0;
    auto token = DamageSenseTargetSupplier::OnSetAttacker.Attach([&](AnimalConfig* c) { hunted += c == wolf->Config; });
    const Vector3 seen = wolf->GetTransform().Position();
    Face(*hub, seen + Vector3(4, 0, 0), seen);
    const float healthBefore = hub->CurrentHealth();
    for (int i = 0; i < 60 * 15 && hub->CurrentHealth() >= healthBefore; ++i) Seconds(1.0f / 60);
    EXPECT_LT(hub->CurrentHealth(), healthBefore) << "bitten";
    EXPECT_GT(hunted, 0) << "the player knows it is hunted";
    DamageSenseTargetSupplier::OnSetAttacker.Detach(token);

    // The axe in hand; the player keeps facing the wolf and stays at arm's length while it swings.
    InventoryManager* inventory = hub->Inventory();
    Item* axe = engine->GetContent().Find<Item>("Axe");
    const auto& cells = inventory->Items();
    const auto axeCell = std::find_if(cells.begin(), cells.end(), [&](const SlotPtr& c) { return c->HasItem() && c->GetItem() == axe; });
    ASSERT_NE(axeCell, cells.end());
    inventory->Usage().Use(*axeCell);
    for (int i = 0; i < 60 * 30 && wolf->GetNormalizedHealth() > 0; ++i) {
        const Vector3 w = wolf->GetTransform().Position();
        Vector3 away = Flat(hub->GetTransform().Position() - w);
        away = glm::length(away) > 0.1f ? glm::normalize(away) : Vector3(1, 0, 0);
        Face(*hub, w + away * 1.2f, w + Vector3(0, 0.8f, 0));
    }
    ASSERT_EQ(wolf->GetNormalizedHealth(), 0) << "the axe killed the wolf";
    const Vector3 grave = wolf->GetTransform().Position();
    hub->LoadPose({grave.x + 3, 0.62f, grave.z}, {0, 0, 0}, {0, 0, 0}); // out of the loot's way

    // Meat and a skin fall out of it a moment later; the player takes them.
    Seconds(3.0f);
    std::vector<CollectableResource*> loot = engine->FindAll<CollectableResource>();
    std::erase_if(loot, [&](CollectableResource* c) { return glm::distance(Flat(c->GetTransform().Position()), Flat(grave)) > 3; });
    ASSERT_EQ(loot.size(), 2u);
    Item* meat = engine->GetContent().Find<Item>("RawMeat");
    const int meatBefore = inventory->GetItemCount(meat);
    for (CollectableResource* pickup : loot) {
        const Vector3 p = pickup->GetTransform().Position();
        for (int i = 0; i < 240 && !pickup->IsCollected(); ++i) {
            Face(*hub, p + Vector3(0, 0, -1.2f), p);
        }
        EXPECT_TRUE(pickup->IsCollected());
    }
    EXPECT_EQ(inventory->GetItemCount(meat), meatBefore + 2);

    // The body sinks and goes, and the rule holds the death until its hours have passed.
    Seconds(30.0f);
    EXPECT_FALSE(body) << "the corpse is gone";
    auto* rule = engine->GetContent().Find<AI::SpawnRule>("SCENE_01 Wolves");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetDeadAmount(), 1);
    EXPECT_TRUE(rule->GetInfoToRespawn(TimeSystem::Instance()->GetHoursSinceStart()).empty());
}

TEST_F(Scene01Wolf, ALitBonfireKeepsTheHuntingWolfAwayFromThePlayerBesideIt) {
    Boot();
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_NE(hub, nullptr);
    auto* fire = engine->FindByPath("Camp Bonfire")->GetComponent<Bonfire>();
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(fire->TryAddHealth(BonfireFuelTypes::Wood));
    ASSERT_TRUE(fire->Health()->IsAlive());
    const Vector3 camp = fire->GetTransform().Position();
    Seconds(3.5f); // the fire's keep-away grows to its full reach
    AnimalController* wolf = Wolf();
    ASSERT_NE(wolf, nullptr);
    const Vector3 player = camp + Vector3(1.5f, 0, 0);
    hub->LoadPose({player.x, 0.62f, player.z}, {0, -90, 0}, {0, 0, 0});
    // Within earshot of the player, just beyond the fire's reach, facing the player.
    wolf->GetComponent<AIMovementController>()->SetPosition(player + Vector3(0, 0, 5.5f));
    wolf->GetTransform().SetEulerAngles({0, 180, 0});
    const float healthBefore = hub->CurrentHealth();
    float closest = 1e9f;
    bool hunted = false;
    for (int i = 0; i < 60 * 12; ++i) {
        Seconds(1.0f / 60);
        closest = std::min(closest, glm::distance(Flat(wolf->GetTransform().Position()), Flat(hub->GetTransform().Position())));
        hunted = hunted || wolf->Goal() == AITarget::Follow || wolf->Goal() == AITarget::Attack;
    }
    EXPECT_TRUE(hunted) << "the wolf saw or heard the player";
    EXPECT_GT(closest, 3.0f) << "it went no nearer than the fire allows";
    EXPECT_FLOAT_EQ(hub->CurrentHealth(), healthBefore) << "never bitten";
}

} // namespace
} // namespace fp
