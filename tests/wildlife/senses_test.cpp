// An animal's senses: the cone, the ray and the ears; the candidates' order; what is remembered
// and for how long; an attacker taken as danger or prey by its threat.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "player/HitData.h"
#include "player/IHaveHealth.h"
#include "wildlife/Fakes.h"
#include "wildlife/AIVision.h"
#include "wildlife/CombatActor.h"
#include "wildlife/CombatActorRegistry.h"
#include "wildlife/CombatVision.h"
#include "wildlife/DamageSenseTargetSupplier.h"
#include "wildlife/SensesTargetSupplier.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

// Places a wolf of threat 6 among other fighters and checks whom it detects, fears, hunts and
// remembers. Its Danger list takes fighters with more threat and its Prey list those with less;
// vision tests each list by cone, ray and hearing, and the combat vision keeps the answers for a
// time, together with the last attacker. A test makes the wolf and the others, wires them, and
// then calls Evaluate whenever it wants a new answer. Time passes only through the frames it runs.
Json WolfTemplate(float hearRange) {
    return Json::parse(R"({
      "name": "Wolf",
      "components": [
        {"type": "CombatActor"},
        {"type": "AIVision", "fields": {"_rayLength": 10, "_hearRange": )" + std::to_string(hearRange) + R"(, "_visionAngle": 90}},
        {"type": "DamageSenseTargetSupplier", "fields": {"_hittableParent": ""}},
        {"type": "CombatVision", "fields": {"combatActor": "", "_dangerousTargetSupplier": "Danger", "_victimTargetSupplier": "Prey",
                                             "_damageSenseTargetSupplier": "", "_aiVision": "", "_updateTime": 0}}
      ],
      "children": [
        {"name": "Danger", "components": [{"type": "SensesTargetSupplier", "fields": {"_parentActor": "", "_threatComparator": "More"}}]},
        {"name": "Prey", "components": [{"type": "SensesTargetSupplier", "fields": {"_parentActor": "", "_threatComparator": "Less"}}]}
      ]
    })");
}

// The wolf and its vision stay null until MakeWolf is called, since the hearing range is part of
// its template and differs between tests.
struct SensesFixture : ::testing::Test {
    Engine engine;
    GameObject* wolf = nullptr;
    AI::CombatVision* vision = nullptr;

    SensesFixture() {
        engine.NewEmptyScene("Senses Test");
        engine.CreateObject("Registry")->AddComponent<CombatActorRegistry>();
    }

    // With the default range of 0 the wolf is deaf, so only sight can find a fighter.
    void MakeWolf(float hearRange = 0) {
        wolf = engine.InstantiateJson(WolfTemplate(hearRange), "wolf test");
        Threat(wolf->GetComponent<CombatActor>(), 6);
        vision = wolf->GetComponent<AI::CombatVision>();
    }
    static void Threat(CombatActor* a, float threat) {
        CombatActorData d;
        d.Threat = threat;
        a->SetCombatActorData(d);
    }
    // The box and the health sit on the same object as the actor. Sight needs the box there, and
    // the health decides whether a remembered target still counts.
    CombatActor* Fighter(const std::string& name, float threat, const Vector3& at) {
        GameObject* g = engine.CreateObject(name);
        g->GetTransform().SetPosition(at);
        g->AddComponent<BoxCollider>();
        g->AddComponent<FakeHealth>();
        CombatActor* a = g->AddComponent<CombatActor>();
        Threat(a, threat);
        return a;
    }
    // Registration happens at Start; the lists are built when the animal is wired.
    void Wire() {
        engine.Step(1.0f / 60);
        for (IEventable* e : wolf->GetComponentsInChildren<IEventable>(true)) e->SetEvents();
    }
    // Asks the vision component directly with one list, named by its child object. This goes past
    // the combat vision, so nothing remembered can affect the answer.
    bool Detects(const char* list) {
        Transform* found = nullptr;
        const auto* supplier = wolf->GetTransform().Find(list)->GetGameObject().GetComponent<AI::SensesTargetSupplier>();
        return wolf->GetComponent<AIVision>()->DetectTarget(*supplier, &found);
    }
};

TEST_F(SensesFixture, SightAndHearing) {
    struct Case {
        const char* what;
        Vector3 at;
        float hear;
        bool wall, expected;
    };
    // The cone is 90 degrees wide, 45 to each side. A deer at (5, 0, 5) is exactly on the edge,
    // while x 5.2 gives about 46 degrees and falls outside. Hearing needs neither the cone nor a
    // clear ray, only a distance within its range: 3 against 4, and 5 against 6.
    const Case cases[] = {
        {"ahead within reach", {0, 0, 5}, 0, false, true},
        {"on the edge of the cone", {5, 0, 5}, 0, false, true},
        {"just outside the cone", {5.2f, 0, 5}, 0, false, false},
        {"beyond the ray", {0, 0, 10.6f}, 0, false, false},
        {"behind, deaf", {0, 0, -3}, 0, false, false},
        {"behind, heard", {0, 0, -3}, 4, false, true},
        {"behind a wall", {0, 0, 5}, 0, true, false},
        {"heard through a wall", {0, 0, 5}, 6, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new scene, or the deer and walls of earlier cases would still be there
        // to be seen.
        engine.NewEmptyScene("Senses Test");
        // The registry is reached through a static instance, so the old one is dropped before the
        // new scene's registry is made.
        CombatActorRegistry::ClearInstance();
        engine.CreateObject("Registry")->AddComponent<CombatActorRegistry>();
        MakeWolf(c.hear);
        Fighter("Deer", 2, c.at);
        if (c.wall) {
            GameObject* wall = engine.CreateObject("Wall");
            // The wall stands halfway to the deer and is 4 wide and 4 high, enough to cover the
            // straight line between them.
            wall->GetTransform().SetPosition({0, 0, 2.5f});
            wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.5f});
        }
        Wire();
        EXPECT_EQ(Detects("Prey"), c.expected);
    }
}

TEST_F(SensesFixture, AColliderOnAChildDoesNotCount) {
    MakeWolf();
    CombatActor* deer = Fighter("Deer", 2, {0, 0, 5});
    // The deer is still ahead and within reach, but the only enabled box now belongs to its child.
    // Seeing it would mean taking a child's collider for the actor.
    deer->GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject* antlers = engine.CreateObject("Antlers", &deer->GetTransform());
    antlers->AddComponent<BoxCollider>();
    Wire();
    EXPECT_FALSE(Detects("Prey"));
}

TEST_F(SensesFixture, TheLowerIdentityWinsAndTheVictimLearnsItIsHunted) {
    MakeWolf();
    // Both deer are inside the cone and within reach, at about 8.2 and 3.2. A choice by distance
    // or by threat would take the second, so picking the first shows that the order of identity
    // decides.
    CombatActor* first = Fighter("First Deer", 2, {2, 0, 8});
    CombatActor* second = Fighter("Second Deer", 1, {-1, 0, 3}); // nearer and weaker, made later
    second->GetGameObject().AddComponent<DamageSenseTargetSupplier>();
    first->GetGameObject().AddComponent<DamageSenseTargetSupplier>();
    Wire();
    vision->Evaluate();
    EXPECT_EQ(vision->GetVictimTarget(), first);
    // Evaluating also tells the chosen victim who is after it, which is how the prey comes to hold
    // the wolf as its attacker.
    EXPECT_EQ(first->GetGameObject().GetComponent<DamageSenseTargetSupplier>()->Attacker(), wolf);
    EXPECT_EQ(vision->GetDangerousTarget(), nullptr);
}

TEST_F(SensesFixture, AnswersAreRememberedForTheirTimeUnlessTheTargetDied) {
    MakeWolf();
    CombatActor* bear = Fighter("Bear", 10, {0, 0, 5});
    Wire();
    vision->Evaluate();
    ASSERT_EQ(vision->GetDangerousTarget(), bear);
    // Behind a deaf wolf the bear can be neither seen nor heard, so from here on only the memory
    // can return it.
    bear->GetTransform().SetPosition({0, 0, -8}); // out of sight
    engine.RunFrames(60 * 4, 1.0f / 60);
    vision->Evaluate();
    EXPECT_EQ(vision->GetDangerousTarget(), bear); // four seconds: still feared
    // 240 and 70 frames make about 5.2 seconds since the last sighting, just past the memory's
    // five.
    engine.RunFrames(70, 1.0f / 60);
    vision->Evaluate();
    EXPECT_EQ(vision->GetDangerousTarget(), nullptr); // past five

    bear->GetTransform().SetPosition({0, 0, 5});
    // A new sighting starts the memory again, so the death below falls well inside it.
    vision->Evaluate();
    bear->GetTransform().SetPosition({0, 0, -8});
    bear->GetComponent<FakeHealth>()->normalized = 0; // died out of sight within the memory
    // Half a second is far too short for forgetting. The empty answer can only come from the
    // bear's health being 0.
    engine.RunFrames(30, 1.0f / 60);
    vision->Evaluate();
    EXPECT_EQ(vision->GetDangerousTarget(), nullptr);

    // A destroyed target reads as gone from the memory.
    bear->GetComponent<FakeHealth>()->normalized = 1;
    // The bear is alive and in view again for one evaluation, so it is back in the memory when it
    // is destroyed.
    bear->GetTransform().SetPosition({0, 0, 5});
    vision->Evaluate();
    Object::Destroy(&bear->GetGameObject());
    engine.Step(1.0f / 60);
    vision->Evaluate();
    EXPECT_EQ(vision->GetDangerousTarget(), nullptr);
}

TEST_F(SensesFixture, AnAttackerIsDangerAtEqualThreatAndPreyBelowIt) {
    MakeWolf();
    // Both attackers stand behind the deaf wolf, out of its senses, so a hit is the only way they
    // can become targets.
    CombatActor* rival = Fighter("Rival", 6, {0, 0, -8});
    CombatActor* pup = Fighter("Pup", 3, {0, 0, -8});
    Wire();
    auto* sense = wolf->GetComponent<DamageSenseTargetSupplier>();
    HitData hit;
    hit.Attacker = &rival->GetGameObject();
    sense->OnHit(hit);
    vision->Evaluate();
    EXPECT_EQ(vision->GetAttackerActor(), rival);
    // The rival's threat equals the wolf's 6, so neither list would take it. As an attacker it
    // counts as danger all the same.
    EXPECT_EQ(vision->GetDangerousTarget(), rival);

    Object::Destroy(&rival->GetGameObject());
    engine.Step(1.0f / 60);
    engine.RunFrames(60 * 6, 1.0f / 60); // the danger memory runs out
    // The earlier attacker has been destroyed, so the hit gets a new one before it is used again.
    // The pup's threat of 3 is below 6, which makes it prey.
    hit.Attacker = &pup->GetGameObject();
    sense->OnHit(hit);
    vision->Evaluate();
    EXPECT_EQ(vision->GetDangerousTarget(), nullptr);
    EXPECT_EQ(vision->GetVictimTarget(), pup);

    // Five seconds after the last hit the attacker is forgotten at the next evaluation.
    engine.RunFrames(60 * 5 + 10, 1.0f / 60);
    vision->Evaluate();
    EXPECT_EQ(vision->GetAttackerActor(), nullptr);
}

TEST_F(SensesFixture, ThePlayerKnowsItIsHuntedAndWhenItNoLongerIs) {
    MakeWolf();
    // The player's sense has its own waiting time of five seconds. The wolf is never wired here,
    // so the calls below are the only reports of a hunt.
    GameObject* player = engine.InstantiateJson(Json::parse(R"({"name": "Player", "components": [
        {"type": "DamageSenseTargetSupplier", "fields": {"_isPlayerSense": true, "_hittableParent": "", "_timeToResetTarget": 5}}]})"),
                                                "player test");
    auto* sense = player->GetComponent<DamageSenseTargetSupplier>();
    int hunted = 0, released = 0;
    auto a = DamageSenseTargetSupplier::OnSetAttacker.Attach([&](AnimalConfig*) { ++hunted; });
    auto b = DamageSenseTargetSupplier::OnClearAttacker.Attach([&] { ++released; });
    sense->SetAttacker(wolf);
    engine.RunFrames(60 * 3, 1.0f / 60);
    sense->SetAttacker(wolf); // the hunt goes on: the wait starts again
    // Seven seconds after the first report but four after the second. Had the second not restarted
    // the wait, the player would have been released at five.
    engine.RunFrames(60 * 4, 1.0f / 60);
    EXPECT_TRUE(sense->IsAttacked());
    EXPECT_EQ(released, 0);
    // This makes six seconds since the last report, past the limit of five, so the release comes
    // during these frames.
    engine.RunFrames(60 * 2, 1.0f / 60);
    EXPECT_FALSE(sense->IsAttacked());
    // Each report raises the event, even for the same hunter, while the release is raised once for
    // the whole hunt.
    EXPECT_EQ(hunted, 2);
    EXPECT_EQ(released, 1);
    // Both events are static and their listeners count into local variables, so they are detached
    // before those go out of scope.
    DamageSenseTargetSupplier::OnSetAttacker.Detach(a);
    DamageSenseTargetSupplier::OnClearAttacker.Detach(b);
}

} // namespace
} // namespace fp::test
