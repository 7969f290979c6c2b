// After death: loot falls out of the corpse, which sinks and goes; a panicking animal bleeds.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/MeshRenderer.h"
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
    void Ground() {
        GameObject* ground = engine.CreateObject("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    }
    // The shown pieces of blood: drops, stains or trail marks, by the name of their shape.
    std::vector<MeshRenderer*> Shown(std::string_view name) const {
        std::vector<MeshRenderer*> shown = engine.FindAll<MeshRenderer>();
        std::erase_if(shown, [&](MeshRenderer* r) { return r->GetGameObject().Name() != name; });
        return shown;
    }
    template <class T> void Set(const Json& fields) {
        ReadContext ctx;
        T::StaticType().Read(wolf->GetComponent<T>(), fields, ctx);
    }
    void Panic() {
        ReadContext ctx;
        CombatActor::StaticType().Read(wolf->GetComponent<CombatActor>(), Json{{"_goal", "Panic"}}, ctx);
        wolf->UpdateGoal();
    }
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
    Ground();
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

TEST_F(DeathFixture, DeathSpraysBloodThatStainsTheSnowFlatWhereItLandsForHalfAMinute) {
    Ground();
    Set<DeathHandler>({{"_bloodSphere", "BloodDrop"}, {"_countOfBlood", 5}});
    Kill();
    std::vector<MeshRenderer*> drops = Shown("Blood Drop");
    ASSERT_EQ(drops.size(), 5u);
    for (MeshRenderer* d : drops) {
        const Vector3 p = d->GetTransform().Position();
        EXPECT_TRUE(p.y >= 2 && p.y <= 3 && std::abs(p.x - 4) <= 0.1f) << p.x << " " << p.y;
    }
    engine.RunFrames(50 * 3, 0.02f);
    EXPECT_TRUE(Shown("Blood Drop").empty()) << "every drop has landed and gone";
    const std::vector<MeshRenderer*> stains = Shown("Stain");
    ASSERT_EQ(stains.size(), 5u) << "one stain a drop, however often it bounced";
    for (MeshRenderer* stain : stains) {
        const Transform& t = stain->GetTransform();
        EXPECT_TRUE(t.Position().y >= 0 && t.Position().y < 0.04f) << t.Position().y << ": on the snow, where the drop came to rest";
        EXPECT_GT(t.Up().y, 0.99f) << "lying flat on the snow";
    }
    engine.RunFrames(50 * 26, 0.02f); // 29 s: the drops landed after half a second or more
    EXPECT_EQ(Shown("Stain").size(), 5u);
    engine.RunFrames(50 * 5, 0.02f);
    EXPECT_TRUE(Shown("Stain").empty());
    EXPECT_EQ(ObjectPool::Get().AvailableCount("BloodStain"), 5);
}

TEST_F(DeathFixture, APanickingAnimalLeavesATrailThatAPauseGapsAndDeathEnds) {
    Set<AI::BleedingComponent>({{"_bleedingBloodFx", "BleedFx"}, {"_fxSpawnFrequency", 0.5f}});
    Panic();
    engine.RunFrames(60, 0.02f); // 1.2 s: marks at 0, 0.5 and 1.0 s
    EXPECT_EQ(Shown("Bleed Fx").size(), 3u);
    auto* bleeding = wolf->GetComponent<AI::BleedingComponent>();
    bleeding->Pause();
    engine.RunFrames(50, 0.02f); // 2.2 s: none at 1.5 and 2.0 s
    EXPECT_EQ(Shown("Bleed Fx").size(), 3u);
    bleeding->Resume();
    engine.RunFrames(10, 0.02f); // 2.4 s: the schedule kept its beat, the next is due at 2.5 s
    EXPECT_EQ(Shown("Bleed Fx").size(), 3u);
    engine.RunFrames(10, 0.02f);
    EXPECT_EQ(Shown("Bleed Fx").size(), 4u);
    Kill();
    engine.RunFrames(50 * 28, 0.02f); // 30.6 s: the first two marks are back in the pool, no new ones
    EXPECT_EQ(Shown("Bleed Fx").size(), 2u);
    engine.RunFrames(50 * 3, 0.02f);
    EXPECT_TRUE(Shown("Bleed Fx").empty());
}

} // namespace
} // namespace fp::test
