/*
 * Drives InputSystem through whole frames and checks what game code reads from Input and Cursor. A
 * test queues events on QueueBackend, the engine frame makes the backend replay them into the
 * system, and the results are then read through the static Input calls. RecordingSink captures the
 * pointer events sent on to a sink, in order. Press and release flags last one frame, so the frame
 * in which an event is queued matters as much as the event.
 */
#include "engine/core/TestTypes.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

namespace fp {
namespace {

// Pushes whatever the test queued for the coming frame.
class QueueBackend : public IInputBackend {
public:
    // Callbacks run in the order they were queued and are dropped after one Poll. A callback must
    // not add to this list, since Poll is iterating over it.
    std::vector<std::function<void(InputSystem&)>> next;
    // One entry per notification, repeats included, so a test can count them.
    std::vector<std::pair<CursorLockMode, bool>> cursorChanges;
    void Poll(InputSystem& in) override {
        for (auto& f : next) f(in);
        next.clear();
    }
    void OnCursorChanged(CursorLockMode m, bool v) override { cursorChanges.emplace_back(m, v); }
};

// Writes each call as a line of text, so a test can compare order and arguments in one list. For
// scrolling only the vertical amount is kept.
struct RecordingSink : IPointerSink {
    std::vector<std::string> calls;
    void PointerDown(int id, Vector2 p) override { calls.push_back(fmt::format("down {} {} {}", id, p.x, p.y)); }
    void PointerMove(int id, Vector2 p) override { calls.push_back(fmt::format("move {} {} {}", id, p.x, p.y)); }
    void PointerUp(int id, Vector2 p) override { calls.push_back(fmt::format("up {} {} {}", id, p.x, p.y)); }
    void PointerScroll(int id, Vector2 p, Vector2 d) override { calls.push_back(fmt::format("scroll {} {} {} {}", id, p.x, p.y, d.y)); }
};

// EngineFixture comes first among the bases, so the engine exists before the members below are
// initialized. They depend on order too: input has to be bound before a backend can be added to
// it.
struct InputFixture : test::EngineFixture, ::testing::Test {
    InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>());
    // Ownership moves into the input system and only a reference stays here. The cast is valid
    // because the object returned is the QueueBackend just passed in.
    QueueBackend& backend = static_cast<QueueBackend&>(input.AddBackend(std::make_unique<QueueBackend>()));
    // Queues the events, if there are any, and runs one frame. Without an argument it gives an
    // idle frame, in which flags from the previous one expire.
    void Frame(std::function<void(InputSystem&)> events = {}) {
        if (events) backend.next.push_back(std::move(events));
        Frames(1);
    }
};

TEST_F(InputFixture, KeysAndButtonsGoDownHoldAndUpByName) {
    Frame([](InputSystem& in) { in.KeyDown("Left Shift"); in.MouseButtonDown(MouseButton::Right); });
    EXPECT_TRUE(Input::GetKeyDown("left shift")); // names compare without case, as SDL's do
    EXPECT_TRUE(Input::GetKey("Left Shift"));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::anyKey());

    Frame([](InputSystem& in) { in.KeyDown("Left Shift"); }); // key repeat is no second press
    EXPECT_FALSE(Input::GetKeyDown("Left Shift"));
    EXPECT_TRUE(Input::GetKey("Left Shift"));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));

    Frame([](InputSystem& in) { in.KeyUp("Left Shift"); in.MouseButtonUp(MouseButton::Right); in.KeyUp("Tab"); });
    EXPECT_TRUE(Input::GetKeyUp("Left Shift"));
    EXPECT_FALSE(Input::GetKeyUp("Tab")); // never held
    EXPECT_FALSE(Input::GetKey("Left Shift"));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::anyKey());

    Frame();
    EXPECT_FALSE(Input::GetKeyUp("Left Shift"));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(7)); // out of range reads as not pressed
}

TEST_F(InputFixture, TouchPhasesFollowTheFingerAcrossFrames) {
    // Touches are listed in the order they landed and not by finger id, so finger 4 is at index 0
    // and finger 2 at index 1.
    Frame([](InputSystem& in) { in.TouchDown(4, {10, 10}); in.TouchDown(2, {50, 60}); });
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Frame([](InputSystem& in) { in.TouchMove(4, {15, 12}); in.TouchMove(4, {20, 20}); });
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Measured from the position in the previous frame: (20, 20) minus (10, 10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 10)); // both moves of the frame
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    // Finger 9 never touched down, so its move must not create a touch, and the count below stays
    // at 2.
    Frame([](InputSystem& in) { in.TouchUp(4, {25, 20}); in.TouchCancel(2); in.TouchMove(9, {1, 1}); });
    ASSERT_EQ(Input::touchCount(), 2); // lifted fingers are listed for their last frame
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(25, 20));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);

    Frame([](InputSystem& in) { in.TouchDown(4, {0, 0}); });
    ASSERT_EQ(Input::touchCount(), 1); // a finger id can come back as a new touch
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // An index past the end returns a touch with finger id -1, so callers can tell it from a real
    // one.
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);
}

TEST_F(InputFixture, PointerInputReachesTheSinkByPointerId) {
    RecordingSink sink;
    // The system holds a plain pointer to a local variable, and the fixture outlives the test
    // body. It therefore has to be reset before the body ends.
    input.SetPointerSink(&sink);
    Frame([](InputSystem& in) {
        in.MousePosition({100, 200});
        in.MouseButtonDown(MouseButton::Left);
        in.MouseButtonDown(MouseButton::Left); // no second press without a release
        in.MouseMotion({5, -5});
        in.MouseButtonUp(MouseButton::Left);
        in.TouchDown(0, {1, 2});
        in.TouchMove(0, {3, 4});
        in.TouchUp(0, {3, 4});
        in.TouchDown(-2, {0, 0}); // negative ids are the mouse's; refused
        in.MouseWheel({0, -1});
    });
    // The mouse reports as pointer -1. Its relative motion adds to the absolute position, (100,
    // 200) plus (5, -5), and the scroll event is sent at that place. The second press and finger
    // -2 leave no entry.
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"move -1 100 200", "down -1 100 200", "move -1 105 195", "up -1 105 195",
                                                    "down 0 1 2", "move 0 3 4", "up 0 3 4", "scroll -1 105 195 -1"}));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1));
    // The pointer stood at (960, 540) before this frame, so the delta checked below comes to
    // (-855, -345).
    EXPECT_EQ(Input::mousePosition(), Vector2(105, 195));
    // Motion since the last frame, including the jump to the absolute position.
    EXPECT_EQ(Input::mouseDelta(), Vector2(100 - 960 + 5, 200 - 540 - 5));
    input.SetPointerSink(nullptr);
}

TEST_F(InputFixture, FocusLossReleasesEverythingHeld) {
    RecordingSink sink;
    input.SetPointerSink(&sink);
    Frame([](InputSystem& in) { in.KeyDown("W"); in.MouseButtonDown(MouseButton::Left); in.TouchDown(1, {5, 5}); });
    // The release gets a frame of its own, so the up flags are seen for keys, buttons and touches
    // that were already held.
    Frame([](InputSystem& in) { in.ReleaseAll(); });
    EXPECT_TRUE(Input::GetKeyUp("W"));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(sink.calls.back(), "up 1 5 5"); // widgets under the finger see it lift too
    input.SetPointerSink(nullptr);
}

TEST_F(InputFixture, CursorStateIsTheEnginesAndBackendsHearOfChanges) {
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    Cursor::SetVisible(false);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
    // No frame runs in this test, so a change has to reach the backend from the setter itself.
    // Hiding the cursor a second time changes nothing and adds no entry.
    ASSERT_EQ(backend.cursorChanges.size(), 3u); // the initial state, then two real changes
    EXPECT_EQ(backend.cursorChanges.back(), std::make_pair(CursorLockMode::Locked, false));
}

TEST(InputWithoutSystem, ReadsNothingAndCursorBelongsToItsEngine) {
    {
        test::EngineFixture f;
        EXPECT_FALSE(Input::GetKey("W"));
        EXPECT_EQ(Input::touchCount(), 0);
        Cursor::SetLockState(CursorLockMode::Locked);
        EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    }
    // The first engine is gone by now, since its scope has closed. The lock set there must not
    // carry over to this one.
    test::EngineFixture fresh;
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

} // namespace
} // namespace fp
