// After death: loot falls out of the corpse, which sinks and goes; a panicking animal bleeds.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/TimeSystem.h"
#include "items/CollectableResource.h"
#include "player/HitData.h"
#include "wildlife/AnimalController.h"
#include "wildlife/ComplexHittableCollider.h"
#include "wildlife/DeathHandler.h"
#include "wildlife/Fakes.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

struct DeathFixture : ::testing::Test {
    Engine engine;
    AnimalConfig config;
    AnimalController* wolf = nullptr;

    DeathFixture() {
        engine.NewEmptyScene("Death Test");
        config.DeathSettings.TimeToDropLoot = 1;
        config.DeathSettings.TimeToDisappear = 2;
        GameObject* g = engine.CreateObject("Wolf");
        g->GetTransform().SetPosition({4, 0, 4});
        g->AddComponent<ComplexHittableCollider>();
        g->AddComponent<FakeSenses>();
        g->AddComponent<CombatActor>();
        g->AddComponent<DeathHandler>();
        g->AddComponent<AI::BleedingComponent>();
        wolf = g->AddComponent<AnimalController>();
        wolf->Config = &config;
        for (IEventable* e : g->GetComponentsInChildren<IEventable>(true)) e->SetEvents();
    }
    void Kill() {
        HitData hit;
        hit.Damage = 1000;
        wolf->Hit(hit);
    }
    std::vector<CollectableResource*> Pickups() const { return engine.FindAll<CollectableResource>(); }
};

TEST_F(DeathFixture, LootFallsOnceEachAndTheCorpseSinksAndGoes) {
    LootSettings meat;
    meat.Template = "MeatPickup";
    meat.Quantity = 2;
    meat.Chance = 0; // every entry drops, whatever its chance
    LootSettings more = meat;
    more.Quantity = 1;
    config.DeathSettings.LootSettingsList = {meat, more};
    Handle<GameObject> body(&wolf->GetGameObject());
    Kill();
    engine.RunFrames(45, 0.02f);
    EXPECT_TRUE(Pickups().empty()); // not before its second
    engine.RunFrames(10, 0.02f);
    std::vector<CollectableResource*> drops = Pickups();
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0]->Quantity + drops[1]->Quantity, 3);
    for (CollectableResource* d : drops) {
        const Vector3 p = d->GetTransform().Position();
        EXPECT_NEAR(p.y, 3, 0.2f);
        EXPECT_LE(std::abs(p.x - 4), 1.0f);
    }
    engine.RunFrames(50 * 2 + 50 * 3, 0.02f); // two seconds, then half the sinking
    ASSERT_TRUE(body);
    EXPECT_LT(body->GetTransform().Position().y, -0.5f);
    engine.RunFrames(50 * 4, 0.02f);
    EXPECT_FALSE(body); // gone six seconds after it began to sink
}

TEST_F(DeathFixture, AFallingCorpseLandsAndStillSinksAndGoes) {
    GameObject* ground = engine.CreateObject("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    wolf->GetTransform().SetPosition({4, 1, 4});
    auto* hook = wolf->GetGameObject().AddComponent<AI::RigidBodyDeathHandler>();
    ReadContext ctx;
    AI::RigidBodyDeathHandler::StaticType().Read(hook, Json{{"_colliderCenter", {0, 0.5f, 0}}}, ctx);
    Handle<GameObject> body(&wolf->GetGameObject());
    Kill();
    ASSERT_NE(hook->Body(), nullptr);
    engine.RunFrames(50 * 2, 0.02f); // no player holds a weapon: it just drops
    EXPECT_NEAR(body->GetTransform().Position().y, 0, 0.05f) << "the sphere rests on the snow";
    EXPECT_NEAR(body->GetTransform().Position().x, 4, 0.05f);
    engine.RunFrames(50 * 1 + 50 * 5 + 25, 0.02f); // three seconds dead, then the whole sinking
    ASSERT_TRUE(body);
    // A falling body would have kept gathering speed under the sinking and dropped away at its end.
    EXPECT_NEAR(body->GetTransform().Position().y, -DeathHandler::SinkDepth, 0.05f);
    engine.RunFrames(50, 0.02f);
    EXPECT_FALSE(body);
}

TEST_F(DeathFixture, APanickingAnimalBleedsItsHealthAwayOverItsHours) {
    auto* bleeding = wolf->GetComponent<AI::BleedingComponent>();
    EXPECT_FALSE(bleeding->ShouldBleed());
    wolf->GetComponent<CombatActor>()->GoalChanged().Raise(CombatGoal::Panic);
    // The actor's own goal is still none: make the mapping see Panic.
    ReadContext ctx;
    CombatActor::StaticType().Read(wolf->GetComponent<CombatActor>(), Json{{"_goal", "Panic"}}, ctx);
    wolf->UpdateGoal();
    ASSERT_TRUE(bleeding->ShouldBleed());
    EXPECT_FLOAT_EQ(bleeding->DamagePerMinute(), 100.0f / 120);
    for (int minute = 0; minute < 60; ++minute) TimeSystem::NewMinute.Raise(minute);
    EXPECT_NEAR(wolf->GetNormalizedHealth(), 0.5f, 1e-4f);
    for (int minute = 0; minute < 61; ++minute) TimeSystem::NewMinute.Raise(minute);
    EXPECT_FLOAT_EQ(wolf->GetNormalizedHealth(), 0);
    EXPECT_FALSE(bleeding->ShouldBleed()); // death stopped it
}

} // namespace
} // namespace fp::test
