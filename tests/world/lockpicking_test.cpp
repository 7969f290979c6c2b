// Picking a lock pin by pin, holding and letting go with the mouse or a finger on the window.
#include "MiniGameFixture.h"

#include "engine/physics/Collider.h"
#include "world/LockpickingMiniGame.h"

namespace fp::test {
namespace {

// Plays a lock with two pins as a player would. While the pointer is held the current pin turns
// down from 0, that is from 360, and on release its angle is compared with that of its zone. A hit
// moves on to the next pin, a miss drops the previous one as well, and the last pin reports the
// quest action and opens the door. The fixture builds the lock from JSON, enters the mini-game and
// turns pins through Turn.
TEST(Lockpicking, APinLetGoWithinTwentyDegreesOfItsZoneIsSet) {
    struct Case {
        float zone, pin;
        bool set;
    };
    // The limit of 20 degrees is inclusive on both sides: 350 and 310 pass for 330, while 351 and
    // 309.5 do not. The plain difference is taken, so 10 and 350 count as 340 apart.
    for (const Case& c : {Case{330, 330, true}, Case{330, 350, true}, Case{330, 310, true}, Case{330, 351, false},
                          Case{330, 309.5f, false}, Case{10, 350, false}}) { // the engine's angles do not wrap in the test
        SCOPED_TRACE(testing::Message() << c.zone << " vs " << c.pin);
        EXPECT_EQ(LockpickingMiniGame::IsInZone(c.zone, c.pin), c.set);
    }
}

// Describes the lock as a scene object. The component's fields refer to children by path, so a
// renamed child needs its path changed too. Pin, zone and knife point belong together by their
// index.
Json LockObject(bool lenient) {
    Json pins = Json::array(), zones = Json::array(), points = Json::array();
    // Pins start at 0 and turn one degree a frame, so these zones are met after 30 and 60 frames.
    const float zoneAngles[] = {330, 300};
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        pins.push_back({{"name", "Pin " + n}, {"position", {0.1 * i, 1, 0}}});
        // Zones start hidden, so a zone that is shown was shown by the lock.
        zones.push_back({{"name", "Zone " + n}, {"active", false}, {"rotation", {0, 0, zoneAngles[i]}}});
        points.push_back({{"name", "Point " + n}, {"position", {0.1 * i, 0.9, -0.1}}});
    }
    return {{"name", "Lock"},
            {"components",
             {{{"type", "LockpickingMiniGame"},
               {"fields",
                {{"_camera", "Close-up"}, {"_interactionCollider", "Body"}, {"_miniGameUITemplate", "Lockpicking UI"}, {"_continueOnLess", lenient},
                 {"_knife", "Knife"}, {"_lockedDoor", "Door"}, {"_knifePoints", {"Points/Point 0", "Points/Point 1"}},
                 {"_holeZones", {"Zones/Zone 0", "Zones/Zone 1"}}, {"_holes", {"Pins/Pin 0", "Pins/Pin 1"}}}}}}},
            {"children",
             {{{"name", "Close-up"}, {"position", {0, 1, -1}}, {"components", {{{"type", "Camera"}, {"enabled", false}, {"fields", {{"_priority", 20}}}}}}},
              {{"name", "Body"}, {"components", {Box({1, 2, 0.2f})}}},
              {{"name", "Knife"}, {"active", false}},
              {{"name", "Door"}},
              {{"name", "Pins"}, {"children", pins}},
              {{"name", "Zones"}, {"children", zones}},
              {{"name", "Points"}, {"children", points}}}}};
}

// The parameter chooses the pointer: true for touch, false for the mouse.
struct Lock : MiniGameFixture, testing::WithParamInterface<bool> {
    void Make(bool lenient = false) {
        root = Build(LockObject(lenient));
        lock = root->GetComponent<LockpickingMiniGame>();
        MiniGame::OnCompleteMiniGame.Attach([this](QuestActionTypes k) { completed.push_back(k); });
        Frames(1);
        ASSERT_TRUE(lock->TryToEnterMiniGame());
        Seconds(1.5f); // the pick has come to the first pin
    }
    // The event is static and the attached lambda holds this fixture, so it must be removed before
    // the fixture goes.
    ~Lock() override { MiniGame::OnCompleteMiniGame.Clear(); }
    // Holds the pointer on the window for `frames` frames (one degree each at 60 fps), then lets go.
    void Turn(int frames) {
        const Vector2 centre{960, 540};
        PointerDown(centre, GetParam());
        Frames(frames - 1);
        PointerUp(centre, GetParam());
        // Lets the pin settle before a test reads it, as after a miss it has to return to 0.
        Seconds(0.4f);
    }
    // The door turned to its open angles, however the engine writes them back.
    bool DoorOpen() {
        GameObject* probe = engine.CreateObject("Open Door");
        probe->GetTransform().SetLocalEulerAngles({-90, 90, 90});
        // A quaternion and its negative are the same rotation, hence the absolute value. A dot
        // product above 0.9999 allows a difference of about 1.6 degrees.
        const float dot = std::abs(glm::dot(probe->GetTransform().LocalRotation(), root->GetTransform().Find("Door")->LocalRotation()));
        Object::Destroy(probe);
        return dot > 0.9999f;
    }
    float PinAngle(int i) const { return root->GetTransform().Find("Pins/Pin " + std::to_string(i))->LocalEulerAngles().z; }
    bool ZoneShown(int i) const { return root->GetTransform().Find("Zones/Zone " + std::to_string(i))->GetGameObject().ActiveSelf(); }

    GameObject* root = nullptr;
    LockpickingMiniGame* lock = nullptr;
    std::vector<QuestActionTypes> completed;
};

TEST_P(Lock, PinsAreSetOneByOneAMissDropsThePreviousAndTheLastOpensTheDoor) {
    Make();
    EXPECT_TRUE(ZoneShown(0));
    Turn(5); // 355: short of 330 by more than 20, and not lenient
    EXPECT_EQ(lock->CurrentLevel(), 0);
    EXPECT_NEAR(PinAngle(0), 0, 0.5f);

    Turn(30); // 330
    EXPECT_EQ(lock->CurrentLevel(), 1);
    EXPECT_FALSE(ZoneShown(0));
    EXPECT_TRUE(ZoneShown(1));
    // Ends 30 degrees past the zone, more than the 20 allowed. Both pins must be set again, which
    // the next two turns do.
    Turn(90); // 270 against 300: the first pin drops back too
    EXPECT_EQ(lock->CurrentLevel(), 0);
    EXPECT_TRUE(ZoneShown(0));
    EXPECT_TRUE(completed.empty());

    Turn(30);
    Turn(60); // 300
    // The action is reported once, for the whole lock and not for each pin. The door is looked at
    // only after the wait below.
    EXPECT_EQ(completed, (std::vector<QuestActionTypes>{QuestActionTypes::Lockpicking}));
    EXPECT_TRUE(lock->IsFinished());
    EXPECT_FALSE(lock->IsOpen());
    Seconds(2.1f);
    EXPECT_TRUE(DoorOpen());
    EXPECT_FALSE(lock->TryToEnterMiniGame());
}

TEST_P(Lock, ALenientLockForgivesATurnThatStoppedShortButNotOnePastTheZone) {
    Make(true);
    Turn(30);
    ASSERT_EQ(lock->CurrentLevel(), 1);
    // 40 degrees from the zone is a miss, but since the pin has not reached it yet, the lenient
    // lock only turns this pin back and keeps the first.
    Turn(20); // 340, short of 300
    EXPECT_EQ(lock->CurrentLevel(), 1);
    EXPECT_NEAR(PinAngle(1), 0, 0.5f);
    // Starts from 0 again, so 90 frames end at 270, which is 30 degrees beyond 300.
    Turn(90); // 270, past it
    EXPECT_EQ(lock->CurrentLevel(), 0);
}

TEST_P(Lock, LeavingStartsOverAndAPassedQuestShowsTheDoorOpen) {
    Make();
    Turn(30);
    ASSERT_EQ(lock->CurrentLevel(), 1);
    ASSERT_TRUE(lock->Window()->GetComponent<MiniGameUI>()->CallMethod("OnExitMiniGameButtonPress"));
    Frames(1);
    EXPECT_EQ(lock->CurrentLevel(), 0);
    EXPECT_FALSE(ZoneShown(1));
    // Leaving turns the collider on again so that the lock can be used once more; loading the open
    // state below turns it off.
    EXPECT_TRUE(root->GetTransform().Find("Body")->GetGameObject().GetComponent<Collider>()->Enabled());
    lock->LoadOpenState();
    EXPECT_TRUE(lock->IsFinished());
    // No time passes after LoadOpenState, so the door must stand open at once, without the wait
    // that a picked lock needs.
    EXPECT_TRUE(DoorOpen());
    EXPECT_FALSE(root->GetTransform().Find("Body")->GetGameObject().GetComponent<Collider>()->Enabled());
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, Lock, testing::Bool(), [](const auto& info) { return info.param ? "Touch" : "Mouse"; });

} // namespace
} // namespace fp::test
