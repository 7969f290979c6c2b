/*
 * Drives a real engine, with a window in an otherwise empty scene, through fixed-length frames to
 * check what opening and closing do at once and what they leave to later frames. Init and Hide
 * change the pause state, the cursor and the look lock inside the call, so those are checked
 * before a frame runs. The fade, the panel's scale and the final switch-off need frames, so their
 * checks follow counted calls to Frames.
 */
#include "foundation/Window.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameController.h"
#include "foundation/SingletonBehaviour.h"
#include "player/PCInputHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace fp {
namespace {

// Stands for every component that stops its own work while the game is paused.
class PauseProbe : public Component, public IPausable {
    FP_TYPE(PauseProbe, Component)
public:
    // The last call wins, with no nesting: Pause, Pause, Resume leaves this false.
    bool paused = false;
    void Pause() override { paused = true; }
    void Resume() override { paused = false; }
};

constexpr float Dt = 1.0f / 60.0f;

struct WindowFixture : ::testing::Test {
    Engine engine{EngineOptions{std::string(FROSTPATH_TEST_DATA) + "/content"}};
    PCInputHelper cursor;
    bool lookLocks = true;
    PauseProbe* game = nullptr;

    // Starts from a locked, hidden cursor so that opening a window has something to change.
    WindowFixture() : cursor([this](bool lock) { lookLocks = lock; }) {
        engine.NewEmptyScene("Windows");
        game = engine.CreateObject("Game")->AddComponent<PauseProbe>();
        Cursor::SetLockState(CursorLockMode::Locked);
        Cursor::SetVisible(false);
        Frames(1);
    }

    // A window object with a backdrop image and a panel under it, as designers lay them out.
    Window* MakeWindow(const std::string& name) {
        // Backdrop and panel both start off, the first by its component and the second by its
        // object, so a test that finds them on knows Init did it.
        GameObject* root = engine.CreateObject(name);
        Window* w = root->AddComponent<Window>();
        GameObject* back = engine.CreateObject("Background", &root->GetTransform());
        w->_background = back->AddComponent<Image>();
        w->_background->SetEnabled(false);
        w->_panel = engine.CreateObject("Panel", &root->GetTransform());
        w->_panel->SetActive(false);
        return w;
    }
    void Frames(int n) { engine.RunFrames(n, Dt); }
};

TEST_F(WindowFixture, OpeningPausesAtOnceFreesTheCursorAndAnimatesInWhilePaused) {
    Window* w = MakeWindow("Sleep UI");
    w->Init();
    EXPECT_TRUE(game->paused);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_FALSE(lookLocks);
    EXPECT_TRUE(w->_background->Enabled());
    EXPECT_TRUE(w->_panel->ActiveSelf());
    // Not exactly zero, since Init has already run one step of the fade.
    EXPECT_LT(w->_background->color.a, 0.1f);
    EXPECT_EQ(w->_background->color.r, 0);

    Frames(11); // 0.2 s (the first step ran in Init): half way
    EXPECT_NEAR(w->_background->color.a, Window::BackAlpha / 2, 0.01f);
    Frames(13); // 0.4 s
    EXPECT_EQ(w->_background->color, Color(0, 0, 0, Window::BackAlpha));
    // 27 steps with the one in Init, 0.45 s: the panel must be at exactly full size by now.
    Frames(2);
    EXPECT_EQ(w->_panel->GetTransform().LocalScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(game->paused);
}

TEST_F(WindowFixture, ClosingResumesAtOnceAndSwitchesThePanelOffAfterItsPop) {
    Window* w = MakeWindow("Shop UI");
    w->Init();
    Frames(30);
    w->Hide();
    EXPECT_FALSE(game->paused);
    EXPECT_TRUE(lookLocks);
    Frames(13); // 0.217 s: the pop has ended, the switch-off has not
    EXPECT_EQ(w->_panel->GetTransform().LocalScale(), Vector3(0, 0, 0));
    EXPECT_EQ(w->_background->color.a, 0);
    EXPECT_TRUE(w->_panel->ActiveSelf());
    EXPECT_TRUE(w->_background->Enabled());
    Frames(2); // 0.25 s
    EXPECT_FALSE(w->_panel->ActiveSelf());
    EXPECT_FALSE(w->_background->Enabled());
}

// Pauses are not counted per window: the first Hide resumes the game although the other window
// stays open.
TEST_F(WindowFixture, ClosingOneOfTwoOpenWindowsResumesTheGame) {
    Window* a = MakeWindow("Pause UI");
    Window* b = MakeWindow("Note UI");
    a->Init();
    b->Init();
    Frames(30);
    b->Hide();
    EXPECT_FALSE(game->paused);
    Frames(30);
    EXPECT_TRUE(a->_panel->ActiveSelf());
    EXPECT_FALSE(b->_panel->ActiveSelf());
}

// Opening again while the close is still animating must not let the close's late switch-off hide
// the window that is now open.
TEST_F(WindowFixture, ReopeningDuringTheCloseKeepsTheWindowShown) {
    Window* w = MakeWindow("Level Up UI");
    w->Init();
    Frames(30);
    w->Hide();
    // 0.1 s into the close, well before its switch-off at about 0.25 s; the 30 frames after
    // reopening run past that moment.
    Frames(6);
    w->Init();
    Frames(30);
    EXPECT_TRUE(w->_panel->ActiveSelf());
    EXPECT_TRUE(w->_background->Enabled());
    EXPECT_EQ(w->_background->color.a, Window::BackAlpha);
    EXPECT_EQ(w->_panel->GetTransform().LocalScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(game->paused);
}

// Background and panel are left unassigned, so Init and Hide must work without them.
TEST_F(WindowFixture, AWindowWithoutAPlayerOrBackdropStillPausesAndResumes) {
    GameObject* root = engine.CreateObject("Bare UI");
    Window* w = root->AddComponent<Window>();
    w->Init();
    EXPECT_TRUE(game->paused);
    w->Hide();
    EXPECT_FALSE(game->paused);
}

} // namespace
} // namespace fp
