#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace fp::test {
namespace {

struct TriggerTest : PhysicsFixture {};

TEST_F(TriggerTest, FallingBodyEntersStaysAndLeavesAZoneAndBothSidesHearIt) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 1, 4}, true);
    GameObject* ball = Ball("Ball", {0, 3, 0}, 0.25f);
    Record(zone);
    Record(ball);
    Frames(150); // falls through the zone and on
    EXPECT_EQ(Count("Zone.Enter:Ball"), 1);
    EXPECT_EQ(Count("Ball.Enter:Zone"), 1);
    EXPECT_EQ(Count("Zone.Exit:Ball"), 1);
    EXPECT_EQ(Count("Ball.Exit:Zone"), 1);
    EXPECT_GE(Count("Zone.Stay:Ball"), 1);
    const auto enter = std::find(log.begin(), log.end(), "Zone.Enter:Ball");
    const auto exit = std::find(log.begin(), log.end(), "Zone.Exit:Ball");
    EXPECT_LT(enter, exit);
    EXPECT_EQ(engine.GetSystem<PhysicsWorld>()->TrackedTriggerPairCount(), 0);
}

TEST_F(TriggerTest, ExitIsSentAtOnceWhenAColliderInsideIsDisabledDeactivatedOrDestroyed) {
    enum class How { DisableCollider, DeactivateObject, DestroyObject, DisableZone, BodyBecomesTrigger };
    for (How how : {How::DisableCollider, How::DeactivateObject, How::DestroyObject, How::DisableZone, How::BodyBecomesTrigger}) {
        log.clear();
        engine.NewEmptyScene("Case");
        GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
        GameObject* ball = Ball("Ball", {0, 0, 0}, 0.25f);
        ball->GetComponent<Rigidbody>()->SetUseGravity(false);
        Record(zone);
        Record(ball);
        Frames(2);
        ASSERT_EQ(Count("Zone.Enter:Ball"), 1) << int(how);
        switch (how) {
        case How::DisableCollider: ball->GetComponent<SphereCollider>()->SetEnabled(false); break;
        case How::DeactivateObject: ball->SetActive(false); break;
        case How::DestroyObject: Object::Destroy(ball); engine.Step(0.02f); break;
        case How::DisableZone: zone->GetComponent<BoxCollider>()->SetEnabled(false); break;
        case How::BodyBecomesTrigger: ball->GetComponent<SphereCollider>()->SetIsTrigger(true); break;
        }
        EXPECT_EQ(Count("Zone.Exit:Ball"), 1) << int(how);
        // A deactivated or destroyed object runs no more code, so only the zone hears it then.
        const bool ballGone = how == How::DestroyObject || how == How::DeactivateObject;
        EXPECT_EQ(Count("Ball.Exit:Zone"), ballGone ? 0 : 1) << int(how);
        Frames(3);
        EXPECT_EQ(Count("Zone.Exit:Ball"), 1) << "no second exit, case " << int(how);
        // Only the trigger-to-trigger case may enter again.
        EXPECT_EQ(Count("Zone.Enter:Ball"), how == How::BodyBecomesTrigger ? 2 : 1) << int(how);
    }
}

TEST_F(TriggerTest, StaticCollidersNeverPairAndCollisionEnterReachesBothSidesOnce) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* rock = Box("Rock", {0, 0, 0}, {1, 1, 1});
    Record(zone);
    Record(rock);
    GameObject* ground = Box("Ground", {10, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = Ball("Ball", {10, 1, 0}, 0.25f);
    Record(ground);
    Record(ball);
    Frames(100);
    EXPECT_EQ(Count("Zone.Enter:Rock"), 0);
    EXPECT_EQ(Count("Ball.Collision:Ground"), 1);
    EXPECT_EQ(Count("Ground.Collision:Ball"), 1);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.02f) << "rests on the ground";
}

} // namespace
} // namespace fp::test

namespace fp::test {
namespace {

TEST_F(TriggerTest, KinematicPlatformCarriesABodyUpward) {
    GameObject* platform = Box("Platform", {0, 0, 0}, {4, 0.5f, 4});
    platform->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* crate = Box("Crate", {0, 0.75f, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>()->SetMass(5);
    Frames(10);
    for (int i = 0; i < 100; ++i) { // 1 m/s for 2 s
        platform->GetComponent<Rigidbody>()->MovePosition(platform->GetTransform().Position() + Vector3(0, 0.02f, 0));
        Frames(1);
    }
    EXPECT_NEAR(platform->GetTransform().Position().y, 2.0f, 1e-3f);
    EXPECT_NEAR(crate->GetTransform().Position().y, 2.75f, 0.05f) << "rides on top, never through";
}

} // namespace
} // namespace fp::test

namespace fp::test {
namespace {

// Several zones entered and left in one step: the callbacks go out pair by pair in the order the
// zones joined the world (the zone of each pair first), whatever the zones are called and however
// a hash table would hold them, so a replay hears them the same way every time.
TEST_F(TriggerTest, ZonesEnteredAndLeftInOneStepAreHeardInTheOrderTheyJoined) {
    const std::vector<std::vector<std::string>> orders = {
        {"A", "B", "C", "D", "E", "F", "G", "H", "I"},
        {"I", "C", "G", "A", "E", "H", "B", "F", "D"},
    };
    for (const auto& names : orders) {
        log.clear();
        engine.NewEmptyScene("Case");
        for (const std::string& n : names) Record(Box(n, {0, 0, 0}, {4, 4, 4}, true));
        GameObject* ball = Ball("Ball", {0, 0, 0}, 0.25f);
        ball->GetComponent<Rigidbody>()->SetUseGravity(false);
        Record(ball);
        Frames(1);
        std::vector<std::string> expected;
        for (const std::string& n : names) {
            expected.push_back(n + ".Enter:Ball");
            expected.push_back("Ball.Enter:" + n);
        }
        EXPECT_EQ(log, expected);

        log.clear();
        ball->GetTransform().SetPosition({50, 0, 0});
        Frames(1);
        for (auto& e : expected) e.replace(e.find("Enter"), 5, "Exit");
        EXPECT_EQ(log, expected);
    }
}

} // namespace
} // namespace fp::test

namespace fp::test {
namespace {

// A zone that touches nothing is left alone from step to step; whatever brings something into it
// later (a body arriving, the zone moved onto a resting body or grown around it) is heard in that
// step, reshaping a zone around a body inside keeps the pair, and the body leaving ends it.
TEST_F(TriggerTest, ZonesThatStoodEmptyHearWhateverComesInLater) {
    enum class How { BodyArrives, ZoneMovedOntoBody, ZoneGrownAroundBody };
    for (How how : {How::BodyArrives, How::ZoneMovedOntoBody, How::ZoneGrownAroundBody}) {
        log.clear();
        engine.NewEmptyScene("Case");
        GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        auto* box = zone->GetComponent<BoxCollider>();
        GameObject* ball = Ball("Ball", {5, 0, 0}, 0.25f);
        ball->GetComponent<Rigidbody>()->SetUseGravity(false);
        Record(zone);
        Record(ball);
        Frames(150); // long enough for the ball to fall asleep
        ASSERT_TRUE(log.empty()) << int(how);
        switch (how) {
        case How::BodyArrives: ball->GetTransform().SetPosition({0, 0, 0}); break;
        case How::ZoneMovedOntoBody: zone->GetTransform().SetPosition({5, 0, 0}); break;
        case How::ZoneGrownAroundBody: box->SetSize({12, 2, 2}); break;
        }
        Frames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"Zone.Enter:Ball", "Ball.Enter:Zone"})) << int(how);
        log.clear();
        box->SetSize(box->Size() + Vector3(1));
        Frames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"Zone.Stay:Ball", "Ball.Stay:Zone"})) << int(how);
        log.clear();
        ball->GetTransform().SetPosition({-30, 0, 0});
        Frames(5);
        EXPECT_EQ(log, (std::vector<std::string>{"Zone.Exit:Ball", "Ball.Exit:Zone"})) << int(how);
        EXPECT_EQ(engine.GetSystem<PhysicsWorld>()->TrackedTriggerPairCount(), 0) << int(how);
    }
}

} // namespace
} // namespace fp::test

namespace fp::test {
namespace {

// Listeners that write "<tag>.<Call>" for the calls their type overrides, and nothing else.
class EnterExitListener : public Component {
    FP_TYPE(EnterExitListener, Component)
public:
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void OnTriggerEnter(Collider&) override { Note("Enter"); }
    void OnTriggerExit(Collider&) override { Note("Exit"); }

protected:
    void Note(const char* what) { log->push_back(tag + "." + what); }
};

// Overrides what its base left alone.
class StayListener : public EnterExitListener {
    FP_TYPE(StayListener, EnterExitListener)
public:
    bool throwOnStay = false;
    void OnTriggerStay(Collider&) override {
        Note("Stay");
        if (throwOnStay) throw std::runtime_error("stay failed");
    }
};

class CollisionListener : public EnterExitListener {
    FP_TYPE(CollisionListener, EnterExitListener)
public:
    void OnCollisionEnter(const Collision&) override { Note("Collision"); }
};

// A ball held in a zone, a listener added while the pair lasts, the zone taken away and the ball
// dropped onto the ground: every listener hears each call its type overrides, however many
// calls its neighbours, its own base or an earlier instance of its type left to the engine.
TEST_F(TriggerTest, EveryOverriddenCallIsHeardWhateverTheOtherComponentsLeaveToTheBase) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    Box("Ground", {0, -3, 0}, {10, 1, 10});
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.25f);
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    Record(ball); // the reference: hears everything
    const LogCapture failures;
    auto add = [&]<class T>(T* c, const char* tag) {
        c->log = &log;
        c->tag = tag;
        return c;
    };
    add(ball->AddComponent<EnterExitListener>(), "base");
    add(ball->AddComponent<StayListener>(), "derived");
    add(ball->AddComponent<StayListener>(), "twin");
    add(ball->AddComponent<StayListener>(), "thrower")->throwOnStay = true;
    add(ball->AddComponent<CollisionListener>(), "solid");
    Frames(3);
    const int staysBeforeLate = Count("Ball.Stay:Zone");
    ASSERT_GE(staysBeforeLate, 1);
    add(ball->AddComponent<StayListener>(), "late");
    Frames(3);
    zone->GetTransform().SetPosition({50, 0, 0});
    body->SetUseGravity(true);
    Frames(60);
    ASSERT_EQ(Count("Ball.Exit:Zone"), 1);
    ASSERT_EQ(Count("Ball.Collision:Ground"), 1);

    const int stays = Count("Ball.Stay:Zone");
    struct Heard {
        const char* tag;
        int enter, stay, exit, collision;
    };
    for (const Heard& h : {Heard{"base", 1, 0, 1, 0}, Heard{"derived", 1, stays, 1, 0}, Heard{"twin", 1, stays, 1, 0},
                           Heard{"thrower", 1, stays, 1, 0}, Heard{"solid", 1, 0, 1, 1}, Heard{"late", 0, stays - staysBeforeLate, 1, 0}}) {
        const std::string t = h.tag;
        EXPECT_EQ(Count(t + ".Enter"), h.enter) << t;
        EXPECT_EQ(Count(t + ".Stay"), h.stay) << t;
        EXPECT_EQ(Count(t + ".Exit"), h.exit) << t;
        EXPECT_EQ(Count(t + ".Collision"), h.collision) << t;
    }
    EXPECT_EQ(failures.Count(LogLevel::Error), stays) << "each throw is logged";
    // Each step's calls keep the components' order.
    const auto firstStay = std::find(log.begin(), log.end(), "derived.Stay");
    ASSERT_NE(firstStay, log.end());
    EXPECT_EQ(std::vector<std::string>(firstStay, firstStay + 3), (std::vector<std::string>{"derived.Stay", "twin.Stay", "thrower.Stay"}));
}

} // namespace
} // namespace fp::test
