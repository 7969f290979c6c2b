// Fighters and the threat registry: the goal choice at its exact thresholds, the registry's
// buckets and order, and unregistering under the threat an actor was filed with.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "player/IHaveHealth.h"
#include "wildlife/Fakes.h"
#include "wildlife/CombatActor.h"
#include "wildlife/CombatActorRegistry.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

struct CombatFixture : ::testing::Test {
    Engine engine;
    CombatActorRegistry* registry = nullptr;

    CombatFixture() {
        engine.NewEmptyScene("Combat Test");
        registry = engine.CreateObject("Registry")->AddComponent<CombatActorRegistry>();
    }

    // An actor without senses perceives nothing, so senses are added only for those whose goal a
    // test drives. The threat is set before the first step, and so before the actor is filed.
    CombatActor* Actor(const std::string& name, float threat, const Vector3& at = Vector3(0), bool senses = false) {
        GameObject* g = engine.CreateObject(name);
        g->GetTransform().SetPosition(at);
        g->AddComponent<FakeHealth>();
        if (senses) g->AddComponent<FakeSenses>();
        auto* a = g->AddComponent<CombatActor>();
        CombatActorData d;
        d.Threat = threat;
        a->SetCombatActorData(d);
        return a;
    }
    // Dereferences without a check, so it is only for actors created with senses set to true.
    static FakeSenses& Senses(CombatActor* a) { return *a->GetGameObject().GetComponent<FakeSenses>(); }
    static FakeHealth& Health(CombatActor* a) { return *a->GetGameObject().GetComponent<FakeHealth>(); }
    std::vector<std::string> Names(float threat, Comparator c) const {
        std::vector<std::string> out;
        for (CombatActor* a : registry->GetActorsWithThreat(threat, c)) out.push_back(a->GetGameObject().Name());
        return out;
    }
};

TEST_F(CombatFixture, GoalChoiceAtItsThresholds) {
    // The distances matter: the deer stands exactly at the attack range of 3 set below, the bear
    // far beyond it and the player well within it.
    CombatActor* wolf = Actor("Wolf", 6, {0, 0, 0}, true);
    CombatActor* deer = Actor("Deer", 2, {0, 0, 3});
    CombatActor* bear = Actor("Bear", 10, {0, 0, 20});
    CombatActor* player = Actor("Player", 5, {0, 0, 1});
    engine.Step(1.0f / 60);
    struct Case {
        const char* what;
        float health;
        bool panic;
        CombatActor *danger, *victim, *attacker;
        CombatGoal goal;
        CombatActor* target;
    };
    // The rows follow the order of the choice: panic, then hiding from an attacker at low health,
    // then hiding from a danger, then prey by distance. Both health limits include their exact
    // value: 0.5 panics where 0.51 does not, and 0.3 already counts as low.
    const Case cases[] = {
        {"panic at exactly its threshold keeps the target", 0.5f, true, nullptr, deer, nullptr, CombatGoal::Panic, player},
        {"just above the panic threshold attacks", 0.51f, true, nullptr, player, nullptr, CombatGoal::Attack, player},
        {"low health hides from the attacker even with prey in reach", 0.3f, false, nullptr, player, bear, CombatGoal::Hide, bear},
        {"low health without an attacker goes on to the prey", 0.3f, false, nullptr, player, nullptr, CombatGoal::Attack, player},
        {"a danger comes before prey", 1, false, bear, player, nullptr, CombatGoal::Hide, bear},
        {"prey at exactly the attack range is attacked", 1, false, nullptr, deer, nullptr, CombatGoal::Attack, deer},
        {"prey beyond it is followed", 1, false, nullptr, bear, nullptr, CombatGoal::Follow, bear},
        {"nothing perceived", 1, false, nullptr, nullptr, nullptr, CombatGoal::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CombatActorData d;
        d.Threat = 6;
        d.AttackRange = 3;
        d.AttackUntilLowHealth = 0.3f;
        d.IsPanicModeEnabled = c.panic;
        d.PanicModeThreshold = 0.5f;
        wolf->SetCombatActorData(d);
        // Each case starts from the player as the target, chasing.
        Senses(wolf).danger.Reset();
        Senses(wolf).attacker.Reset();
        Senses(wolf).victim = player;
        // Full health keeps the previous case's wounds from affecting the starting goal.
        Health(wolf).normalized = 1;
        // The player is 1 away, so this gives Attack on the player. In the panic row that target
        // must survive although the senses by then report the deer.
        wolf->UpdateGoal();
        Senses(wolf).danger = c.danger;
        Senses(wolf).victim = c.victim;
        Senses(wolf).attacker = c.attacker;
        Health(wolf).normalized = c.health;
        wolf->UpdateGoal();
        EXPECT_EQ(wolf->GetGoal(), c.goal);
        EXPECT_EQ(wolf->GetTarget(), c.target);
    }

    // Without senses (the player) the goal is always none.
    Health(player).normalized = 0.1f;
    // Health is low here, yet with no senses there is nothing to hide from or attack.
    player->UpdateGoal();
    EXPECT_EQ(player->GetGoal(), CombatGoal::None);
}

TEST_F(CombatFixture, GoalChangesAreAnnouncedOnceAndHealthChangesReChoose) {
    CombatActor* wolf = Actor("Wolf", 6, {0, 0, 0}, true);
    CombatActor* player = Actor("Player", 5, {0, 0, 10});
    engine.Step(1.0f / 60);
    std::vector<CombatGoal> heard;
    wolf->GoalChanged().Attach([&](CombatGoal g) { heard.push_back(g); });
    // Subscribes the wolf to its health, so the change and death raised below reach it.
    wolf->SetEvents();
    Senses(wolf).victim = player;
    wolf->UpdateGoal();
    wolf->UpdateGoal(); // same goal: silent
    Senses(wolf).victim.Reset();
    // No UpdateGoal call follows: the health event alone makes the wolf choose again, and with its
    // prey gone it settles on None.
    Health(wolf).changed.Raise(0.9f);
    EXPECT_EQ(heard, (std::vector<CombatGoal>{CombatGoal::Follow, CombatGoal::None}));

    // Death leaves the registry; a revive comes back.
    Health(wolf).death.Raise();
    EXPECT_FALSE(wolf->IsActive());
    EXPECT_FALSE(registry->Contains(*wolf));
    // Revival files the actor again at once, without waiting for an engine step.
    wolf->OnRevive();
    EXPECT_TRUE(registry->Contains(*wolf));
}

TEST_F(CombatFixture, RegistryBucketsByThreatInIdentityOrder) {
    Actor("Rabbit", 1);
    Actor("Deer", 2);
    Actor("Wolf A", 6);
    Actor("Wolf B", 6);
    Actor("Bear", 10);
    int changes = 0;
    // Attached before the first step, so it counts all five registrations.
    registry->OnChange.Attach([&] { ++changes; });
    engine.Step(1.0f / 60);
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(Names(6, Comparator::Less), (std::vector<std::string>{"Rabbit", "Deer"}));
    // The actors were created in order of rising threat, so the expected lists follow both
    // creation and threat.
    EXPECT_EQ(Names(6, Comparator::LessOrEqual), (std::vector<std::string>{"Rabbit", "Deer", "Wolf A", "Wolf B"}));
    EXPECT_EQ(Names(6, Comparator::Equal), (std::vector<std::string>{"Wolf A", "Wolf B"}));
    EXPECT_EQ(Names(6, Comparator::MoreOrEqual), (std::vector<std::string>{"Wolf A", "Wolf B", "Bear"}));
    EXPECT_EQ(Names(6, Comparator::More), (std::vector<std::string>{"Bear"}));
    EXPECT_EQ(Names(6, Comparator::NotEqual), (std::vector<std::string>{"Rabbit", "Deer", "Bear"}));
    // A value outside the enum throws instead of returning an empty list.
    EXPECT_THROW(registry->GetActorsWithThreat(6, static_cast<Comparator>(9)), std::out_of_range);
}

TEST_F(CombatFixture, AnActorLeavesTheBucketItWasFiledUnder) {
    CombatActor* wolf = Actor("Wolf", 6);
    CombatActor* other = Actor("Other Wolf", 6);
    engine.Step(1.0f / 60);
    // Its threat is overridden after it registered (as a species asset does).
    CombatActorData d;
    d.Threat = 8;
    // The wolf is already filed under 6. Removal has to use that filed threat, since a search
    // under its new threat of 8 would leave it behind in the old bucket.
    wolf->SetCombatActorData(d);
    wolf->Die();
    EXPECT_FALSE(registry->Contains(*wolf));
    EXPECT_EQ(Names(6, Comparator::Equal), (std::vector<std::string>{"Other Wolf"}));
    // Changing the threat did not file the wolf again, and asking for a threat nobody has gives an
    // empty list.
    EXPECT_TRUE(Names(8, Comparator::Equal).empty());

    int changes = 0;
    registry->OnChange.Attach([&] { ++changes; });
    wolf->Die(); // twice: only a warning, nothing changes
    // Null is accepted and raises no change.
    registry->Unregister(nullptr);
    EXPECT_EQ(changes, 0);

    // A destroyed actor is gone from every answer.
    Object::Destroy(&other->GetGameObject());
    // Destruction is carried out by the step. The other wolf was the last one under 6, so that
    // query now comes back empty.
    engine.Step(1.0f / 60);
    EXPECT_TRUE(registry->GetActorsWithThreat(6, Comparator::Equal).empty());
}

} // namespace
} // namespace fp::test
