// Touch and desktop controls: the joystick's autorun gesture and dead zone, fingers followed by
// id, the desktop keys and mouse, the look model's sensitivity, clamp, aiming and cursor.
#include "player/CameraControlSettings.h"
#include "player/FixedTouchField.h"
#include "player/Joystick.h"
#include "player/MouseLook.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/runner/Services.h"
#include "foundation/Settings.h"
#include "support/TempFolder.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <functional>

namespace fp {
namespace {

// Tests the joystick, the look field and the look model without a window. Input reaches them by
// two routes: a test calls the pointer handlers itself with built events, or it queues closures
// that this backend plays into the InputSystem during the next engine step. The look tests reuse
// the same engine and add a body and a camera, but call the look model directly, so it acts only
// when a test asks it to. Cursor state and several events are static and outlive a test's locals,
// so handlers are detached before the locals they capture go away.
class QueueBackend : public IInputBackend {
public:
    std::vector<std::function<void(InputSystem&)>> next;
    void Poll(InputSystem& in) override {
        // Closures run in the order they were queued and are dropped afterwards, so each is
        // delivered in one poll only. A closure must not push to this list while it runs, since
        // growing the vector would invalidate the loop.
        for (auto& f : next) f(in);
        next.clear();
    }
};

// A control layer with a 200-pixel joystick in the middle of the screen (radius 100) and a look
// field, on a headless engine with a queued input backend.
struct ControlsFixture : ::testing::Test {
    // The engine comes first because the members below are initialised from it in declaration
    // order. It takes ownership of the input system, so these references stay good only as long as
    // the engine lives.
    Engine engine;
    InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>());
    // The cast back to the concrete type is valid because AddBackend is handed this very object.
    // The test needs that type to reach the queue.
    QueueBackend& backend = static_cast<QueueBackend&>(input.AddBackend(std::make_unique<QueueBackend>()));
    FixedJoystick* joystick = nullptr;
    FixedTouchField* field = nullptr;
    // Half of a 1920 by 1080 screen, in pixels. Positions in the tests are offsets from this
    // point, and a larger y is higher up.
    Vector2 centre{960, 540};

    ControlsFixture() {
        engine.NewEmptyScene("Controls");
        GameObject* layer = engine.InstantiateJson(Json::parse(R"({
          "name": "Control UI",
          "components": [{"type": "Canvas", "fields": {"scaleMode": "ConstantPixelSize"}}],
          "children": [
            {"name": "Joystick", "components": [
              {"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}},
              {"type": "FixedJoystick", "fields": {"background": "Joystick"}}]},
            {"name": "Look", "components": [{"type": "RectTransform"}, {"type": "FixedTouchField"}]}]
        })"), "controls");
        joystick = layer->GetComponentInChildren<FixedJoystick>();
        field = layer->GetComponentInChildren<FixedTouchField>();
        // One frame passes before any test body runs, so the new layer has been stepped once
        // before it receives events.
        Frame();
    }
    // Queues the events, if there are any, and steps a sixtieth of a second in the same call.
    // Closures may therefore capture the caller's locals by reference. With no argument it is a
    // frame without new input.
    void Frame(std::function<void(InputSystem&)> events = {}) {
        if (events) backend.next.push_back(std::move(events));
        engine.Step(1.0f / 60.0f);
    }
    // Offsets are given in joystick radii of 100 pixels: {0, 3} becomes the screen point (960,
    // 840).
    PointerEventData At(int id, Vector2 radii) {
        PointerEventData e;
        e.pointerId = id;
        e.position = centre + radii * 100.0f;
        return e;
    }
    // Presses the joystick at the centre with finger 0, drags to `radii` and lifts there.
    bool Gesture(Vector2 radii, int* raised = nullptr) {
        int count = 0;
        // The event is static and the handler captures a local by reference, so it must be
        // detached before this method returns.
        auto token = Joystick::OnEnableAutorun.Attach([&] { ++count; });
        PointerEventData down = At(0, {0, 0});
        joystick->OnPointerDown(down);
        PointerEventData up = At(0, radii);
        // No drag call comes between the press and this one, so the position carried by the
        // release event is what decides the gesture.
        joystick->OnPointerUp(up);
        Joystick::OnEnableAutorun.Detach(token);
        if (raised) *raised = count;
        return joystick->IsAutorun();
    }
};

// The zone is less than 0.42 radii to either side and more than 2.7 radii up. The case {0.3, 2.8}
// lifts 30 pixels aside and 280 above the centre, so it counts, while {0.6, 3.5} is high enough
// but too far aside. Cases expecting false can follow ones that switched autorun on, because the
// press that opens each gesture ends it.
TEST_F(ControlsFixture, AutorunGestureNeedsAReleaseHighAboveAndStrictlyInsideTheNarrowZone) {
    struct Case {
        Vector2 release;
        bool autorun;
    } cases[] = {
        {{0.3f, 2.8f}, true},
        {{-0.41f, 2.71f}, true},
        {{0.42f, 2.8f}, false}, // the side bound is strict
        {{0.0f, 2.7f}, false},  // so is the height
        {{0.0f, 2.0f}, false},
        {{0.0f, -2.8f}, false},
        {{0.6f, 3.5f}, false},
    };
    for (const Case& c : cases) {
        int raised = 0;
        EXPECT_EQ(Gesture(c.release, &raised), c.autorun) << c.release.x << ", " << c.release.y;
        // The event must be raised once for a successful gesture and not at all for a failed one.
        EXPECT_EQ(raised, c.autorun ? 1 : 0);
        EXPECT_EQ(joystick->Input(), Vector2(0.0f)); // the knob returns on release
    }

    // The next touch ends autorun; so does the break handler's call.
    Gesture({0, 3});
    PointerEventData down = At(0, {0, 0});
    joystick->OnPointerDown(down);
    EXPECT_FALSE(joystick->IsAutorun());
    joystick->OnPointerUp();
    Gesture({0, 3});
    joystick->DisableAutorun();
    EXPECT_FALSE(joystick->IsAutorun());

    // The tutorial makes the gesture do nothing until it finishes.
    joystick->OnStartTutorial();
    EXPECT_FALSE(Gesture({0, 3}));
    joystick->OnFinishTutorial();
    // The same release now succeeds, which shows that the refusal above came from the tutorial and
    // not from the position.
    EXPECT_TRUE(Gesture({0, 3}));
}

// The hint is judged while the finger is still down and is looser than the gesture itself. It
// includes the side bound of 0.42, and its height limit lies between 1.88 and 1.9 radii, well
// under the 2.7 that a release needs.
TEST_F(ControlsFixture, AutorunHintShowsFromTheHintHeightAndAtTheSideBound) {
    struct Case {
        Vector2 at;
        bool hint;
    } cases[] = {{{0.42f, 2.0f}, true}, {{0.43f, 2.0f}, false}, {{0.0f, 1.9f}, true}, {{0.0f, 1.88f}, false}};
    for (const Case& c : cases) {
        PointerEventData down = At(0, {0, 0});
        joystick->OnPointerDown(down);
        joystick->ProcessPointer(centre + c.at * 100.0f);
        EXPECT_EQ(joystick->IsAutorunHintShown(), c.hint) << c.at.x << ", " << c.at.y;
        joystick->OnPointerUp();
    }
}

TEST_F(ControlsFixture, InputIsCutToLengthOneAndZeroInsideTheDeadZone) {
    PointerEventData down = At(0, {0, 0});
    joystick->OnPointerDown(down);
    // The offset is 3 by 4 radii, five long, so cutting it to length one leaves 0.6 and 0.8.
    joystick->ProcessPointer(centre + Vector2{300, 400});
    EXPECT_NEAR(joystick->Input().x, 0.6f, 1e-5f);
    EXPECT_NEAR(joystick->Input().y, 0.8f, 1e-5f);
    joystick->ProcessPointer(centre + Vector2{10, 0});
    EXPECT_NEAR(joystick->Horizontal(), 0.1f, 1e-5f); // dead zone 0: any touch counts
    // A negative dead zone is stored as its magnitude. The 10 pixels that gave 0.1 above now fall
    // inside 0.2 and read as zero.
    joystick->SetDeadZone(-0.2f);
    EXPECT_FLOAT_EQ(joystick->DeadZone(), 0.2f);
    joystick->ProcessPointer(centre + Vector2{10, 0});
    EXPECT_EQ(joystick->Direction(), Vector2(0.0f));

    // Snapping to whole directions by the angle from straight up.
    joystick->SetDeadZone(0);
    joystick->SetSnapX(true);
    joystick->SetSnapY(true);
    joystick->ProcessPointer(centre + Vector2{10, 50}); // about 11 degrees from up
    EXPECT_EQ(joystick->Direction(), Vector2(0, 1));
    // About 51 degrees from up, so both axes snap to one. The next point is about 84 degrees from
    // up, where the small vertical part drops to zero.
    joystick->ProcessPointer(centre + Vector2{50, 40});
    EXPECT_EQ(joystick->Direction(), Vector2(1, 1));
    joystick->ProcessPointer(centre + Vector2{-50, 5});
    EXPECT_EQ(joystick->Direction(), Vector2(-1, 0));
}

// Finger 0 touches first, finger 1 then takes the joystick and finger 2 the look field; when
// finger 0 lifts the list shifts, and each control must keep its own finger.
TEST_F(ControlsFixture, ControlsFollowTheirFingerByIdWhenAnotherFingerLifts) {
    // These touches only fill the input system's list. The handlers are called by hand afterwards
    // with matching ids, which is how each control learns which finger is its own.
    Frame([&](InputSystem& in) {
        in.TouchDown(0, {100, 100});
        in.TouchDown(1, centre);
        in.TouchDown(2, {1500, 500});
    });
    PointerEventData stick;
    stick.pointerId = 1;
    stick.position = centre;
    joystick->OnPointerDown(stick);
    PointerEventData look;
    look.pointerId = 2;
    look.position = {1500, 500};
    field->OnPointerDown(look);

    // The lift gets a frame of its own so that the list has already shifted when the fingers move.
    // Finger 2 then sits where finger 1 was, and a control reading by list index would follow the
    // wrong one.
    Frame([&](InputSystem& in) { in.TouchUp(0, {100, 100}); });
    Frame([&](InputSystem& in) {
        in.TouchMove(1, centre + Vector2{0, 50});
        in.TouchMove(2, {1510, 503});
    });
    EXPECT_NEAR(joystick->Vertical(), 0.5f, 1e-5f);
    EXPECT_NEAR(joystick->Horizontal(), 0.0f, 1e-5f);
    // The field reports the finger's motion over the last frame, here from (1500, 500) to (1510,
    // 503).
    EXPECT_EQ(field->TouchDist, Vector2(10, 3));

    // Another finger lifting leaves the look field pressed.
    PointerEventData other;
    // This is the joystick's finger, which the look field never claimed.
    other.pointerId = 1;
    field->OnPointerUp(other);
    EXPECT_TRUE(field->Pressed);
    field->OnPointerUp(look);
    EXPECT_FALSE(field->Pressed);
}

// Keys move the stick without any touch. Opposite keys cancel out, and two keys at a right angle
// are cut to length one, giving 0.7071 on each axis.
TEST_F(ControlsFixture, DesktopKeysFeedTheJoystickAndLockedMouseMotionTheLookField) {
    struct Case {
        std::vector<const char*> keys;
        Vector2 direction;
    } cases[] = {
        {{"W"}, {0, 1}}, {{"S"}, {0, -1}}, {{"A"}, {-1, 0}}, {{"D"}, {1, 0}},
        {{"W", "D"}, {0.70710677f, 0.70710677f}}, {{"W", "S"}, {0, 0}}, {{}, {0, 0}},
    };
    for (const Case& c : cases) {
        Frame([&](InputSystem& in) {
            for (const char* k : c.keys) in.KeyDown(k);
        });
        EXPECT_NEAR(joystick->Horizontal(), c.direction.x, 1e-5f);
        EXPECT_NEAR(joystick->Vertical(), c.direction.y, 1e-5f);
        // The keys are released in a separate frame, which checks that the stick falls back to
        // zero and keeps one case from leaking into the next.
        Frame([&](InputSystem& in) {
            for (const char* k : c.keys) in.KeyUp(k);
        });
        EXPECT_EQ(joystick->Direction(), Vector2(0.0f));
    }

    Cursor::SetLockState(CursorLockMode::None);
    Frame([](InputSystem& in) { in.MouseMotion({12, -4}); });
    EXPECT_EQ(field->TouchDist, Vector2(0.0f)); // a free cursor does not turn the view
    Cursor::SetLockState(CursorLockMode::Locked);
    Frame([](InputSystem& in) { in.MouseMotion({12, -4}); });
    EXPECT_EQ(field->TouchDist, Vector2(12, -4));
    // Mouse motion belongs to the frame it arrived in, so a frame without any must clear the
    // distance or the view would go on turning.
    Frame();
    EXPECT_EQ(field->TouchDist, Vector2(0.0f));
}

// --- The look model -------------------------------------------------------------------------

struct LookFixture : ControlsFixture {
    // The camera is a child of the body because the look is split between them: yaw turns the body
    // and pitch tilts the camera.
    GameObject* body = engine.CreateObject("Player");
    GameObject* camera = engine.CreateObject("Camera", &body->GetTransform());
    // The look model is given this object's address, so it is declared before the model and
    // destroyed after it.
    CameraControlSettings settings;
    std::unique_ptr<MouseLook> look;

    LookFixture() {
        settings.Smoothness = 1000.0f; // the slerp lands in one frame
        look = std::make_unique<MouseLook>(&settings, body->GetTransform(), camera->GetTransform());
    }
    // Runs the look once with the given axis and no targets. It does not step the engine, so the
    // input it sees is that of the last frame.
    void Look(Vector2 axis) {
        look->LookAxis = axis;
        look->LookRotation(body->GetTransform(), camera->GetTransform(), nullptr, nullptr, nullptr);
    }
    // Measuring from zero folds the angle into a signed one, so 355 degrees reads as -5. Looking
    // up is negative.
    float Pitch() const { return math::DeltaAngle(0, camera->GetTransform().LocalEulerAngles().x); }
};

TEST_F(LookFixture, SensitivityFollowsTheLevelAndRisesOnWeakerQuality) {
    test::TempFolder dir{"fp_look_sensitivity"};
    // The services use the temporary folder, so they are declared after it and torn down first.
    ScopedServices services{dir};
    Settings& s = *engine.CreateObject("Settings")->AddComponent<Settings>();
    struct Case {
        int level;
        QualityTypes quality;
        float factor;
    } cases[] = {
        {5, QualityTypes::High, 1.0f}, {10, QualityTypes::Low, 1.3f * 2.5f}, {0, QualityTypes::Middle, 0.7f * 1.33f},
        {5, QualityTypes::Ultra, 1.0f},
    };
    for (const Case& c : cases) {
        s.Data.SensivityLevel = c.level;
        s.Data.Quality = c.quality;
        // The value is worked out only on this call, so it has to follow each change of the
        // settings data.
        look->CalculateSensitivity();
        EXPECT_NEAR(look->Sensitivity(), 0.2f * c.factor, 1e-5f) << c.level;
    }
    // The look model is never handed the settings component and finds it through a static
    // instance, which must not outlive this test.
    Settings::ClearInstance();
}

TEST_F(LookFixture, PitchStaysWithinTheLimitsAndBigTurnsRaiseTheRotateEvent) {
    look->CalculateSensitivity();
    int rotates = 0, cameraMoves = 0;
    auto t1 = MouseLook::OnRotate.Attach([&](PlayerActionsTypes a) { rotates += a == PlayerActionsTypes::Rotate; });
    auto t2 = MouseLook::OnRotateCamera.Attach([&] { ++cameraMoves; });
    const float sens = look->Sensitivity();
    // Dividing by the sensitivity makes the axis come out as that many degrees after the look
    // multiplies it back in.
    Look({0, 5.0f / sens}); // 5 degrees: no rotate event
    EXPECT_EQ(rotates, 0);
    EXPECT_EQ(cameraMoves, 1);
    EXPECT_NEAR(Pitch(), -5.0f, 0.05f);
    // Pitch goes from -5 to -45, -85 and then stops at -90. The rotate event is still raised all
    // ten times, so it depends on the turn asked for and not on the turn achieved.
    for (int i = 0; i < 10; ++i) Look({0, 40.0f / sens});
    EXPECT_EQ(rotates, 10);
    EXPECT_NEAR(Pitch(), -90.0f, 0.05f);
    for (int i = 0; i < 10; ++i) Look({0, -40.0f / sens});
    EXPECT_NEAR(Pitch(), 90.0f, 0.05f);
    Look({0, 0});
    // One small look and two runs of ten make 21, so the zero look added nothing.
    EXPECT_EQ(cameraMoves, 21); // no change, no event
    MouseLook::OnRotate.Detach(t1);
    MouseLook::OnRotateCamera.Detach(t2);

    // A restored view starts level, whatever pitch was saved.
    look->LoadRotation(body->GetTransform(), camera->GetTransform(), {0, 120, 0}, {35, 0, 0});
    EXPECT_NEAR(Pitch(), 0.0f, 1e-3f);
    EXPECT_NEAR(body->GetTransform().EulerAngles().y, 120.0f, 1e-3f);
}

// An effect applied before aiming and reverted after it gives back exactly the value it found.
TEST_F(LookFixture, AimingAndSmoothingEffectsAreKeptApart) {
    look->ChangeAdditionalSmoothKoefficient(0.5f);
    EXPECT_FLOAT_EQ(look->AdditionalSmoothKoefficient(), 1.5f);
    // Aiming puts its own value of 0.5 in place and sets the 1.5 aside, so that clearing can bring
    // it back.
    look->OnStartAiming(body->GetTransform(), camera->GetTransform());
    EXPECT_FLOAT_EQ(look->AdditionalSmoothKoefficient(), 0.5f);
    look->OnClearAiming(body->GetTransform(), camera->GetTransform());
    EXPECT_FLOAT_EQ(look->AdditionalSmoothKoefficient(), 1.5f);
    look->ChangeAdditionalSmoothKoefficient(-0.5f);
    EXPECT_FLOAT_EQ(look->AdditionalSmoothKoefficient(), 1.0f);

    // Reverting while aiming still lands on the value in effect before.
    look->ChangeAdditionalSmoothKoefficient(-0.3f);
    look->OnStartAiming(body->GetTransform(), camera->GetTransform());
    // The change goes to the value set aside, 0.7 + 0.3 = 1.0, while the aiming value stays at
    // 0.5. If it were added to the value in use, clearing would return 0.7.
    look->ChangeAdditionalSmoothKoefficient(0.3f);
    EXPECT_FLOAT_EQ(look->AdditionalSmoothKoefficient(), 0.5f);
    look->OnClearAiming(body->GetTransform(), camera->GetTransform());
    EXPECT_FLOAT_EQ(look->AdditionalSmoothKoefficient(), 1.0f);
}

TEST_F(LookFixture, BreakablePullTurnsTowardTheTargetOnlyWithAutoAim) {
    GameObject* tree = engine.CreateObject("Tree");
    tree->GetTransform().SetPosition({10, 0, 10}); // 45 degrees to the right
    auto pull = [&] {
        // The axis is zero, so whatever the body turns comes from the pull alone.
        look->LookAxis = {0, 0};
        look->LookRotation(body->GetTransform(), camera->GetTransform(), nullptr, &tree->GetTransform(), nullptr);
        return body->GetTransform().EulerAngles().y;
    };
    look->SetAutoAim(false);
    EXPECT_NEAR(pull(), 0.0f, 1e-4f);
    look->SetAutoAim(true);
    // One call covers a fiftieth of the 45 degree gap, 0.9 degrees.
    EXPECT_NEAR(pull(), 45.0f / 50.0f, 1e-3f);
    for (int i = 0; i < 400; ++i) pull();
    EXPECT_NEAR(math::DeltaAngle(pull(), 45.0f), 0.0f, 0.2f); // settles within the tolerance
}

TEST_F(LookFixture, EscapeFreesTheCursorAndALeftClickCapturesItAgain) {
    Look({0, 0});
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
    // Press and release are in separate frames, and the look runs after the release. The cursor
    // changes in that call and not in the frames themselves.
    Frame([](InputSystem& in) { in.KeyDown("Escape"); });
    Frame([](InputSystem& in) { in.KeyUp("Escape"); });
    Look({0, 0});
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
    Frame([](InputSystem& in) { in.MouseButtonDown(MouseButton::Left); });
    Frame([](InputSystem& in) { in.MouseButtonUp(MouseButton::Left); });
    Look({0, 0});
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);

    // A window holding the cursor: the look leaves it alone.
    look->SetLockCursor(false);
    // The cursor was captured just above, so it is freed by hand here. With locking switched off,
    // the next look must not take it back.
    Cursor::SetLockState(CursorLockMode::None);
    Look({0, 0});
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

} // namespace
} // namespace fp
