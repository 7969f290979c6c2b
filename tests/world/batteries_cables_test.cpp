// The batteries dragged into their slots and the cables drawn to their sockets, with the mouse
// and with a finger.
#include "MiniGameFixture.h"

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "world/BatteryMiniGame.h"
#include "world/ConnectCablesMiniGame.h"
#include "world/SplineMesh.h"

namespace fp::test {
namespace {

// Plays two close-up puzzles through real pointer input and checks the scene they leave behind.
// Two plain tests pin the distance and clamping rules first. The rest run twice, with mouse and
// with finger: a machine or cabinet is built from JSON, its puzzle is entered, and drags are aimed
// by projecting scene parts through the close-up camera. Completion arrives through a static event
// recorded in `completed`, so Listen has to run before the drag that finishes a puzzle. Object
// paths follow the hierarchy, so a seated battery is found under its slot and no longer under the
// panel.
TEST(Batteries, ADropSeatsOnlyInsideTheThresholdAndThePointerIsHeldToTheMiddleHalf) {
    EXPECT_TRUE(BatteryMiniGame::Seats(0.0099f, 0.01f));
    // A distance equal to the threshold doesn't count, unlike the cables' rule below.
    EXPECT_FALSE(BatteryMiniGame::Seats(0.01f, 0.01f));
    EXPECT_FALSE(BatteryMiniGame::Seats(0.02f, 0.01f));
    struct Case {
        float x, kept;
    };
    // On a 1920-wide screen the middle half runs from a quarter, 480, to three quarters, 1440. So
    // 100 is raised to 480, 1900 is lowered to 1440, and the edges themselves pass unchanged.
    for (const Case& c : {Case{100, 480}, Case{480, 480}, Case{960, 960}, Case{1440, 1440}, Case{1900, 1440}}) EXPECT_FLOAT_EQ(BatteryMiniGame::ClampX(c.x, 1920), c.kept);
}

TEST(Cables, AnEndPlugsInAtTheSocketsDistanceIncluded) {
    EXPECT_TRUE(SplineTouchPoint::Connects(0.012f));
    EXPECT_TRUE(SplineTouchPoint::Connects(0.0f));
    EXPECT_FALSE(SplineTouchPoint::Connects(0.0121f));
}

// The bool parameter is the `touch` argument of the pointer helpers: false is the mouse, true a
// finger.
struct Drags : MiniGameFixture, testing::WithParamInterface<bool> {
    // The listener captures this fixture and the event is static, so it must be gone before the
    // next test raises it.
    ~Drags() override { MiniGame::OnCompleteMiniGame.Clear(); }
    void Listen() {
        MiniGame::OnCompleteMiniGame.Attach([this](QuestActionTypes k) { completed.push_back(k); });
    }
    // The path starts at the root and has to exist, as the result is dereferenced unchecked. After
    // a battery changes parent its old path no longer works.
    Transform& At(const char* path) const { return *root->GetTransform().Find(path); }
    Camera& CloseUp() const { return *At("Close-up").GetGameObject().GetComponent<Camera>(); }
    // Presses at `from`, moves in `steps` frames to `to` and lets go there.
    void Drag(Vector2 from, Vector2 to, int steps = 10) {
        // Each pointer call runs one frame, so a default drag takes 1 + 10 + 1 = 12 frames, or 0.2
        // seconds of game time.
        PointerDown(from, GetParam());
        for (int i = 1; i <= steps; ++i) PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), GetParam());
        PointerUp(to, GetParam());
    }
    // Gives the place at the moment of the call. Take it again after anything has moved, such as a
    // battery sliding home.
    Vector2 Seen(const char* path) const { return OnScreen(CloseUp(), At(path).Position()); }
    GameObject* root = nullptr;
    std::vector<QuestActionTypes> completed;
};

Json CloseUpCamera() {
    return {{"name", "Close-up"}, {"position", {0, 1, -1}}, {"components", {{{"type", "Camera"}, {"enabled", false}, {"fields", {{"_priority", 20}}}}}}};
}

// Battery i belongs to slot i through the matching order of the Batteries and TargetPoints lists.
// Both stand at the same x, -0.2 or 0.2, so a drag to the other slot crosses over while the right
// one goes straight up.
Json Machine() {
    Json batteries = Json::array(), slots = Json::array();
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        const float x = i == 0 ? -0.2f : 0.2f;
        batteries.push_back({{"name", "Battery " + n}, {"position", {x, 0, 0}},
                             {"components", {Box({0.08f, 0.15f, 0.08f}),
                                             {{"type", "Battery"}, {"fields", {{"_miniGame", ""}, {"_dragCollider", "Panel/Battery " + n}, {"_fxOnPlacing", "Panel/Battery " + n}, {"_batteryNum", i}}}},
                                             {{"type", "ParticleSystem"}, {"fields", {{"_playOnAwake", false}}}}}}});
        slots.push_back({{"name", "Slot " + n}, {"position", {x, 1.3, 0}}});
    }
    // Starts switched off: the Off object is active and On is not. The body's collider lies at z =
    // 1, behind the batteries at z = 0 as seen from the camera at z = -1.
    return {{"name", "Machine"},
            {"components",
             {{{"type", "BatteryMiniGame"},
               {"fields",
                {{"_camera", "Close-up"}, {"_cameraToInput", "Close-up"}, {"_interactionCollider", "Body"}, {"_miniGameUITemplate", "Battery UI"},
                 {"_batteriesPanel", "Panel"}, {"_distanceToApply", 0.01}, {"_offLight", "Off"}, {"_onLight", "On"},
                 {"_batteries", {{"Batteries", {"Panel/Battery 0", "Panel/Battery 1"}}, {"TargetPoints", {"Slots/Slot 0", "Slots/Slot 1"}}}}}}}}},
            {"children",
             {CloseUpCamera(), {{"name", "Body"}, {"position", {0, 0, 1}}, {"components", {Box({2, 2, 0.2f})}}},
              {{"name", "Panel"}, {"position", {0, 0.8, 0}}, {"children", batteries}},
              {{"name", "Slots"}, {"children", slots}}, {{"name", "Off"}}, {{"name", "On"}, {"active", false}}}}};
}

struct Batteries : Drags {
    Batteries() {
        root = Build(Machine());
        game = root->GetComponent<BatteryMiniGame>();
        Listen();
        Frames(1);
        EXPECT_TRUE(game->TryToEnterMiniGame());
        // The batteries move with the panel, so screen points taken before it settles would miss
        // them.
        Seconds(0.5f); // the panel has risen
        // The window is looked up only after entering. The button's resting place is kept to tell
        // later whether it has moved away.
        exitButton = game->Window()->GetTransform().Find("Exit Button")->GetGameObject().GetComponent<RectTransform>();
        shownAt = exitButton->anchoredPosition;
    }
    ParticleSystem& Fx(const char* battery) const { return *At(battery).GetGameObject().GetComponent<ParticleSystem>(); }
    BatteryMiniGame* game = nullptr;
    RectTransform* exitButton = nullptr;
    Vector2 shownAt{0, 0};
};

TEST_P(Batteries, EachBatterySeatsOnlyInItsOwnSlotAndTheLastSwitchesTheMachineOn) {
    // Dropped on the other battery's slot it slides back, grabbable again.
    Drag(Seen("Panel/Battery 0"), Seen("Slots/Slot 1"));
    EXPECT_NE(exitButton->anchoredPosition, shownAt); // away while dragging
    Seconds(0.7f);
    EXPECT_EQ(exitButton->anchoredPosition, shownAt); // back after the drop
    // A refused battery keeps its parent and its collider, and the number still to seat stays at
    // 2.
    EXPECT_EQ(At("Panel/Battery 0").Parent(), &At("Panel"));
    EXPECT_TRUE(At("Panel/Battery 0").GetGameObject().GetComponent<Collider>()->Enabled());
    EXPECT_EQ(game->TargetCount(), 2);

    Drag(Seen("Panel/Battery 0"), Seen("Slots/Slot 0"));
    // The next battery grabbed at once: the seat's effect still belongs to the one dropped.
    PointerDown(Seen("Panel/Battery 1"), GetParam());
    Seconds(0.35f);
    // Finding the battery under Slot 0 also proves that seating changed its parent.
    EXPECT_TRUE(Fx("Slots/Slot 0/Battery 0").IsPlaying());
    EXPECT_FALSE(Fx("Panel/Battery 1").IsPlaying());
    // Counts down the batteries still missing, so one is left and nothing has been reported yet.
    EXPECT_EQ(game->TargetCount(), 1);
    EXPECT_TRUE(completed.empty());
    PointerMove(Seen("Slots/Slot 1"), GetParam());
    PointerUp(Seen("Slots/Slot 1"), GetParam());
    Seconds(0.4f);
    // Comparing the whole list also catches a second report of the same completion.
    EXPECT_EQ(completed, (std::vector<QuestActionTypes>{QuestActionTypes::InsertItems}));
    EXPECT_TRUE(At("On").GetGameObject().ActiveSelf());
    EXPECT_FALSE(At("Off").GetGameObject().ActiveSelf());
    EXPECT_FALSE(game->IsOpen());
    EXPECT_NEAR(glm::length(At("Slots/Slot 1/Battery 1").Position() - At("Slots/Slot 1").Position()), 0, 1e-3f);
}

// Leaving undoes even a seated battery: it returns to the panel and the count goes from 1 back to
// 2. LoadOpenState then reaches the finished state with no drag at all, setting each battery
// exactly on its slot's origin.
TEST_P(Batteries, LeavingSendsTheBatteriesHomeAndAPassedQuestSeatsThemAll) {
    Drag(Seen("Panel/Battery 0"), Seen("Slots/Slot 0"));
    // Calls the exit button's handler by name. The assertion stops the test if there is no such
    // method, as the checks below would mean nothing.
    ASSERT_TRUE(game->Window()->GetComponent<MiniGameUI>()->CallMethod("OnExitMiniGameButtonPress"));
    Seconds(0.7f);
    EXPECT_EQ(game->TargetCount(), 2);
    EXPECT_EQ(At("Panel/Battery 0").Parent(), &At("Panel"));
    EXPECT_FALSE(At("Panel").GetGameObject().ActiveSelf());
    game->LoadOpenState();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(At("Slots/Slot 1/Battery 1").LocalPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(At("On").GetGameObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, Batteries, testing::Bool(), [](const auto& info) { return info.param ? "Touch" : "Mouse"; });

// Two level rows, at y = 1.1 and 0.9, each with an end at x = -0.4 and its socket at 0.4, so a
// full cable spans 0.8. The ends' colliders start disabled, so they can't be grabbed before the
// game turns them on. `targetCount` is how many connections finish the puzzle, which may be fewer
// than the two cables.
Json Cabinet(int targetCount) {
    Json ends = Json::array();
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        const float y = i == 0 ? 1.1f : 0.9f;
        ends.push_back({{"name", "End " + n}, {"position", {-0.4, y, 0}},
                        {"components", {Box({0.06f, 0.06f, 0.06f}, false),
                                        {{"type", "SplineTouchPoint"},
                                         {"fields", {{"_cameraToInput", "Close-up"}, {"_miniGame", ""}, {"_spline", "Cable " + n},
                                                     {"_drawPointCollider", "Ends/End " + n}, {"_targetPoint", "Socket " + n},
                                                     {"_startPoint", "Start " + n}, {"_finishFx", "Plug " + n}, {"_distance", 1.0}}}}}}});
    }
    Json children = {CloseUpCamera(), {{"name", "Body"}, {"position", {0, 0, 1}}, {"components", {Box({2, 2, 0.2f})}}},
                     {{"name", "Ends"}, {"children", ends}}, {{"name", "Spark"}}, {{"name", "Main Cable"}, {"active", false}}};
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        const float y = i == 0 ? 1.1f : 0.9f;
        children.push_back({{"name", "Cable " + n}, {"components", {{{"type", "SplineMesh"}}}}});
        children.push_back({{"name", "Socket " + n}, {"position", {0.4, y, 0}}});
        children.push_back({{"name", "Start " + n}, {"position", {-0.4, y, 0}}});
        children.push_back({{"name", "Plug " + n}, {"active", false}});
    }
    return {{"name", "Cabinet"},
            {"components",
             {{{"type", "ConnectCablesMiniGame"},
               {"fields", {{"_camera", "Close-up"}, {"_interactionCollider", "Body"}, {"_miniGameUITemplate", "Cables UI"}, {"_notConnectedFX", "Spark"},
                           {"_touchPoints", {"Ends/End 0", "Ends/End 1"}}, {"_cabelSpline", "Main Cable"}, {"_targetCount", targetCount}}}}}},
            {"children", children}};
}

struct Cables : Drags {
    // Separate from the constructor so that a test can choose the count, or build a second
    // cabinet.
    void Make(int targetCount = 2) {
        root = Build(Cabinet(targetCount));
        game = root->GetComponent<ConnectCablesMiniGame>();
        Listen();
        Frames(1);
        // The cables game is enabled before it is entered, a step the battery fixture does
        // without.
        game->EnableMiniGame();
        EXPECT_TRUE(game->TryToEnterMiniGame());
        Frames(1);
    }
    SplineMesh& Cable(int i) const { return *At(i == 0 ? "Cable 0" : "Cable 1").GetGameObject().GetComponent<SplineMesh>(); }
    ConnectCablesMiniGame* game = nullptr;
};

TEST_P(Cables, TheCableGrowsBehindTheEndAndPlugsInAtItsSocket) {
    Make();
    EXPECT_FALSE(At("Spark").GetGameObject().ActiveSelf());
    // Both points are taken before the drag, because the end moves away from where it started.
    const Vector2 start = Seen("Ends/End 0");
    const Vector2 socket = Seen("Socket 0");
    // Let go half way: the cable keeps what it grew and the end can be taken up again there.
    const Vector2 half = start + (socket - start) * 0.5f;
    Drag(start, half);
    EXPECT_GT(Cable(0).SegmentCount(), 2);
    const float halfLength = Cable(0).Length();
    // Half of the 0.8 span.
    EXPECT_NEAR(halfLength, 0.4f, 0.05f);
    EXPECT_TRUE(At("Plug 0").GetGameObject().ActiveSelf());
    // Straight up or down the end holds still.
    Drag(half, half + Vector2(0, 150));
    // The end didn't move, so the next drag can pick it up at `half` again.
    EXPECT_NEAR(Cable(0).Length(), halfLength, 1e-4f);

    Drag(half, socket);
    // Counts the connections still wanted: 2 at the start, 1 now.
    EXPECT_EQ(game->CurrentCount(), 1);
    EXPECT_FALSE(At("Ends/End 0").GetGameObject().GetComponent<Collider>()->Enabled());
    // The last point is put on the socket itself, not left wherever within reach the pointer let
    // go.
    EXPECT_NEAR(glm::length(Cable(0).Points().back().position - At("Socket 0").Position()), 0, 1e-4f);
    EXPECT_TRUE(completed.empty());

    Drag(Seen("Ends/End 1"), Seen("Socket 1"));
    EXPECT_EQ(completed, (std::vector<QuestActionTypes>{QuestActionTypes::ConnectCabels}));
    EXPECT_FALSE(game->IsOpen());
    EXPECT_FALSE(At("Spark").GetGameObject().ActiveSelf());
}

TEST_P(Cables, BeyondTheScreensSidesTheEndHoldsAtItsLastPoint) {
    Make();
    const Vector2 start = Seen("Ends/End 0");
    PointerDown(start, GetParam());
    PointerMove(start + Vector2(60, 0), GetParam());
    // Taken after a valid move, so the check below shows that the end stays here and doesn't jump
    // back to its start.
    const Vector3 held = At("Ends/End 0").Position();
    PointerMove({100, start.y}, GetParam()); // left of the reach
    EXPECT_NEAR(glm::length(At("Ends/End 0").Position() - held), 0, 1e-4f);
    PointerUp({100, start.y}, GetParam());
}

// With a count of 1 the first plug completes the puzzle although the second cable is loose. With
// 2, leaving after one plug restores the count, empties the cable and brings the spark back.
TEST_P(Cables, AStoryWantingFewerCablesFinishesEarlyAndLeavingStartsOver) {
    Make(1);
    Drag(Seen("Ends/End 0"), Seen("Socket 0"));
    EXPECT_EQ(completed.size(), 1u);
    completed.clear();

    Object::Destroy(root);
    Make(2);
    Drag(Seen("Ends/End 0"), Seen("Socket 0"));
    ASSERT_TRUE(game->Window()->GetComponent<MiniGameUI>()->CallMethod("OnExitMiniGameButtonPress"));
    Frames(1);
    EXPECT_EQ(game->CurrentCount(), 2);
    EXPECT_EQ(Cable(0).SegmentCount(), 0);
    EXPECT_TRUE(At("Spark").GetGameObject().ActiveSelf());
    // The finished look is a different set of objects: the single main cable appears, and the
    // separate ends and sockets are hidden.
    game->LoadOpenState();
    EXPECT_TRUE(At("Main Cable").GetGameObject().ActiveSelf());
    EXPECT_FALSE(At("Ends/End 0").GetGameObject().ActiveSelf());
    EXPECT_FALSE(At("Socket 0").GetGameObject().ActiveSelf());
}

// Bool() yields false and true, so each test appears once as Mouse and once as Touch.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, Cables, testing::Bool(), [](const auto& info) { return info.param ? "Touch" : "Mouse"; });

} // namespace
} // namespace fp::test
