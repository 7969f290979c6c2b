/*
 * Hand-made SDL events are fed to SdlInput and the result is read back through the static Input
 * class, with no window or video. Events are queued by Handle and take effect at the next engine
 * step, so the tests follow the pattern of sending events, calling Frame and then checking.
 * "Down", "up" and delta readings belong to a single frame, which makes the number of Frame calls
 * between two checks part of what is tested. Window events travel further, to the application
 * callbacks that AppProbe records.
 */
#include "engine/core/GameObject.h"
#include "engine/desktop/SdlInput.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// Notes the application calls the window turns into.
class AppProbe : public Component {
    FP_TYPE(AppProbe, Component)
public:
    // Kept in order of arrival, so a test can check the sequence as well as the absence of
    // repeated calls.
    std::vector<std::string> calls;
    void OnApplicationFocus(bool f) override { calls.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
};

// No window and no video: positions are taken against the Screen's size, as the window's would be.
struct SdlInputTest : ::testing::Test {
    // The members are initialised in the order they are declared: the input system needs the
    // engine, and SdlInput needs both. Reordering them would bind references to objects not yet
    // built.
    Engine engine{EngineOptions{}};
    InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>());
    SdlInput& sdl = SdlInput::Attach(engine, input, nullptr);
    AppProbe* probe = nullptr;

    // A small round size keeps the expected positions easy to work out. The size is static and
    // outlives the fixture, which is why the destructor puts 1920 by 1080 back for the tests that
    // follow.
    SdlInputTest() {
        Screen::SetSize(800, 600);
        engine.NewEmptyScene("Input");
        probe = engine.CreateObject("Probe")->AddComponent<AppProbe>();
    }
    ~SdlInputTest() override { Screen::SetSize(1920, 1080); }
    void Frame() { engine.Step(1.0f / 60.0f); }

    // The event starts zeroed, so fields a test doesn't set hold no leftovers. Handle must answer
    // true, meaning the event was taken as input; the helpers for buttons, motion and fingers
    // expect the same, even for events that are then ignored.
    void Key(Uint32 type, SDL_Keycode sym, SDL_Scancode scan, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scan;
        e.key.repeat = repeat;
        EXPECT_TRUE(sdl.Handle(e));
    }
    void Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        EXPECT_TRUE(sdl.Handle(e));
    }
    void Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        e.motion.which = which;
        EXPECT_TRUE(sdl.Handle(e));
    }
    // SDL gives finger positions as shares of the window from 0 to 1, measured from the top left,
    // unlike the mouse helpers, which take pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        EXPECT_TRUE(sdl.Handle(e));
    }
    void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        EXPECT_FALSE(sdl.Handle(e)); // left for the window loop as well
    }
};

TEST_F(SdlInputTest, KeysArriveAtTheNextFrameByTheirSdlNames) {
    Key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W);
    Key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
    EXPECT_FALSE(Input::GetKey("W")); // queued until the frame starts
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("W"));
    EXPECT_TRUE(Input::GetKey("Left Shift"));
    Key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W, true); // held: repeats are no new press
    Frame();
    EXPECT_TRUE(Input::GetKey("W"));
    EXPECT_FALSE(Input::GetKeyDown("W"));
    // The up is matched by the key's position, so a layout switch in between leaves nothing held.
    Key(SDL_KEYUP, SDLK_z, SDL_SCANCODE_W);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("W"));
    EXPECT_FALSE(Input::GetKey("W"));
    EXPECT_TRUE(Input::GetKey("Left Shift"));
}

TEST_F(SdlInputTest, MouseIsFlippedToYUpAndLockedMotionIsRelative) {
    Motion(100, 100, 0, 0);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 150);
    Frame();
    // SDL counts y downwards and the game upwards: 600 - 150 = 450. The position comes from the
    // button event, the later of the two.
    EXPECT_EQ(Input::mousePosition(), Vector2(200, 450));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));

    Cursor::SetLockState(CursorLockMode::Locked);
    Motion(400, 300, 5, -3); // up the window is up in the game
    Motion(400, 300, 1, 0);
    Frame();
    // Both motions of the frame are summed, x as 5 + 1 = 6 and y as -(-3 + 0) = 3. The absolute
    // position stays at 400, 300 throughout, so the delta can't have come from comparing
    // positions.
    EXPECT_EQ(Input::mouseDelta(), Vector2(6, 3));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_TRUE(sdl.Handle(wheel));
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0);
    Frame();
    // A flipped wheel reports its direction reversed, so the preciseY of 1 is read as -1.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(SdlInputTest, TouchesGetSmallReusedIdsAndTheirMouseEchoesAreIgnored) {
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 9002, 0.5f, 0.0f);
    Motion(200, 300, 3, 3, SDL_TOUCH_MOUSEID);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 300, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID); // the mouse pretending to be a finger
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // On the 800 by 600 screen, 0.25 * 800 = 200 and (1 - 0.5) * 600 = 300. The second finger's y
    // of 0 is the top edge, hence 600.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 300));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(400, 600));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mouseDelta(), Vector2(0, 0));

    Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f);
    Finger(SDL_FINGERMOTION, 4242, 0.3f, 0.3f); // never went down: ignored
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The lifted finger is still listed as Ended for one frame. This further step lets it drop out
    // and frees its id before the next finger lands.
    Frame();
    Finger(SDL_FINGERDOWN, 9003, 0.75f, 0.5f);
    Frame();
    // The finger still held has moved up to index 0 with its id of 1, so the new one is found at
    // index 1 with id 0. An index is therefore no lasting name for a touch; the fingerId is.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0); // the freed id is taken again
}

TEST_F(SdlInputTest, FocusAndMinimiseReachTheGameAndLetGoOfHeldInput) {
    Key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W);
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    Frame();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_LOST); // said once
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    EXPECT_FALSE(Input::GetKey("W"));
    EXPECT_TRUE(Input::GetKeyUp("W"));
    // A touch cut off by losing focus ends as Canceled, not Ended, so the game can tell it from a
    // finger that was lifted.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Key(SDL_KEYUP, SDLK_w, SDL_SCANCODE_W); // its up came while away: nothing to release twice
    Frame();
    // The second focus loss adds no call, and minimising and restoring arrive as pause and resume
    // between the blur and the focus.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_FALSE(Input::GetKeyUp("W"));
}

} // namespace
} // namespace fp
