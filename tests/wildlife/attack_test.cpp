// The melee strike: reach and cone at their exact edges, the cooldown, and a pause that starts
// the cooldown again.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "wildlife/AttackHandler.h"
#include "wildlife/ComplexHittableCollider.h"
#include "wildlife/Fakes.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

struct AttackFixture : ::testing::Test {
    Engine engine;
    CombatActor* wolf = nullptr;
    AI::AttackHandler* jaws = nullptr;
    GameObject* deer = nullptr;

    AttackFixture() {
        engine.NewEmptyScene("Attack Test");
        GameObject* w = engine.CreateObject("Wolf");
        w->AddComponent<FakeHealth>();
        w->AddComponent<FakeSenses>();
        ReadContext ctx;
        wolf = w->AddComponent<CombatActor>();
        CombatActor::StaticType().Read(wolf, Json{{"_canUpdateGoal", true}}, ctx);
        CombatActorData d;
        d.Threat = 6;
        // This range decides when the goal turns to Attack; the handler's own Range below decides
        // whether a strike lands.
        d.AttackRange = 2;
        wolf->SetCombatActorData(d);
        jaws = w->AddComponent<AI::AttackHandler>();
        AttackSettings s;
        s.Range = 2;
        s.Angle = 90;
        s.Cooldown = 1;
        // A fixed 15 per strike takes the deer from 100 to 85 and then to 70.
        s.DamageProvider._overrideDamage = 15;
        jaws->Init(s);
        deer = engine.CreateObject("Deer");
        deer->AddComponent<ComplexHittableCollider>();
        deer->AddComponent<CombatActor>();
        engine.Step(1.0f / 60);
    }
    float DeerHealth() const { return deer->GetComponent<ComplexHittableCollider>()->GetAbsoluteHealth(); }
};

TEST_F(AttackFixture, AStrikeLandsWithinReachAndCone) {
    struct Case {
        const char* what;
        Vector3 at;
        bool lands;
    };
    // With x and z both 1.414 the deer is exactly 2 away and 45 degrees off the forward axis, half
    // of the 90 degree cone.
    const float edge = 2 / std::sqrt(2.0f);
    // The case outside the cone is about 1.70 away, well within reach, but about 50 degrees off
    // axis, so only the angle rejects it.
    const Case cases[] = {
        {"ahead", {0, 0, 1}, true},
        {"exactly at the reach", {0, 0, 2}, true},
        {"exactly on the cone's edge", {edge, 0, edge}, true},
        {"beyond the reach", {0, 0, 2.05f}, false},
        {"outside the cone", {1.3f, 0, 1.1f}, false},
        {"behind", {0, 0, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deer->GetTransform().SetPosition(c.at);
        // Health carries over from case to case, so each strike is compared with the value just
        // before it.
        const float before = DeerHealth();
        EXPECT_EQ(jaws->Attack(*deer), c.lands);
        EXPECT_FLOAT_EQ(DeerHealth(), c.lands ? before - 15 : before);
    }
}

TEST_F(AttackFixture, AnAttackingWolfStrikesOnItsCooldownAndAPauseStartsItAgain) {
    deer->GetTransform().SetPosition({0, 0, 1});
    wolf->GetComponent<FakeSenses>()->victim = deer->GetComponent<CombatActor>();
    jaws->SetEvents();
    wolf->UpdateGoal();
    ASSERT_EQ(wolf->GetGoal(), CombatGoal::Attack);
    ASSERT_TRUE(jaws->IsActive());
    // 50 frames are 0.83 s and the 15 after them make 1.08 s, so the two checks sit on either side
    // of the cooldown.
    engine.RunFrames(50, 1.0f / 60);
    EXPECT_FLOAT_EQ(DeerHealth(), 100); // not yet a second
    engine.RunFrames(15, 1.0f / 60);
    EXPECT_FLOAT_EQ(DeerHealth(), 85);
    engine.RunFrames(50, 1.0f / 60);
    jaws->Pause();
    jaws->Resume(); // the cooldown starts over
    engine.RunFrames(50, 1.0f / 60);
    // Without the restart the second strike would have come about five frames after Resume.
    EXPECT_FLOAT_EQ(DeerHealth(), 85);
    engine.RunFrames(15, 1.0f / 60);
    EXPECT_FLOAT_EQ(DeerHealth(), 70);

    // Any other goal stops the strikes.
    wolf->GetComponent<FakeSenses>()->victim.Reset();
    wolf->UpdateGoal();
    EXPECT_FALSE(jaws->IsActive());
}

} // namespace
} // namespace fp::test
