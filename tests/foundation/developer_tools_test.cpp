// The test panel, the frame counter and version label with their hide buttons, the hop arch, the
// capture camera and the mesh combiner.
#include "foundation/CreativeCameraHandler.h"
#include "foundation/FPSCounter.h"
#include "foundation/GameVersionView.h"
#include "foundation/Initializer.h"
#include "foundation/MathParabola.h"
#include "foundation/MeshCombiner.h"
#include "foundation/TestUIButtons.h"
#include "foundation/TimeSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/PathFollower.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/MeshFilter.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fp {
namespace {

TEST(MathParabola, TheArchPeaksAtTheMiddleAndFallsOnPastTheEnd) {
    struct Case { float t; Vector3 at; };
    // With height 2 the lift is 8t - 8t², which gives 2 at t = 0.5 and 12 - 18 = -6 at t = 1.5.
    // The way along the line is held between the two ends, so x stays at 4 past the end and at 0
    // before the start, while the height keeps falling.
    for (const Case c : {Case{0, {0, 0, 0}}, Case{0.5f, {2, 2, 0}}, Case{1, {4, 0, 0}}, Case{1.5f, {4, -6, 0}}, Case{-0.5f, {0, -6, 0}}}) {
        const Vector3 p = MathParabola::Parabola(Vector3(0, 0, 0), Vector3(4, 0, 0), 2, c.t);
        EXPECT_NEAR(glm::distance(p, c.at), 0, 1e-5) << c.t;
    }
    const Vector2 flat = MathParabola::Parabola(Vector2(0, 1), Vector2(2, 3), 1, 0.5f);
    EXPECT_NEAR(flat.x, 1, 1e-6);
    EXPECT_NEAR(flat.y, 3, 1e-6) << "halfway up the line, plus the full height";
}

struct DeveloperTools : ::testing::Test {
    test::TempFolder folder{"frostpath-developer-tools-test"};
    // Members are destroyed in reverse order, so the engine goes first, while the services and
    // their folder still exist.
    ScopedServices services{folder};
    Engine engine;
    DeveloperTools() { engine.NewEmptyScene("Tools"); }
    // Builds objects from JSON, which sets component fields by name and lets a reference field
    // name another object in the same tree.
    GameObject* Make(const Json& json) { return engine.InstantiateJson(json, "test"); }
};

TEST_F(DeveloperTools, TheTestPanelShowsOnlyInTestBuildsAndSetsTheClocksSpeed) {
    // The instance is static and could be left over from another test, so it is cleared before a
    // new component takes its place. The same holds for the clock below.
    Initializer::ClearInstance();
    auto* boot = engine.CreateObject("Boot")->AddComponent<Initializer>();
    TimeSystem::ClearInstance();
    TimeSystem* clock = engine.CreateObject("Time")->AddComponent<TimeSystem>();
    for (const auto build : {Initializer::BuildTypes::Test, Initializer::BuildTypes::Release, Initializer::BuildTypes::Monetization}) {
        // The build type has to be set before the panel is made and stepped, because the panel
        // decides then whether its buttons show.
        boot->_buildType = build;
        GameObject* panel = Make({{"name", "Test UI"},
                                  {"components", {{{"type", "TestUIButtons"}, {"fields", {{"_testButtons", "Buttons"}, {"_speedUpValue", 5}}}}}},
                                  {"children", {{{"name", "Buttons"}}}}});
        engine.Step(1.0f / 60);
        EXPECT_EQ(engine.FindByPath("Test UI/Buttons")->ActiveSelf(), build == Initializer::BuildTypes::Test);
        // The component sits on the panel's root and not on the Buttons child, so its methods can
        // be called in every build, even where the buttons are hidden.
        auto* buttons = panel->GetComponent<TestUIButtons>();
        // Starting from 3 tells the two readings apart: a speed-up that multiplied the current
        // speed would give 15 instead of 5.
        clock->SetTimeSpeed(3);
        buttons->SpeedUpTimeButton();
        EXPECT_FLOAT_EQ(clock->TimeScale(), 5) << "from 1, not from the speed it had";
        buttons->SpeedDefaultTime();
        EXPECT_FLOAT_EQ(clock->TimeScale(), 1);
        Object::Destroy(panel);
        // This step lets the destroyed panel go, so that the next pass finds its own panel under
        // the same path.
        engine.Step(1.0f / 60);
    }
    TimeSystem::ClearInstance();
    Initializer::ClearInstance();
}

TEST_F(DeveloperTools, TheCounterWritesTheLastFramesRateAndBothLabelsToggle) {
    // Both toggles sit on the root, outside the objects they hide, and so stay active to show them
    // again.
    GameObject* toggles = Make(
        {{"name", "Debug UI"},
         {"components", {{{"type", "HideFPSCounter"}, {"fields", {{"_hideFps", "FPS"}}}}, {{"type", "HideGameVersion"}, {"fields", {{"_hideVersion", "Version"}}}}}},
         {"children",
          {{{"name", "FPS"},
            {"components", {{{"type", "Text"}}, {{"type", "FPSCounter"}, {"fields", {{"_fpsText", "FPS"}, {"_timeToUpdate", 0.5}, {"_repeatRate", 0.25}}}}}}},
           {{"name", "Version"}, {"components", {{{"type", "Text"}}, {{"type", "GameVersionView"}, {"fields", {{"_versionText", "Version"}}}}}}}}}});
    GameObject* counter = engine.FindByPath("Debug UI/FPS");
    GameObject* version = engine.FindByPath("Debug UI/Version");
    // 20 frames of 0.02 s make 0.4 s, short of the first update at 0.5 s. The ten frames after the
    // check reach 0.6 s, and one frame of 0.02 s is a rate of 50.
    engine.RunFrames(20, 1.0f / 50);
    EXPECT_EQ(counter->GetComponent<Text>()->text, "") << "the first update waits half a second";
    engine.RunFrames(10, 1.0f / 50);
    EXPECT_EQ(counter->GetComponent<Text>()->text, "FPS:50");
    EXPECT_EQ(version->GetComponent<Text>()->text, "v. 1.0");

    auto* fps = toggles->GetComponent<HideFPSCounter>();
    auto* label = toggles->GetComponent<HideGameVersion>();
    // Both labels start visible. The third round shows that a label that was brought back can be
    // hidden again.
    for (const bool shownAfter : {false, true, false}) {
        fps->ChangeVisibilityFPS();
        label->ChangeVisibilityVersion();
        EXPECT_EQ(counter->ActiveSelf(), shownAfter);
        EXPECT_EQ(version->ActiveSelf(), shownAfter);
    }
}

// Keys held and the pointer's place, handed to the input at the start of the next frame.
struct HeldInput : IInputBackend {
    std::vector<std::string> keys;
    Vector2 pointer{400, 300};
    std::vector<std::string> held;
    // Releases everything pressed at the last poll before pressing the current keys, so a key
    // taken out of the list comes up one poll later. A key that stays in the list goes up and down
    // within the same poll and ends up held.
    void Poll(InputSystem& in) override {
        for (const auto& k : held) in.KeyUp(k);
        for (const auto& k : keys) in.KeyDown(k);
        held = keys;
        in.MousePosition(pointer);
    }
};

struct CaptureCamera : DeveloperTools {
    static constexpr float Dt = 0.25f;
    // Member initialisers run in the order of declaration, after the base has made its scene, so
    // input has to stand before hand, which uses it.
    InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>());
    // The input system takes ownership of the backend. This reference is kept so that tests can
    // change the keys and the pointer between frames.
    HeldInput& hand = static_cast<HeldInput&>(input.AddBackend(std::make_unique<HeldInput>()));
    CreativeCameraHandler* camera = nullptr;

    // The path is turned by 30 degrees so that a camera copying its rotation would be noticed.
    CaptureCamera() {
        // One rig, so the camera's reference finds the path.
        Make({{"name", "Rig"},
              {"children",
               {{{"name", "Path"},
                 {"rotation", {0, 30, 0}},
                 {"components", {{{"type", "PathFollower"}, {"fields", {{"_points", {{0, 1, 0}, {10, 1, 0}}}, {"_loop", false}}}}}}},
                {{"name", "Capture Camera"},
                 {"components",
                  {{{"type", "CreativeCameraHandler"}, {"fields", {{"_moveSpeed", 4}, {"_rotateSpeed", 2}, {"_follower", "Path"}}}}}}}}}});
        camera = engine.FindByPath("Rig/Capture Camera")->GetComponent<CreativeCameraHandler>();
        engine.Step(Dt); // the pointer's reference point is where the pointer starts
    }
    Transform& Camera() { return camera->GetTransform(); }
};

TEST_F(CaptureCamera, KeysFlyAlongItsOwnAxesAndThePointerTurnsIt) {
    struct Case { float startYaw; std::vector<std::string> keys; Vector2 pointerMove; Vector3 moved; Vector2 turned; };
    // One frame of 0.25 s at 4 units per second is one unit; 2 degrees per pixel-second.
    const Case cases[] = {
        {0, {"W"}, {0, 0}, {0, 0, 1}, {0, 0}},
        {0, {"S"}, {0, 0}, {0, 0, -1}, {0, 0}},
        {0, {"D"}, {0, 0}, {1, 0, 0}, {0, 0}},
        {0, {"A"}, {0, 0}, {-1, 0, 0}, {0, 0}},
        {0, {"W", "D"}, {0, 0}, {1, 0, 1}, {0, 0}},
        {0, {"W", "S"}, {0, 0}, {0, 0, 0}, {0, 0}},
        {90, {"W"}, {0, 0}, {1, 0, 0}, {0, 0}},
        {0, {}, {10, 0}, {0, 0, 0}, {5, 0}},   // yaw grows with the pointer going right
        {0, {}, {0, 10}, {0, 0, 0}, {0, -5}},  // pitch falls with the pointer going up
        {0, {}, {-8, 4}, {0, 0, 0}, {-4, -2}},
    };
    for (const Case& c : cases) {
        // Each case starts from the same place with no pitch, which also undoes the turning done
        // while the pointer settled after the case before.
        Camera().SetPositionAndRotation({3, 1, 2}, math::Euler({0, c.startYaw, 0}));
        hand.keys = c.keys;
        // The pointer is moved on from where it rests and not set to a fixed place, because only
        // its distance from the reference point turns the camera.
        hand.pointer += c.pointerMove;
        engine.Step(Dt);
        const Vector3 moved = Camera().Position() - Vector3(3, 1, 2);
        EXPECT_NEAR(glm::distance(moved, c.moved), 0, 1e-4) << c.startYaw << " " << c.keys.size();
        const Vector3 angles = Camera().EulerAngles();
        // Euler angles can come back as 355 where -5 is meant, so the shortest difference is
        // compared.
        EXPECT_NEAR(math::DeltaAngle(c.startYaw, angles.y), c.turned.x, 1e-3) << c.pointerMove.x;
        EXPECT_NEAR(math::DeltaAngle(0, angles.x), c.turned.y, 1e-3) << c.pointerMove.y;
        hand.keys.clear();
        // Each frame leaves 0.8 of the offset, so after 60 frames 10 pixels have shrunk to about
        // 0.00002 and cannot turn the next case. The keys are cleared first to keep the camera
        // from flying on meanwhile.
        engine.RunFrames(60, Dt); // the reference point catches up with a resting pointer
    }
}

TEST_F(CaptureCamera, AnOffsetPointerTurnsItAtARateThatFades) {
    hand.pointer += Vector2(20, 0);
    float yaw = 0;
    float lastTurn = 1e9f;
    for (int frame = 0; frame < 5; ++frame) {
        engine.Step(Dt);
        const float turn = math::DeltaAngle(yaw, Camera().EulerAngles().y);
        yaw = Camera().EulerAngles().y;
        // The offset of 20 pixels gives a turn of 10 degrees in the first frame, then 8, 6.4, 5.12
        // and about 4.1, as the reference point closes a fifth of the gap each frame.
        EXPECT_NEAR(turn, 20 * std::pow(0.8f, static_cast<float>(frame)) * Dt * 2, 1e-2) << frame;
        EXPECT_LT(turn, lastTurn);
        lastTurn = turn;
    }
}

TEST_F(CaptureCamera, RidingThePathMovesItWithoutTurningIt) {
    // The camera starts away from the path and with a yaw of its own, so both have to be replaced
    // by the ride.
    Camera().SetPositionAndRotation({3, 5, 2}, math::Euler({0, 45, 0}));
    camera->StartFollowSpline();
    EXPECT_TRUE(camera->IsFollow());
    auto* path = engine.FindByPath("Rig/Path")->GetComponent<PathFollower>();
    EXPECT_FLOAT_EQ(path->Speed(), 4) << "the path is ridden at the camera's own speed";
    engine.RunFrames(2, Dt);
    // Two frames of 0.25 s at speed 4 make two units, counted from the first point and not from
    // the point nearest to the camera. The points are used as world positions: the path's own 30
    // degrees do not swing them round.
    EXPECT_NEAR(glm::distance(Camera().Position(), Vector3(2, 1, 0)), 0, 1e-4) << "two units along the path, on it";
    // Zero means that the 45 degrees the camera had before the ride are gone as well.
    EXPECT_NEAR(glm::length(Camera().EulerAngles() - Vector3(0)), 0, 1e-3) << "the path's turn never reaches the camera";
    // Twenty more frames are worth 20 units where only 8 are left, so a path that did not stop
    // would be far past its end.
    engine.RunFrames(20, Dt);
    EXPECT_NEAR(glm::distance(Camera().Position(), Vector3(10, 1, 0)), 0, 1e-4) << "an open path ends at its last point";
}

// A group of props: a triangle, a square below it (a child of the triangle) and a hidden
// triangle; the group's own filter holds an old mesh that the combined one replaces.
struct Combiner : DeveloperTools {
    static Json Triangle() { return {{"vertices", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {"triangles", {0, 1, 2}}}; }
    static Json Square() {
        // The two triangles share two corners, so the square has 4 vertices but gives 6 world
        // corners.
        return {{"vertices", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}, {"triangles", {0, 1, 2, 0, 2, 3}}};
    }
    // The board hangs two levels down with its own scale under a turned parent, so combining has
    // to go through the whole chain of transforms and not just the direct children's.
    GameObject* group = Make(
        {{"name", "Props"},
         {"components", {{{"type", "MeshFilter"}, {"fields", {{"_sharedMesh", Square()}}}}, {{"type", "MeshCombiner"}}}},
         {"children",
          {{{"name", "Can"},
            {"position", {1, 0, 0}},
            {"rotation", {0, 90, 0}},
            {"components", {{{"type", "MeshFilter"}, {"fields", {{"_sharedMesh", Triangle()}}}}}},
            {"children", {{{"name", "Board"}, {"position", {0, 2, 0}}, {"scale", {2, 2, 2}}, {"components", {{{"type", "MeshFilter"}, {"fields", {{"_sharedMesh", Square()}}}}}}}}}},
           {{"name", "Hidden"}, {"active", false}, {"components", {{{"type", "MeshFilter"}, {"fields", {{"_sharedMesh", Triangle()}}}}}}}}}});

    // Every triangle's corners in the world, in order.
    static std::vector<Vector3> WorldCorners(const MeshFilter& filter) {
        std::vector<Vector3> out;
        const Mesh& mesh = filter.SharedMesh();
        // Follows the triangle indices rather than the vertex list, so a combined mesh whose
        // indices were not shifted for its second part would give wrong corners.
        for (int index : mesh.triangles) out.push_back(filter.GetTransform().TransformPoint(mesh.vertices[index]));
        return out;
    }
};

TEST_F(Combiner, TheGroupAloneShowsItsActivePartsWhereTheyStood) {
    struct Case { Vector3 position; Vector3 angles; Vector3 scale; };
    // The combined vertices have to be stored in the group's own space. At the origin a mistake
    // there would not show; with the group moved, turned or unevenly scaled, its transform would
    // be applied twice.
    for (const Case c : {Case{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, Case{{5, -2, 3}, {10, 120, -30}, {1, 1, 1}}, Case{{5, 0, 0}, {0, 45, 0}, {2, 1, 0.5f}}}) {
        Transform& self = group->GetTransform();
        self.SetPositionAndRotation(c.position, math::Euler(c.angles));
        self.SetLocalScale(c.scale);
        // The previous pass switched the direct children off, so they are switched on again, all
        // but the hidden one.
        for (Transform* child : self.Children()) child->GetGameObject().SetActive(child->GetGameObject().Name() != "Hidden");
        std::vector<Vector3> before;
        // Taken before combining, and in the order in which the parts are joined, because the
        // corners are compared index by index below.
        for (const char* part : {"Props/Can", "Props/Can/Board"})
            for (const Vector3& p : WorldCorners(*engine.FindByPath(part)->GetComponent<MeshFilter>())) before.push_back(p);

        group->GetComponent<MeshCombiner>()->CombineMeshes();

        const auto* own = group->GetComponent<MeshFilter>();
        // The old square would add 4 and the hidden triangle 3. From the second pass on, the old
        // mesh is the combined one of the pass before, so the count also shows that repeated
        // combining does not pile up.
        EXPECT_EQ(own->SharedMesh().VertexCount(), 3 + 4) << "the hidden part and the old mesh are left out";
        const std::vector<Vector3> after = WorldCorners(*own);
        // Stops the test on a difference in size, since the loop below reads both lists with the
        // same index.
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(glm::distance(after[i], before[i]), 0, 1e-4) << i;
        EXPECT_NEAR(glm::distance(self.Position(), c.position), 0, 1e-5) << "the group stays where it was";
        for (Transform* child : self.Children()) EXPECT_FALSE(child->GetGameObject().ActiveSelf()) << child->GetGameObject().Name();
        EXPECT_TRUE(engine.FindByPath("Props/Can/Board")->ActiveSelf()) << "only the direct children are switched off";
    }
}

TEST_F(Combiner, AGroupWithoutItsOwnFilterIsLeftAsItIs) {
    GameObject* bare = Make({{"name", "Bare"},
                             {"components", {{{"type", "MeshCombiner"}}}},
                             {"children", {{{"name", "Can"}, {"components", {{{"type", "MeshFilter"}, {"fields", {{"_sharedMesh", Triangle()}}}}}}}}}});
    // The child's filter does not count as a place for the result; the group needs one on its own
    // object.
    bare->GetComponent<MeshCombiner>()->CombineMeshes();
    EXPECT_TRUE(engine.FindByPath("Bare/Can")->ActiveSelf()) << "nothing is hidden when there is nowhere to put the mesh";
}

} // namespace
} // namespace fp
