/*
 * Runs the BraskLibrary routines in a live engine, advanced frame by frame, and checks the values
 * they leave on transforms, renderers, widgets, physics and audio components. The fixture builds
 * an empty scene with a host that runs the routines and a target they act on; a test starts a
 * routine, steps a counted number of frames and reads the object back. Starting a routine already
 * performs its first step, so N frames after a start mean N + 1 steps. Larger groups are tables of
 * cases with a midway and an end value, while tests for delays, interruption, odd durations and
 * number texts are written out singly.
 */
#include "foundation/BraskLibrary.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SoftMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace fp {
namespace {

// The component that starts the routines, as game components start them on themselves.
class RoutineHost : public Component {
    FP_TYPE(RoutineHost, Component)
};

constexpr float Dt = 1.0f / 60.0f;

// The engine is a member, so each test gets its own scene and clock. The two pointers are set in
// the constructor body, after the engine exists, and the fixture never deletes what they point to.
struct BraskFixture : ::testing::Test {
    Engine engine{EngineOptions{std::string(FROSTPATH_TEST_DATA) + "/content"}};
    RoutineHost* host = nullptr;
    GameObject* target = nullptr;

    BraskFixture() {
        engine.NewEmptyScene("Routines");
        host = engine.CreateObject("Host")->AddComponent<RoutineHost>();
        target = engine.CreateObject("Target");
        Frames(1); // routines started between frames see a real frame time, as in play
    }
    // Runs n frames of exactly Dt each, so the results don't depend on how fast the machine is. A
    // test that needs another frame length calls engine.Step itself.
    void Frames(int n) { engine.RunFrames(n, Dt); }
    Transform& T() { return target->GetTransform(); }
    // The routine is moved into the host, and its first step has run by the time this returns.
    // That is why tests can check a value straight after Start with no frame in between, and why
    // stopping goes through the returned handle on the same host.
    RoutineHandle Start(Routine r) { return host->StartRoutine(std::move(r)); }
};

// Compares axis by axis, so a failure shows which one is off. A tolerance of 0 demands equal
// values, which the tests use for routines that must land exactly on their bound.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Rotations compared as rotations: Euler angles read back are ambiguous (x 180 = y 180, z 180).
void ExpectSameRotation(const Quaternion& actual, const Vector3& expectedEuler, const std::string& what) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; a turn of 360 degrees therefore matches no turn at all. The dot product is the
    // cosine of half the angle between the two, so 1e-4 lets through a difference of roughly 1.6
    // degrees.
    EXPECT_NEAR(std::fabs(glm::dot(actual, math::Euler(expectedEuler))), 1.0f, 1e-4f)
        << what << ": got " << math::EulerAngles(actual).x << ", " << math::EulerAngles(actual).y << ", " << math::EulerAngles(actual).z;
}

// Selects which transform value a table case sets before the start and reads afterwards, so that
// one loop can serve moves, scalings and turns in world or local space.
enum class Probe { Position, LocalPosition, LocalScale, Rotation, LocalRotation };

// Writes the start value in the same space in which ExpectProbed later reads it. A new Probe value
// needs a branch in both switches, since neither has a default.
void SetProbed(Transform& t, Probe p, const Vector3& v) {
    switch (p) {
    case Probe::Position: t.SetPosition(v); break;
    case Probe::LocalPosition: t.SetLocalPosition(v); break;
    case Probe::LocalScale: t.SetLocalScale(v); break;
    case Probe::Rotation: t.SetEulerAngles(v); break;
    case Probe::LocalRotation: t.SetLocalEulerAngles(v); break;
    }
}

// The tolerance counts only for positions and scales. The two rotation branches ignore it and use
// the fixed one in ExpectSameRotation, so a tighter end tolerance does not make a rotation case
// stricter.
void ExpectProbed(Transform& t, Probe p, const Vector3& expected, float tolerance, const std::string& what) {
    switch (p) {
    case Probe::Position: ExpectNear(t.Position(), expected, tolerance, what); break;
    case Probe::LocalPosition: ExpectNear(t.LocalPosition(), expected, tolerance, what); break;
    case Probe::LocalScale: ExpectNear(t.LocalScale(), expected, tolerance, what); break;
    case Probe::Rotation: ExpectSameRotation(t.Rotation(), expected, what); break;
    case Probe::LocalRotation: ExpectSameRotation(t.LocalRotation(), expected, what); break;
    }
}

// One row of the transform table: put the probed value at `start`, run the routine from `make`,
// expect `mid` after `midFrames` and `end` once it has finished.
struct EndValueCase {
    const char* name;
    Probe probe;
    Vector3 start;
    // A function rather than a finished routine, because the table is built before the target has
    // been given its parent and start value. The loop calls it only after those are set.
    std::function<Routine(Handle<Transform>)> make;
    int midFrames; // frames after the start when `mid` holds (the start itself takes one step)
    Vector3 mid;
    Vector3 end;
};

// The target sits under a moved parent, so world and local values differ.
TEST_F(BraskFixture, EachTransformRoutineStartsFromTheLiveValueAndEndsOnItsBound) {
    const Vector3 X6{6, 0, 0};
    // With a duration of 1, 29 frames give 30 steps, or half way; a delay of 0.5 s adds 30 frames,
    // hence 59. Rows that differ: RotateAroundZ is at 21 steps, 0.35 s, and 360 * 0.35 gives 126,
    // so its angle follows the seconds and not the share of 0.7. LocalScaleContinueFrom begins at
    // share 0.5, and 15 steps later 0.75 of the way from 1 to 3 is 2.5. The functions with
    // "WithDelay" don't agree on argument order: LocalSmoothMovementWithDelay and
    // LocalScaleWithDelay take the delay first.
    const std::vector<EndValueCase> cases = {
        {"LinearMovement", Probe::Position, {0, 0, 0}, [&](auto t) { return BraskLibrary::LinearMovement(t, X6, 1); }, 29, {3, 0, 0}, X6},
        {"LinearMovementWithDelay", Probe::Position, {0, 0, 0}, [&](auto t) { return BraskLibrary::LinearMovementWithDelay(t, X6, 1, 0.5f); }, 59, {3, 0, 0}, X6},
        {"LocalLinearMovement/4", Probe::LocalPosition, {0, 0, 0}, [&](auto t) { return BraskLibrary::LocalLinearMovement(t, X6, 1, 0.3f); }, 29, {3, 0, 0}, X6},
        {"LocalLinearMovement/3", Probe::LocalPosition, {0, 0, 0}, [&](auto t) { return BraskLibrary::LocalLinearMovement(t, X6, 1); }, 29, {3, 0, 0}, X6},
        {"LocalLinearMovementWithDelay", Probe::LocalPosition, {0, 0, 0}, [&](auto t) { return BraskLibrary::LocalLinearMovementWithDelay(t, X6, 1, 0.5f); }, 59, {3, 0, 0}, X6},
        {"Throw", Probe::Position, {0, 0, 0}, [&](auto t) { return BraskLibrary::Throw(t, X6, 1); }, 29, {3, 0, 0}, X6},
        {"lerpByTimeNotLocal", Probe::Position, {0, 0, 0}, [&](auto t) { return BraskLibrary::lerpByTimeNotLocal(t, X6, 1, 0.001f); }, 29, {3, 0, 0}, X6},
        // The smooth step applied twice is 0.5 at 0.5 and 0.0656 at 0.25.
        {"SmoothMovement", Probe::Position, {0, 0, 0}, [&](auto t) { return BraskLibrary::SmoothMovement(t, X6, 1); }, 29, {3, 0, 0}, X6},
        {"SmoothMovementDelay", Probe::Position, {0, 0, 0}, [&](auto t) { return BraskLibrary::SmoothMovementDelay(t, X6, 1, 0.5f); }, 44, {6 * 0.0656f, 0, 0}, X6},
        {"LocalSmoothMovement", Probe::LocalPosition, {0, 0, 0}, [&](auto t) { return BraskLibrary::LocalSmoothMovement(t, X6, 1); }, 29, {3, 0, 0}, X6},
        {"LocalSmoothMovementWithDelay", Probe::LocalPosition, {0, 0, 0}, [&](auto t) { return BraskLibrary::LocalSmoothMovementWithDelay(0.5f, t, X6, 1); }, 59, {3, 0, 0}, X6},
        {"RotateLocalEuler (through 0)", Probe::LocalRotation, {0, 350, 0}, [](auto t) { return BraskLibrary::RotateLocalEuler(t, {0, 10, 0}, 1); }, 29, {0, 0, 0}, {0, 10, 0}},
        {"RotateEulerDelay", Probe::Rotation, {0, 350, 0}, [](auto t) { return BraskLibrary::RotateEulerDelay(t, {0, 10, 0}, 1, 0.5f); }, 59, {0, 0, 0}, {0, 10, 0}},
        {"rotateLocalEulerByTime (through 180)", Probe::LocalRotation, {0, 350, 0}, [](auto t) { return BraskLibrary::rotateLocalEulerByTime(t, {0, 10, 0}, 1, 0.01f); }, 29, {0, 180, 0}, {0, 10, 0}},
        {"rotateByTime", Probe::Rotation, {0, 0, 0}, [](auto t) { return BraskLibrary::rotateByTime(t, {0, 90, 0}, 1, 0.01f); }, 29, {0, 45, 0}, {0, 90, 0}},
        {"RotateAroundZ", Probe::LocalRotation, {0, 0, 0}, [](auto t) { return BraskLibrary::RotateAroundZ(t, 360, 0.7f); }, 20, {0, 0, 126}, {0, 0, 360}},
        {"RotateAroundY", Probe::LocalRotation, {0, 30, 0}, [](auto t) { return BraskLibrary::RotateAroundY(t, 90, 1); }, 29, {0, 75, 0}, {0, 120, 0}},
        {"Rotate keeps y and z", Probe::Rotation, {0, 30, 10}, [](auto t) { return BraskLibrary::Rotate(t, 1); }, 29, {180, 30, 10}, {0, 30, 10}},
        {"PopScale", Probe::LocalScale, {2, 2, 2}, [](auto t) { return BraskLibrary::PopScale(t, 1, false); }, 29, {2.2f, 2.2f, 2.2f}, {2, 2, 2}},
        {"PopScale oneAsNormal", Probe::LocalScale, {1.1f, 1.1f, 1.1f}, [](auto t) { return BraskLibrary::PopScale(t, 1, true); }, 29, {1.1f, 1.1f, 1.1f}, {1, 1, 1}},
        {"PopScaleDelay", Probe::LocalScale, {1, 1, 1}, [](auto t) { return BraskLibrary::PopScaleDelay(t, 1, 0.5f, false); }, 59, {1.1f, 1.1f, 1.1f}, {1, 1, 1}},
        {"PopScaleToZero", Probe::LocalScale, {1, 1, 1}, [](auto t) { return BraskLibrary::PopScaleToZero(t, 1); }, 29, {1.1f, 1.1f, 1.1f}, {0, 0, 0}},
        {"PopScaleToZeroDelay", Probe::LocalScale, {1, 1, 1}, [](auto t) { return BraskLibrary::PopScaleToZeroDelay(t, 1, 0.5f); }, 59, {1.1f, 1.1f, 1.1f}, {0, 0, 0}},
        {"PopScaleFromZero (2)", Probe::LocalScale, {2, 2, 2}, [](auto t) { return BraskLibrary::PopScaleFromZero(t, 1); }, 29, {2.2f, 2.2f, 2.2f}, {2, 2, 2}},
        {"PopScaleFromZero (0)", Probe::LocalScale, {0, 0, 0}, [](auto t) { return BraskLibrary::PopScaleFromZero(t, 1); }, 14, {0.55f, 0.55f, 0.55f}, {1, 1, 1}},
        {"PopScaleFromZeroDelay", Probe::LocalScale, {0, 0, 0}, [](auto t) { return BraskLibrary::PopScaleFromZeroDelay(t, 1, 0.5f); }, 59, {1.1f, 1.1f, 1.1f}, {1, 1, 1}},
        {"LocalScale", Probe::LocalScale, {1, 1, 1}, [](auto t) { return BraskLibrary::LocalScale(t, {3, 3, 3}, 1); }, 29, {2, 2, 2}, {3, 3, 3}},
        {"LocalScaleWithDelay", Probe::LocalScale, {1, 1, 1}, [](auto t) { return BraskLibrary::LocalScaleWithDelay(0.5f, t, {3, 3, 3}, 1); }, 59, {2, 2, 2}, {3, 3, 3}},
        {"LocalScaleContinueFrom", Probe::LocalScale, {5, 5, 5}, [](auto t) { return BraskLibrary::LocalScaleContinueFrom(t, {1, 1, 1}, {3, 3, 3}, 1, 0.5f); }, 14, {2.5f, 2.5f, 2.5f}, {3, 3, 3}},
        {"scaleByTime", Probe::LocalScale, {1, 1, 1}, [](auto t) { return BraskLibrary::scaleByTime(t, {3, 3, 3}, 1, 0.001f); }, 29, {2, 2, 2}, {3, 3, 3}},
        {"ScaleFromToByTime", Probe::LocalScale, {5, 5, 5}, [](auto t) { return BraskLibrary::ScaleFromToByTime(t, {0, 0, 0}, {2, 2, 2}, 1); }, 29, {1, 1, 1}, {2, 2, 2}},
    };
    GameObject* parent = engine.CreateObject("Parent");
    // With the parent here, world {0, 0, 0} is local {-10, -20, -30}. A routine that wrote the
    // wrong space would miss its expected value by that offset instead of passing by accident.
    parent->GetTransform().SetPosition({10, 20, 30});
    target->GetTransform().SetParent(&parent->GetTransform(), false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same target serves each row, so position, rotation and scale are reset first;
        // otherwise a scale of 0 left by PopScaleToZero, say, would carry over into the next row.
        // The probed start value goes in last so the reset can't overwrite it.
        T().SetLocalPosition({0, 0, 0});
        T().SetLocalRotation(Quaternion(1, 0, 0, 0));
        T().SetLocalScale({1, 1, 1});
        SetProbed(T(), c.probe, c.start);
        host->StartRoutine(c.make(&T()));
        Frames(c.midFrames);
        ExpectProbed(T(), c.probe, c.mid, 0.02f, std::string(c.name) + " mid");
        // The longest rows take 0.5 s of delay plus 1 s of movement, 90 frames in all, so 150 more
        // frames leave room to spare. The end is then compared far more tightly than the middle,
        // as routines must finish on their bound and not just near it.
        Frames(150);
        ExpectProbed(T(), c.probe, c.end, 1e-4f, std::string(c.name) + " end");
        // Also guards the next row: a routine still running here would go on writing to the shared
        // target.
        EXPECT_EQ(engine.RunningRoutineCount(), 0);
    }
}

TEST_F(BraskFixture, LinearMovementLandsExactlyAndPlacesOnceMoreTheFrameAfter) {
    const Vector3 goal{0.3f, -1.7f, 2.9f};
    T().SetPosition({0.1f, 0.2f, 0.7f});
    int steps = 0;
    // Read before the start, so the step that Start performs is counted as a change in the first
    // pass of the loop.
    Vector3 last = T().Position();
    Start(BraskLibrary::LinearMovement(&T(), goal, 1));
    // The cap of 70 frames keeps a routine that never reaches the goal from hanging the test; the
    // comparison is exact, so coming close does not end the loop.
    for (int frame = 0; frame < 70 && T().Position() != goal; ++frame) {
        if (T().Position() != last) ++steps;
        last = T().Position();
        Frames(1);
    }
    ++steps; // the step that landed
    EXPECT_EQ(T().Position(), goal);
    // One second at 60 frames per second is 60 steps. Summing 1/60 in floating point can fall just
    // short of 1, in which case one more step is needed, so 61 is accepted too.
    EXPECT_GE(steps, 60);
    EXPECT_LE(steps, 61);
    T().SetPosition({9, 9, 9}); // someone else moves it between the last step and the end test
    Frames(1);
    EXPECT_EQ(T().Position(), goal);
    T().SetPosition({9, 9, 9});
    Frames(1);
    EXPECT_EQ(T().Position(), Vector3(9, 9, 9)); // ended: no more writes
}

TEST_F(BraskFixture, DelayedSwitchesActOnlyFromTheFrameAfterTheirDelay) {
    GameObject* a = engine.CreateObject("A");
    GameObject* b = engine.CreateObject("B");
    GameObject* c = engine.CreateObject("C");
    b->SetActive(false);
    // A delay of 0 still lets one frame pass. The checks right after the three starts show that
    // the starting step itself switches nothing.
    Start(BraskLibrary::Deactivate(a, 0));
    Start(BraskLibrary::Activate(b, -1)); // a negative delay still waits one frame
    Start(BraskLibrary::ChangeActiveState(c, 0.1f, false));
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
    Frames(4);
    EXPECT_TRUE(c->ActiveSelf()); // 5 frames = 0.083 s
    // 0.1 s is 6 frames on paper, but the rounded sum of frame times may cross it one frame later.
    // The test looks at frames 5 and 7 and leaves the sixth open.
    Frames(2);
    EXPECT_FALSE(c->ActiveSelf());
}

TEST_F(BraskFixture, StoppingHalfwayLeavesTheObjectAndTheNextMoveStartsThere) {
    // 29 frames plus the starting step cover 30/60 of 6 units, so the object is stopped at x = 3.
    // The second move then goes from {3, 0, 0} to {3, 6, 0} and must be at y = 3 half way; a start
    // remembered from the first move would show up in x.
    RoutineHandle h = Start(BraskLibrary::LocalLinearMovement(&T(), {6, 0, 0}, 1));
    Frames(29);
    host->StopRoutine(h);
    Frames(5);
    ExpectNear(T().LocalPosition(), {3, 0, 0}, 1e-3f, "stopped");
    Start(BraskLibrary::LocalLinearMovement(&T(), {3, 6, 0}, 1));
    Frames(29);
    ExpectNear(T().LocalPosition(), {3, 3, 0}, 1e-3f, "second move from where the first stopped");
}

// Every factory that holds a transform: its target destroyed, the object it follows destroyed, or
// the object of the component that started it deactivated, part way through.
TEST_F(BraskFixture, RoutinesEndQuietlyWhenTheTargetOrTheStarterGoes) {
    struct Maker {
        // True for routines that also read a second transform. Only these are run with that second
        // object destroyed, since the others ignore the argument.
        bool follows;
        std::function<Routine(Handle<Transform>, Handle<Transform>)> make;
    };
    const std::vector<Maker> makers = {
        {false, [](auto t, auto) { return BraskLibrary::LinearMovement(t, {1, 0, 0}, 1); }},
        {false, [](auto t, auto) { return BraskLibrary::LocalLinearMovement(t, {1, 0, 0}, 1, 0.1f); }},
        {false, [](auto t, auto) { return BraskLibrary::LinearMovementWithDelay(t, {1, 0, 0}, 1, 0.02f); }},
        {false, [](auto t, auto) { return BraskLibrary::smoothMoveByTime(t, {1, 0, 0}, 1); }},
        {false, [](auto t, auto) { return BraskLibrary::smoothMove(t, {1, 0, 0}, 0.01f, 0.0001f); }},
        {true, [](auto t, auto o) { return BraskLibrary::SmoothMovementUpdated(t, o, 1); }},
        {true, [](auto t, auto o) { return BraskLibrary::LinearMovementUpdated(t, o, {0, 1, 0}, 1); }},
        {true, [](auto t, auto o) { return BraskLibrary::LookAtUpdated(t, o, {0, 1, 0}, 1); }},
        {true, [](auto t, auto o) { return BraskLibrary::RotateAroundObject(t, o, 1); }},
        {false, [](auto t, auto) { return BraskLibrary::RotateAroundY(t, 90, 1); }},
        {false, [](auto t, auto) { return BraskLibrary::Rotate(t, 1); }},
        {false, [](auto t, auto) { return BraskLibrary::RotateLocalEulerWithDelay(t, {0, 90, 0}, 1, 0.02f, 0.01f); }},
        {false, [](auto t, auto) { return BraskLibrary::PopScale(t, 1, false); }},
        {false, [](auto t, auto) { return BraskLibrary::PopScaleFromZeroDelay(t, 1, 0.02f); }},
        {false, [](auto t, auto) { return BraskLibrary::ScaleFromToByTime(t, {0, 0, 0}, {1, 1, 1}, 1); }},
    };
    // Opened before the loop and read after it, so one error or warning from any maker in any of
    // the ways of ending fails the test.
    LogCapture log;
    for (size_t i = 0; i < makers.size(); ++i) {
        for (int gone = 0; gone < 3; ++gone) { // 0: the target, 1: the followed object, 2: the starter
            if (gone == 1 && !makers[i].follows) continue;
            SCOPED_TRACE(testing::Message() << "maker " << i << ", gone " << gone);
            GameObject* mover = engine.CreateObject("Mover");
            GameObject* other = engine.CreateObject("Other");
            // A destroyed object is freed at the end of its frame; its life token outlives it.
            const auto moverLife = mover->Token(), otherLife = other->Token();
            other->GetTransform().SetPosition({0, 0, 5});
            host->StartRoutine(makers[i].make(&mover->GetTransform(), &other->GetTransform()));
            // Three frames are 0.05 s, past the 0.02 s waits in the table, so the delayed makers
            // are interrupted while they work and not while they wait. The assertion that follows
            // makes sure a routine is really there to be ended; without it, the later count of 0
            // would prove nothing.
            Frames(3);
            ASSERT_EQ(engine.RunningRoutineCount(), 1);
            if (gone == 0) Object::Destroy(mover);
            if (gone == 1) Object::Destroy(other);
            if (gone == 2) host->GetGameObject().SetActive(false);
            // These are taken after the object has gone but before the next frame runs. Reading
            // the mover is still possible even when it was the one destroyed, because it is not
            // freed until its frame ends.
            const Vector3 position = mover->GetTransform().Position();
            const Vector3 scale = mover->GetTransform().LocalScale();
            const Quaternion rotation = mover->GetTransform().Rotation();
            Frames(1);
            // One frame is all a routine gets to notice the loss. After this frame the mover may
            // have been freed, so its transform is read again only in the case where the other
            // object was destroyed.
            EXPECT_EQ(engine.RunningRoutineCount(), 0);
            if (gone == 1) { // nothing touched once the followed object is gone
                EXPECT_EQ(mover->GetTransform().Position(), position);
                EXPECT_EQ(mover->GetTransform().LocalScale(), scale);
                EXPECT_EQ(mover->GetTransform().Rotation(), rotation);
            }
            // The host is shared by all rounds and has to be active again before the next one
            // starts a routine on it. This changes nothing in rounds where it was not switched
            // off.
            host->GetGameObject().SetActive(true);
            // The life tokens decide, because the pointers may already dangle: an object destroyed
            // above must not be touched or destroyed a second time. Clearing up each round keeps
            // old movers out of the next.
            if (moverLife->alive) Object::Destroy(mover);
            if (otherLife->alive) Object::Destroy(other);
            Frames(1);
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(BraskFixture, RoutinesRunOnScaledFrameTime) {
    engine.GetClock().timeScale = 0.5f;
    // One frame has to pass at the new scale, or the first step of the routine would still use the
    // unscaled frame time left from the fixture's constructor.
    Frames(1);
    Start(BraskLibrary::LocalScale(&T(), {3, 3, 3}, 1));
    // 60 steps of 1/120 s make 0.5 s, half of the duration, so the scale is 2 on its way from 1 to
    // 3. The 62 frames after that bring the total to 122 steps, a little over one second, and the
    // end must match exactly.
    Frames(59); // one second of frames is half a second of routine time
    ExpectNear(T().LocalScale(), {2, 2, 2}, 0.02f, "half way at half speed");
    Frames(62);
    ExpectNear(T().LocalScale(), {3, 3, 3}, 0, "done");
}

TEST_F(BraskFixture, SmoothMoveHalvesTheDistanceEachFrameWhateverTheFrameTime) {
    // The two numbers are the share of the remaining way covered per step and the accuracy at
    // which the routine stops. From 0 to 8 at a half gives 4 on the starting step, then 6, then 7.
    Start(BraskLibrary::smoothMove(&T(), {8, 0, 0}, 0.5f, 0.01f));
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 4);
    engine.Step(0.5f); // a long frame moves no further than a short one
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 6);
    Frames(1);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 7);
    Frames(20);
    EXPECT_LE(8 - T().LocalPosition().x, 0.01f);
    // From a distance of 1 the halvings run 0.5, 0.25, 0.125 and on to 0.0156 and 0.0078, the
    // first one within 0.01. A further step would give 0.0039, so staying above 0.005 shows that
    // the routine stopped there and did not snap to the goal.
    EXPECT_GT(8 - T().LocalPosition().x, 0.005f); // stopped once within accuracy
    EXPECT_EQ(engine.RunningRoutineCount(), 0);

    T().SetLocalPosition({7.995f, 0, 0});
    Start(BraskLibrary::smoothMove(&T(), {8, 0, 0}, 0.5f, 0.01f));
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 7.995f); // already within accuracy: untouched
}

TEST_F(BraskFixture, SmoothMoveByTimeRestsAtMostOneFrameShort) {
    Start(BraskLibrary::smoothMoveByTime(&T(), {6, 0, 0}, 1));
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 0); // the first step writes the start
    Frames(90);
    EXPECT_EQ(engine.RunningRoutineCount(), 0);
    EXPECT_LT(T().LocalPosition().x, 6);
    // One frame's share of 6 units is 6/60 = 0.1, so the object may rest anywhere from 5.9 up to,
    // but not at, 6. Callers that need the exact goal can't rely on this routine for it.
    EXPECT_GE(T().LocalPosition().x, 6 - 6 * Dt - 1e-4f);
}

TEST_F(BraskFixture, PopScaleSwellsToExactlyOnePointOneAndSettlesExactly) {
    T().SetLocalScale({2, 2, 2});
    float largest = 0;
    int up = 0, down = 0;
    float previous = 2;
    Start(BraskLibrary::PopScale(&T(), 0.4f, false));
    for (int frame = 0; frame < 40; ++frame) {
        // Sampled before the frame is run, so the value written by the starting step is included.
        // Comparing with the previous sample counts the growing and shrinking steps separately.
        const float now = T().LocalScale().x;
        if (now > previous) ++up;
        if (now < previous) ++down;
        largest = std::max(largest, now);
        previous = now;
        Frames(1);
    }
    // Compared without tolerance: the peak must really be written, even when the frames don't fall
    // exactly on the turning point. For a duration of 0.4 s each half lasts 0.2 s, about 12
    // frames, and one either way is allowed for rounding.
    EXPECT_EQ(largest, 2 * 1.1f);
    EXPECT_EQ(T().LocalScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(up, 12, 1);
    EXPECT_NEAR(down, 12, 1);
}

TEST_F(BraskFixture, ZeroDurationJumpsToTheEndAndANegativeOneIsReportedNotLooped) {
    Start(BraskLibrary::LocalScale(&T(), {3, 3, 3}, 0));
    EXPECT_EQ(T().LocalScale(), Vector3(3, 3, 3));
    // With a time scale of 0 the frame time is 0 as well, and dividing it by a duration of 0 would
    // give NaN. The frame that follows makes that zero the current frame time before the routine
    // starts.
    engine.GetClock().timeScale = 0; // no frame time at all: still no NaN
    Frames(1);
    Start(BraskLibrary::LinearMovement(&T(), {1, 2, 3}, 0));
    EXPECT_EQ(T().Position(), Vector3(1, 2, 3));
    engine.GetClock().timeScale = 1;
    {
        LogCapture log;
        // A negative duration is logged as an error, yet the scale still ends on its goal in the
        // starting step. The capture has its own block so that it covers this start alone.
        Start(BraskLibrary::LocalScale(&T(), {5, 5, 5}, -1));
        EXPECT_TRUE(log.Contains("negative duration", LogLevel::Error));
    }
    EXPECT_EQ(T().LocalScale(), Vector3(5, 5, 5));
    Frames(2);
    EXPECT_EQ(engine.RunningRoutineCount(), 0);
}

TEST_F(BraskFixture, DelayedMovementReadsItsStartAfterTheDelay) {
    Start(BraskLibrary::LinearMovementWithDelay(&T(), {10, 0, 0}, 1, 0.5f));
    Frames(10);
    T().SetPosition({4, 0, 0}); // moved by someone else during the wait
    // 10 + 20 frames use up the 0.5 s wait and 29 more reach the middle of the move. From 4 to 10
    // that is 7; a start read before the wait would have given 5.
    Frames(20 + 29);
    ExpectNear(T().Position(), {7, 0, 0}, 0.02f, "half way from where the delay left it");
}

TEST_F(BraskFixture, FollowingRoutinesReadTheMovingTargetEveryStep) {
    GameObject* goal = engine.CreateObject("Goal");
    goal->GetTransform().SetPosition({0, 0, 10});
    Start(BraskLibrary::LinearMovementUpdated(&T(), &goal->GetTransform(), {0, 1, 0}, 1));
    Frames(29);
    // Moved half way through the follow. Had the routine kept the place it read at the start, it
    // would finish at z = 10 and not at 20; the offset of one unit in y is added to wherever the
    // goal is.
    goal->GetTransform().SetPosition({0, 0, 20});
    Frames(40);
    ExpectNear(T().Position(), {0, 1, 20}, 1e-4f, "reaches the moved goal plus offset");

    GameObject* looker = engine.CreateObject("Looker");
    Start(BraskLibrary::LookAtUpdated(&looker->GetTransform(), &goal->GetTransform(), {0, 0, 0}, 0.5f));
    // The starting step has already turned the looker along z, towards the goal's old place.
    // Moving the goal only now proves that the next step reads its position again.
    goal->GetTransform().SetPosition({20, 0, 0});
    Frames(1);
    ExpectNear(looker->GetTransform().Forward(), {1, 0, 0}, 1e-4f, "faces the goal's new place");
}

TEST_F(BraskFixture, RotateAroundObjectTurnsAboutHalfATurnAroundTheCentre) {
    GameObject* centre = engine.CreateObject("Centre");
    centre->GetTransform().SetPosition({0, 0, 5});
    // The target starts at the origin, 5 units from the centre, so half a turn brings it to z =
    // 10. One frame's share of that is 3 degrees, and overshooting by so much lowers z by only
    // about 0.007, well inside the 0.05 allowed.
    Start(BraskLibrary::RotateAroundObject(&T(), &centre->GetTransform(), 1));
    Frames(80);
    EXPECT_EQ(engine.RunningRoutineCount(), 0);
    // From 5 m behind the centre to about 5 m beyond it, at most one frame's share further.
    EXPECT_NEAR(math::Distance(T().Position(), centre->GetTransform().Position()), 5, 1e-3f);
    EXPECT_NEAR(T().Position().z, 10, 0.05f);
    EXPECT_NEAR(T().Position().y, 0, 1e-4f);
}

// Checks alpha along with the three colour channels, so a fade that disturbs the colour fails just
// as a recolouring that loses the alpha does.
void ExpectColor(const Color& actual, const Color& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

// A colour routine on a fresh object: `setup` adds the component and its start colour, `read`
// gives what the routine animates (an alpha alone reads as white with that alpha).
struct ColorCase {
    const char* name;
    std::function<void(GameObject&)> setup;
    std::function<Routine(GameObject&)> make;
    std::function<Color(GameObject&)> read;
    int midFrames;
    Color mid;
    Color end;
    float endTolerance = 0; // for the routines that end within a tolerance of their bound
};

// The component is dereferenced without a test, so the case's `setup` must have added a C to the
// object before `read` is called.
template <class C> C& Get(GameObject& g) { return *g.GetComponent<C>(); }
// The start colour is captured by value because the returned function is kept in the table and
// called long after this parameter has gone. C must have a SetColor; widgets with a plain `color`
// field use Widget instead.
template <class C> std::function<void(GameObject&)> With(Color start) {
    return [start](GameObject& g) { g.AddComponent<C>()->SetColor(start); };
}
template <class C> std::function<Color(GameObject&)> ColorOf() {
    return [](GameObject& g) { return Get<C>(g).GetColor(); };
}

void RunColorCases(BraskFixture& f, const std::vector<ColorCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own object, so there is nothing to reset between rows, unlike in the
        // transform table. Objects of finished cases simply stay in the scene.
        GameObject* g = f.engine.CreateObject(c.name);
        c.setup(*g);
        f.Start(c.make(*g));
        f.Frames(c.midFrames);
        ExpectColor(c.read(*g), c.mid, 0.02f, std::string(c.name) + " mid");
        // The longest cases need 90 frames, delay included, so 120 more are enough whatever
        // `midFrames` was. The end is compared exactly unless the case sets a tolerance of its
        // own.
        f.Frames(120);
        ExpectColor(c.read(*g), c.end, c.endTolerance, std::string(c.name) + " end");
        EXPECT_EQ(f.engine.RunningRoutineCount(), 0);
    }
}

TEST_F(BraskFixture, WorldColourRoutinesKeepTheColourAndEndOnTheirBound) {
    const Color teal{0.2f, 0.4f, 0.6f, 1};
    const Color clearTeal{0.2f, 0.4f, 0.6f, 0};
    auto mask = [](float a) {
        return [a](GameObject& g) { g.AddComponent<SoftMask>()->SetAlpha(a); };
    };
    auto maskAlpha = [](GameObject& g) { return Color(1, 1, 1, Get<SoftMask>(g).Alpha()); };
    // The uneven colour makes a lost or mixed-up channel visible while the alpha moves.
    // AlphaToValue3DText works both ways: from 1 down to 0.2 it is at 0.6 half way.
    // alphaToFloatSprite only raises, so a sprite at 1 with a destination of 0.8 keeps its 1. The
    // two material routines move all four channels, alpha included, and take the object instead of
    // the component.
    const std::vector<ColorCase> cases = {
        {"alphaToZeroSprite", With<SpriteRenderer>(teal), [](auto& g) { return BraskLibrary::alphaToZeroSprite(g.template GetComponent<SpriteRenderer>(), 1); }, ColorOf<SpriteRenderer>(), 29, {0.2f, 0.4f, 0.6f, 0.5f}, clearTeal},
        {"alphaToOneSprite", With<SpriteRenderer>(clearTeal), [](auto& g) { return BraskLibrary::alphaToOneSprite(g.template GetComponent<SpriteRenderer>(), 1); }, ColorOf<SpriteRenderer>(), 29, {0.2f, 0.4f, 0.6f, 0.5f}, teal},
        {"alphaToFloatSprite", With<SpriteRenderer>({0.2f, 0.4f, 0.6f, 0.2f}), [](auto& g) { return BraskLibrary::alphaToFloatSprite(g.template GetComponent<SpriteRenderer>(), 0.8f, 1); }, ColorOf<SpriteRenderer>(), 29, {0.2f, 0.4f, 0.6f, 0.5f}, {0.2f, 0.4f, 0.6f, 0.8f}},
        {"alphaToFloatSprite above dest", With<SpriteRenderer>(teal), [](auto& g) { return BraskLibrary::alphaToFloatSprite(g.template GetComponent<SpriteRenderer>(), 0.8f, 1); }, ColorOf<SpriteRenderer>(), 29, teal, teal},
        {"AlphaToValue3DText down", With<TextMesh>(teal), [](auto& g) { return BraskLibrary::AlphaToValue3DText(g.template GetComponent<TextMesh>(), 0.2f, 1); }, ColorOf<TextMesh>(), 29, {0.2f, 0.4f, 0.6f, 0.6f}, {0.2f, 0.4f, 0.6f, 0.2f}},
        {"AlphaToValue3DText up", With<TextMesh>(clearTeal), [](auto& g) { return BraskLibrary::AlphaToValue3DText(g.template GetComponent<TextMesh>(), 0.5f, 1); }, ColorOf<TextMesh>(), 29, {0.2f, 0.4f, 0.6f, 0.25f}, {0.2f, 0.4f, 0.6f, 0.5f}},
        {"ChangeMaskAlpha", mask(1), [](auto& g) { return BraskLibrary::ChangeMaskAlpha(g.template GetComponent<SoftMask>(), 0.25f, 1); }, maskAlpha, 29, {1, 1, 1, 0.625f}, {1, 1, 1, 0.25f}},
        {"ChangeMaterialMeshColor", With<MeshRenderer>(Color::White()), [](auto& g) { return BraskLibrary::ChangeMaterialMeshColor(&g, {1, 0, 0, 1}, 1); }, ColorOf<MeshRenderer>(), 29, {1, 0.5f, 0.5f, 1}, {1, 0, 0, 1}},
        {"ChangeMaterialColor", With<SkinnedMeshRenderer>({0, 0, 0, 1}), [](auto& g) { return BraskLibrary::ChangeMaterialColor(&g, {0, 1, 0, 0}, 1); }, ColorOf<SkinnedMeshRenderer>(), 29, {0, 0.5f, 0, 0.5f}, {0, 1, 0, 0}},
    };
    RunColorCases(*this, cases);
}

TEST_F(BraskFixture, MaterialGlowFollowsTheColourAndAnObjectWithoutARendererIsReported) {
    GameObject* lamp = engine.CreateObject("Lamp");
    MeshRenderer* r = lamp->AddComponent<MeshRenderer>();
    Start(BraskLibrary::ChangeMaterialMeshColor(lamp, {0, 0, 1, 1}, 0.5f));
    Frames(10);
    // Checked while the change is still under way, so the glow has to be written along with the
    // colour on each step and not just at the end.
    EXPECT_EQ(r->GetEmissionColor(), r->GetColor());
    Frames(30);
    EXPECT_EQ(r->GetEmissionColor(), Color(0, 0, 1, 1));

    LogCapture log;
    GameObject* bare = engine.CreateObject("Bare");
    Start(BraskLibrary::ChangeMaterialColor(bare, {0, 0, 1, 1}, 0.5f));
    // The missing renderer is noticed in the starting step: the warning is there before any frame
    // has run, and the routine has already ended.
    EXPECT_TRUE(log.Contains("has no SkinnedMeshRenderer", LogLevel::Warning));
    EXPECT_EQ(engine.RunningRoutineCount(), 0);
}

TEST_F(BraskFixture, FadesCarryARecolouringMadeMeanwhileAndAFadeAlreadyThereWritesNothing) {
    GameObject* g = engine.CreateObject("Sign");
    TextMesh* text = g->AddComponent<TextMesh>();
    text->SetColor({1, 1, 1, 1});
    Start(BraskLibrary::AlphaToValue3DText(text, 0, 1));
    Frames(10);
    // The current alpha is passed back in, so only the colour changes and the fade is not thrown
    // off. The fade has to read the colour anew at each step; one kept from the start would turn
    // the text white again.
    text->SetColor({1, 0, 0, text->GetColor().a}); // recoloured while fading
    Frames(80);
    EXPECT_EQ(text->GetColor(), Color(1, 0, 0, 0));

    text->SetColor({0, 1, 0, 0.4f});
    // Already at the goal alpha, the routine ends within its starting step. Callers may therefore
    // start a fade without first checking whether it is needed.
    Start(BraskLibrary::AlphaToValue3DText(text, 0.4f, 1));
    EXPECT_EQ(engine.RunningRoutineCount(), 0); // ended at once
    EXPECT_EQ(text->GetColor(), Color(0, 1, 0, 0.4f));
}

TEST_F(BraskFixture, DelayedRenderSwitchesActAfterTheirDelayOnTheObjectsComponent) {
    GameObject* fire = engine.CreateObject("Fire");
    ParticleSystem* sparks = fire->AddComponent<ParticleSystem>();
    sparks->Stop(); // it plays on awake
    MeshRenderer* mesh = fire->AddComponent<MeshRenderer>();
    SpriteRenderer* sprite = fire->AddComponent<SpriteRenderer>();
    Material ash;
    // These three are given the object and find the component on it themselves. All are due after
    // 0.1 s, so at frame 5 nothing may have changed and by frame 7 everything must have.
    Start(BraskLibrary::PlayParticleDelay(fire, 0.1f));
    Start(BraskLibrary::ChangeMaterialDelay(fire, &ash, 0.1f));
    Start(BraskLibrary::ChangeSpriteDelay(fire, "Scorch", 0.1f));
    Frames(5);
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_EQ(mesh->SharedMaterial(), nullptr);
    EXPECT_EQ(sprite->Sprite(), "");
    Frames(2);
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_EQ(mesh->SharedMaterial(), &ash);
    EXPECT_EQ(sprite->Sprite(), "Scorch");
    Start(BraskLibrary::ChangeParticlesDelay(fire, false, 0));
    EXPECT_TRUE(sparks->IsPlaying());
    Frames(1);
    EXPECT_FALSE(sparks->IsPlaying());
    Start(BraskLibrary::ChangeParticlesDelay(fire, true, 0));
    Frames(1);
    EXPECT_TRUE(sparks->IsPlaying());
}

TEST_F(BraskFixture, PhysicsSwitchesAndHidingADetailTakeItOutOfThePhysicsFirst) {
    GameObject* crate = engine.CreateObject("Crate");
    crate->GetTransform().SetPosition({0, 1, 0});
    auto* box = crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    // Kinematic, so the simulation does not pull the crate down while its switches are tested.
    body->SetIsKinematic(true);
    Start(BraskLibrary::ActivateCollider(box, 0, false));
    Start(BraskLibrary::DisableRigidbody(body, 0));
    EXPECT_TRUE(box->Enabled());
    Frames(1);
    EXPECT_FALSE(box->Enabled());
    EXPECT_FALSE(body->UseGravity());
    Start(BraskLibrary::ActivateCollider(box, 0, true));
    Frames(1);
    EXPECT_TRUE(box->Enabled());

    GameObject* detail = engine.CreateObject("Detail");
    detail->GetTransform().SetPosition({2, 0.5f, 0});
    auto* detailBox = detail->AddComponent<BoxCollider>();
    auto* detailBody = detail->AddComponent<Rigidbody>();
    detailBody->SetUseGravity(false); // resting, so only the lift moves it
    // The arguments are a rise of 3, a duration of 1 and a delay of 0.5. During the wait the
    // detail must still take part in the physics; afterwards the collider is off and the body is
    // kinematic, so that neither contacts nor the simulation work against the lift.
    Start(BraskLibrary::HideDetailWithDelay(detail, 3, 1, 0.5f));
    Frames(10);
    EXPECT_TRUE(detailBox->Enabled());
    EXPECT_FALSE(detailBody->IsKinematic());
    // With the 10 frames before, this is frame 59, the 30th step of the lift: 0.5 + 3 * 0.5 = 2.
    // The next 40 frames go past the end at frame 90, where the height is exactly 0.5 + 3.
    Frames(20 + 29); // half way through the lift
    EXPECT_FALSE(detailBox->Enabled());
    EXPECT_TRUE(detailBody->IsKinematic());
    ExpectNear(detail->GetTransform().Position(), {2, 2, 0}, 0.02f, "half way up");
    Frames(40);
    EXPECT_EQ(detail->GetTransform().Position(), Vector3(2, 3.5f, 0));
}

// The counterpart of With for interface widgets, whose colour is a public field. It too captures
// the start colour by value, since the function outlives this call.
template <class G> std::function<void(GameObject&)> Widget(Color start) {
    return [start](GameObject& g) { g.AddComponent<G>()->color = start; };
}
template <class G> std::function<Color(GameObject&)> WidgetColor() {
    return [](GameObject& g) { return Get<G>(g).color; };
}
// A fill reads as white with the fill in the alpha.
std::function<void(GameObject&)> FilledImage(float fill) {
    return [fill](GameObject& g) { g.AddComponent<Image>()->SetFillAmount(fill); };
}
Color FillOf(GameObject& g) { return Color(1, 1, 1, Get<Image>(g).FillAmount()); }

TEST_F(BraskFixture, InterfaceFadeColourAndFillRoutinesEndOnTheirBound) {
    const Color black0{0, 0, 0, 0};
    const Color sand{0.8f, 0.7f, 0.5f, 1};
    // Wraps the component in a handle, which is what the routines in this table that animate an
    // image are given. The lambdas capture these helpers by reference, so the table must be used
    // while this test is still running, as it is here.
    auto image = [](GameObject& g) { return Handle<Image>(g.GetComponent<Image>()); };
    auto text = [](GameObject& g) { return Handle<Text>(g.GetComponent<Text>()); };
    // The argument order varies: ChangeImageAlpha takes the value before the duration,
    // TextAlphaToValue the duration before the value. For a 0.4 s fade, 11 frames plus the start
    // are 12 steps, half way, so 0.85 shows as 0.425. alphaToZeroRaw stops at its limit: from 1 to
    // 0.4 it passes 0.7, and an image already below the limit is left alone. SmoothFillerAmount
    // ignores the 0.9 it finds and runs from 0.2 to 0.6.
    const std::vector<ColorCase> cases = {
        // The window backdrop: in to 0.85 over 0.4 s and out over 0.2 s.
        {"ChangeImageAlpha in", Widget<Image>(black0), [&](auto& g) { return BraskLibrary::ChangeImageAlpha(image(g), 0.85f, 0.4f); }, WidgetColor<Image>(), 11, {0, 0, 0, 0.425f}, {0, 0, 0, 0.85f}},
        {"ChangeImageAlpha out", Widget<Image>({0, 0, 0, 0.85f}), [&](auto& g) { return BraskLibrary::ChangeImageAlpha(image(g), 0, 0.2f); }, WidgetColor<Image>(), 5, {0, 0, 0, 0.425f}, black0},
        {"ChangeImageAlphaDelay", Widget<Image>(black0), [&](auto& g) { return BraskLibrary::ChangeImageAlphaDelay(image(g), 1, 1, 0.5f); }, WidgetColor<Image>(), 59, {0, 0, 0, 0.5f}, {0, 0, 0, 1}},
        {"alphaToZero", Widget<Image>(sand), [&](auto& g) { return BraskLibrary::alphaToZero(image(g), 1); }, WidgetColor<Image>(), 29, {0.8f, 0.7f, 0.5f, 0.5f}, {0.8f, 0.7f, 0.5f, 0}},
        {"alphaToZero already clear", Widget<Image>(black0), [&](auto& g) { return BraskLibrary::alphaToZero(image(g), 1); }, WidgetColor<Image>(), 29, black0, black0},
        {"ImageAlphaToZero", Widget<Image>(sand), [&](auto& g) { return BraskLibrary::ImageAlphaToZero(image(g), 1, 0.5f); }, WidgetColor<Image>(), 59, {0.8f, 0.7f, 0.5f, 0.5f}, {0.8f, 0.7f, 0.5f, 0}},
        {"alphaToZeroRaw", Widget<RawImage>(sand), [](auto& g) { return BraskLibrary::alphaToZeroRaw(g.template GetComponent<RawImage>(), 1, 0.4f); }, WidgetColor<RawImage>(), 29, {0.8f, 0.7f, 0.5f, 0.7f}, {0.8f, 0.7f, 0.5f, 0.4f}},
        {"alphaToZeroRaw below limit", Widget<RawImage>(black0), [](auto& g) { return BraskLibrary::alphaToZeroRaw(g.template GetComponent<RawImage>(), 1, 0.4f); }, WidgetColor<RawImage>(), 29, black0, black0},
        {"alphaToOneRaw", Widget<RawImage>(black0), [](auto& g) { return BraskLibrary::alphaToOneRaw(g.template GetComponent<RawImage>(), 1); }, WidgetColor<RawImage>(), 29, {0, 0, 0, 0.5f}, {0, 0, 0, 1}},
        {"TextAlphaToValue", Widget<Text>(sand), [&](auto& g) { return BraskLibrary::TextAlphaToValue(text(g), 1, 0.5f); }, WidgetColor<Text>(), 29, {0.8f, 0.7f, 0.5f, 0.75f}, {0.8f, 0.7f, 0.5f, 0.5f}},
        {"TextAlphaToValueDelay", Widget<Text>(sand), [&](auto& g) { return BraskLibrary::TextAlphaToValueDelay(text(g), 1, 0, 0.5f); }, WidgetColor<Text>(), 59, {0.8f, 0.7f, 0.5f, 0.5f}, {0.8f, 0.7f, 0.5f, 0}},
        {"TextAlphaToZero", Widget<Text>(sand), [&](auto& g) { return BraskLibrary::TextAlphaToZero(text(g), 1, 0.5f); }, WidgetColor<Text>(), 59, {0.8f, 0.7f, 0.5f, 0.5f}, {0.8f, 0.7f, 0.5f, 0}},
        {"alphaToOneText", Widget<Text>(black0), [&](auto& g) { return BraskLibrary::alphaToOneText(text(g), 1); }, WidgetColor<Text>(), 29, {0, 0, 0, 0.5f}, {0, 0, 0, 1}},
        // Starts from `from` whatever the image shows: the first step jumps there.
        {"ColorToColor", Widget<Image>(sand), [&](auto& g) { return BraskLibrary::ColorToColor(image(g), {1, 0, 0, 1}, {0, 0, 1, 0}, 1, 0); }, WidgetColor<Image>(), 30, {0.5f, 0, 0.5f, 0.5f}, {0, 0, 1, 0}},
        {"SmoothFillAmount", FilledImage(0), [&](auto& g) { return BraskLibrary::SmoothFillAmount(image(g), 0.8f, 1); }, FillOf, 29, {1, 1, 1, 0.4f}, {1, 1, 1, 0.8f}, 0.001f},
        {"SmoothFillerAmount", FilledImage(0.9f), [&](auto& g) { return BraskLibrary::SmoothFillerAmount(image(g), 0.2f, 0.6f, 1); }, FillOf, 29, {1, 1, 1, 0.4f}, {1, 1, 1, 0.6f}},
        {"SmoothFillerAmountWithDelay", FilledImage(0.9f), [&](auto& g) { return BraskLibrary::SmoothFillerAmountWithDelay(image(g), 0, 1, 1, 0.5f); }, FillOf, 59, {1, 1, 1, 0.5f}, {1, 1, 1, 1}},
    };
    RunColorCases(*this, cases);
}

TEST_F(BraskFixture, FillsEndOnTheirOwnTermsAndAFadeKeepsARecolouring) {
    GameObject* g = engine.CreateObject("Bar");
    Image* bar = g->AddComponent<Image>();
    bar->SetFillAmount(0);
    // A duration just under one second doesn't divide evenly into frames, so the steps don't meet
    // 0.5 exactly. The routine must still recognise that it is close enough and end.
    Start(BraskLibrary::SmoothFillAmount(bar, 0.5f, 0.9999f)); // lands within the tolerance, not on it
    Frames(80);
    EXPECT_EQ(engine.RunningRoutineCount(), 0);
    EXPECT_NEAR(bar->FillAmount(), 0.5f, 0.001f);
    // The fill can't hold 1.5, so a routine that waited to read that value back would never end.
    // It has to finish once the fill is full, and the running count checks that it did.
    Start(BraskLibrary::SmoothFillAmount(bar, 1.5f, 0.5f)); // beyond what a fill holds: ends at full
    Frames(60);
    EXPECT_EQ(engine.RunningRoutineCount(), 0);
    EXPECT_EQ(bar->FillAmount(), 1);

    bar->color = Color(1, 1, 1, 1);
    Start(BraskLibrary::alphaToZero(bar, 1));
    Frames(10);
    // As with the text fade above, only the alpha belongs to the routine: the green set part way
    // through must still be there at the end, with the alpha at 0.
    bar->color = Color(0, 1, 0, bar->color.a);
    Frames(60);
    EXPECT_EQ(bar->color, Color(0, 1, 0, 0));
}

TEST_F(BraskFixture, InterfaceSwitchesActAfterTheirDelay) {
    GameObject* g = engine.CreateObject("Build Button");
    Image* image = g->AddComponent<Image>();
    auto* trigger = g->AddComponent<EventTrigger>();
    auto* button = g->AddComponent<Button>();
    auto* grid = g->AddComponent<GridLayoutGroup>();
    // Trigger, grid, colour and fill all begin in a state other than the one expected later, so a
    // routine that did nothing can't pass. ActivateBuildingButton alone accounts for three of the
    // changes: the trigger on, the fill at 1 and the colour white.
    trigger->SetEnabled(false);
    grid->SetEnabled(false);
    image->color = Color(0.3f, 0.3f, 0.3f, 0.5f);
    image->SetFillAmount(0.2f);
    Start(BraskLibrary::ActivateBuildingButton(g, 0.1f));
    Start(BraskLibrary::ChangeRaycastImage(image, false, 0.1f));
    Start(BraskLibrary::SetInteractableButton(g, 0.1f, false));
    Start(BraskLibrary::GridLayourActivate(grid, 0.1f, true));
    Frames(5);
    EXPECT_FALSE(trigger->Enabled());
    EXPECT_TRUE(image->raycastTarget);
    EXPECT_TRUE(button->interactable);
    Frames(2);
    EXPECT_TRUE(trigger->Enabled());
    EXPECT_EQ(image->FillAmount(), 1);
    EXPECT_EQ(image->color, Color::White());
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(grid->Enabled());

    Start(BraskLibrary::DeactivateImage(image, 0));
    Frames(1);
    EXPECT_FALSE(image->Enabled());
    Start(BraskLibrary::ChangeImageStatus(image, true, 0));
    Frames(1);
    EXPECT_TRUE(image->Enabled());
}

TEST_F(BraskFixture, ScreenRelativeMoveUsesTheWholePixelHalfOfTheScreenHeight) {
    // An odd height makes the rounding visible: half of 1081 is 540.5, but the whole-pixel half is
    // 540. With a factor of 0.5 the goal is therefore y = 0.5 and not 0, while x and z keep their
    // 5 and 7.
    Screen::SetSize(1920, 1081);
    T().SetLocalPosition({5, 100, 7});
    Start(BraskLibrary::SmoothMovementRelativeToScreenResolution(&T(), 0.5f, 0.1f, 0.5f));
    Frames(60);
    EXPECT_EQ(T().LocalPosition(), Vector3(5, 0.5f, 7)); // 540.5 - 540
    // The screen size is static and outlives this test's engine, so it is set to an even height
    // again before other tests can see it.
    Screen::SetSize(1920, 1080);

    GameObject* panel = engine.CreateObject("Panel");
    auto* rect = panel->AddComponent<RectTransform>();
    rect->sizeDelta = {100, 40};
    // Only the width is animated. Each step covers half of the rest, 100 to 200 to 250, and the
    // routine ends once it is within 1 of 300; the height must stay at 40 throughout.
    Start(BraskLibrary::smoothChangeSizeDelta(rect, 300, 0.5f, 1));
    EXPECT_EQ(rect->sizeDelta, Vector2(200, 40));
    Frames(1);
    EXPECT_EQ(rect->sizeDelta, Vector2(250, 40));
    Frames(20);
    EXPECT_EQ(engine.RunningRoutineCount(), 0);
    EXPECT_NEAR(rect->sizeDelta.x, 300, 1);
    EXPECT_EQ(rect->sizeDelta.y, 40);
}

TEST_F(BraskFixture, AnimatorAndAudioSwitchesActAfterTheirDelay) {
    AnimatorController lid;
    AnimatorLayer layer;
    // Two states are needed so that the switch can be seen. The animator reports the first one,
    // "Closed", until the routine plays the other by name.
    layer.states.resize(2);
    layer.states[0].name = "Closed";
    layer.states[1].name = "Open";
    lid._layers.push_back(layer);
    // Called once the layer is in place, before the controller is given to the animator. Layers
    // added after this point would not have been there when it ran.
    lid.OnLoaded();
    GameObject* chest = engine.CreateObject("Chest");
    auto* animator = chest->AddComponent<Animator>();
    animator->SetController(&lid);
    auto* creak = chest->AddComponent<AudioSource>();
    Start(BraskLibrary::PlayAnimatorWithDelay(animator, 0.1f, "Open"));
    // Falls due together with the state change, so the test also shows that the animator still
    // reports "Open" after it has been disabled.
    Start(BraskLibrary::WorkingAnimator(chest, 0.1f, false));
    Start(BraskLibrary::ChangeAudioSource(creak, 0.1f, false));
    Frames(5);
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
    EXPECT_TRUE(animator->Enabled());
    EXPECT_TRUE(creak->Enabled());
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_FALSE(animator->Enabled());
    EXPECT_FALSE(creak->Enabled());
    Start(BraskLibrary::WorkingAnimator(chest, 0, true));
    Start(BraskLibrary::ChangeAudioSource(creak, 0, true));
    Frames(1);
    EXPECT_TRUE(animator->Enabled());
    EXPECT_TRUE(creak->Enabled());
}

// --- Values, texts and numbers ---------------------------------------------------------

// The texts a routine writes on `text` over `frames` frames, each change once.
std::vector<std::string> TextsOver(BraskFixture& f, Text& text, Routine r, int frames) {
    std::vector<std::string> seen;
    f.Start(std::move(r));
    // The text written by the starting step is recorded first, so front() is the routine's first
    // output and not what the text held before.
    seen.push_back(text.text);
    for (int i = 0; i < frames; ++i) {
        f.Frames(1);
        // Only neighbouring repeats are dropped; a text that comes back later is listed again. The
        // size of the result is thus the number of changes plus one.
        if (seen.back() != text.text) seen.push_back(text.text);
    }
    return seen;
}

TEST(NumberToExponent, WritesLargeNumbersShort) {
    struct Case {
        float value;
        const char* text;
    };
    // The short form starts above 1000, so 1000 itself stays as it is. The letter is chosen before
    // rounding, which is why 999999 becomes 1000.0K and not 1.0M. At 5e18 the number is still
    // divided down but carries no letter. Numbers that are not shortened are rounded to whole
    // ones, and negative ones are not shortened however large.
    for (const Case& c : std::vector<Case>{{1000, "1000"}, {1001, "1.0K"}, {1500, "1.5K"}, {999999, "1000.0K"},
                                           {2.5e6f, "2.5M"}, {3e9f, "3.0B"}, {5e18f, "5.0"}, {-25000, "-25000"},
                                           {12.6f, "13"}})
        EXPECT_EQ(BraskLibrary::NumberToExponent(c.value), c.text) << c.value;
}

TEST_F(BraskFixture, ARunningNumberCoversAShareOfTheRestEachFrameAndLandsExactly) {
    Text* text = target->AddComponent<Text>();
    const std::vector<std::string> up = TextsOver(*this, *text, BraskLibrary::ChangeNumberSmooth(Handle<GameObject>(target), 0, 100, 10), 40);
    // The values fit a step of a tenth of the rest plus one, shown without the fraction: 0 + 10 +
    // 1 = 11, then 11 + 8.9 + 1 = 20.9 shows as 20, then 20.9 + 7.91 + 1 = 29.81 shows as 29. Near
    // the end the number jumps from 97 straight to 100.
    const std::vector<std::string> expected = {"11", "20", "29", "37", "45", "51", "57", "62", "67", "71", "75", "78",
                                               "82", "84", "87", "89", "91", "93", "95", "96", "97", "100"};
    EXPECT_EQ(up, expected);
    const std::vector<std::string> down = TextsOver(*this, *text, BraskLibrary::ChangeNumberSmooth(Handle<GameObject>(target), 100, 0, 10), 40);
    // An assertion that stops the test, because the lines after it take the first three entries
    // and the last but one, and would read outside a shorter list.
    ASSERT_GE(down.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(down.begin(), down.begin() + 3), (std::vector<std::string>{"89", "79", "70"}));
    EXPECT_EQ(down[down.size() - 2], "2");
    EXPECT_EQ(down.back(), "0");
}

TEST_F(BraskFixture, CountDownsShowTheTimeLeft) {
    Text* text = target->AddComponent<Text>();
    const RoutineHandle clock = Start(BraskLibrary::TimeToText(Handle<Text>(text), 3725));
    EXPECT_EQ(text->text, "02:05") << "the hour is not shown";
    // Both countdowns write to the same text, so the first has to be stopped or its minutes and
    // seconds would mix into the recorded list. 3725 s is 1 h, 2 min and 5 s, of which only 02:05
    // was shown.
    host->StopRoutine(clock);
    // 240 frames are 4 s, one more than the countdown needs, so the list would also reveal
    // anything written after it reached 0.
    const std::vector<std::string> seconds = TextsOver(*this, *text, BraskLibrary::ReloadingTimer(Handle<Text>(text), 3), 240);
    EXPECT_EQ(seconds.front(), "3");
    EXPECT_EQ(seconds.back(), "0");
    EXPECT_EQ(seconds.size(), 4u); // 3, 2, 1, 0
}

TEST_F(BraskFixture, TheLightRampsToItsTarget) {
    Light* light = target->AddComponent<Light>();
    light->SetIntensity(0);
    Start(BraskLibrary::ChangeLightIntensity(Handle<Light>(light), 1, 0.1f));
    // Half of the 0.1 s ramp has passed in frames, and the starting step comes on top. The wide
    // limits ask only that the light is clearly on its way, without fixing the exact share reached
    // at this frame.
    Frames(3);
    EXPECT_GT(light->Intensity(), 0.3f);
    EXPECT_LT(light->Intensity(), 0.9f);
    Frames(10);
    EXPECT_FLOAT_EQ(light->Intensity(), 1);
}

} // namespace
} // namespace fp
