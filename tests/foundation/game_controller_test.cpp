/*
 * Checks when the game controller starts the game, how pausing, focus and quitting affect the
 * frame rate cap, how remote factors are taken over and how a trip to another scene is recorded.
 * The fixture sets up persistent settings, a remote configuration that counts readiness checks and
 * a component that logs its calls. A test adds the controller itself, so it can attach handlers
 * first, and then moves time on by counted frames. The controller's events are static, so handlers
 * that capture local variables are detached before the test ends.
 */
#include "GameFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/OutsideServices.h"
#include "foundation/GameController.h"
#include "foundation/SaveSystem.h"
#include "foundation/Settings.h"

#include <gmock/gmock.h>

#include <map>

namespace fp::test {
namespace {

using ::testing::ElementsAre;

// Nobody hands this component to the controller, which has to find it in the scene through its two
// interfaces. The log keeps the order of the calls and their repeats.
class Wired : public Component, public IEventable, public IPausable {
public:
    std::vector<std::string> calls;
    void SetEvents() override { calls.push_back("SetEvents"); }
    void ClearEvents() override { calls.push_back("ClearEvents"); }
    void Pause() override { calls.push_back("Pause"); }
    void Resume() override { calls.push_back("Resume"); }
};

class FakeRemoteConfig : public IRemoteConfig {
public:
    // The transparent comparison lets GetString look up a string_view without building a string.
    std::map<std::string, std::string, std::less<>> values;
    bool ready = true;
    int* reads;
    explicit FakeRemoteConfig(int* readCounter) : reads(readCounter) {}
    void Fetch() override {}
    bool IsReady() const override {
        // IsReady is const, so the count is kept outside, behind a pointer. It goes up whatever
        // the answer is, so it counts checks and not values read.
        ++*reads;
        return ready;
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        auto it = values.find(key);
        return it == values.end() ? std::string(fallback) : it->second;
    }
};

class GameControllerTest : public GameFixture {
protected:
    GameControllerTest() {
        auto remote = std::make_unique<FakeRemoteConfig>(&remoteReads);
        // The plain pointer is taken before ownership moves to OutsideServices, so that tests can
        // still change the answers.
        this->remote = remote.get();
        OutsideServices::SetRemoteConfig(std::move(remote));
        GameObject* systems = engine->CreateObject("Settings System");
        // Has to come before NewEmptyScene, so that the settings outlive the change of scene.
        engine->MoveToPersistent(*systems);
        // 45 differs from the other caps in these tests, 60, 30 and 10, so a check shows where the
        // cap came from.
        systems->AddComponent<Settings>()->Data.FPS = 45;
        engine->NewEmptyScene("SCENE_02");
        wired = engine->CreateObject("Wired")->AddComponent<Wired>();
    }
    GameController& AddController() {
        controller = engine->CreateObject("Game Controller")->AddComponent<GameController>();
        return *controller;
    }
    int remoteReads = 0;
    FakeRemoteConfig* remote = nullptr;
    Wired* wired = nullptr;
    GameController* controller = nullptr;
};

TEST_F(GameControllerTest, StartsTheGameAFifthOfASecondAfterItStarts) {
    std::vector<std::string> order;
    auto a = GameController::OnStart.Attach([&] { order.push_back("OnStart"); });
    auto b = GameController::OnStartGame.Attach([&] { order.push_back("OnStartGame:" + std::to_string(Time::targetFrameRate())); });
    // A cap other than the settings' one, so the 45 logged by the handler has to come from the
    // controller.
    Time::SetTargetFrameRate(60);
    AddController();
    Frames(1);
    EXPECT_THAT(order, ElementsAre("OnStart"));
    Frames(10); // 11/60 s
    EXPECT_TRUE(wired->calls.empty()) << "nothing is wired before 0.2 s";
    // 13 frames are about 0.217 s, just past the 0.2 s mark.
    Frames(2);
    EXPECT_THAT(wired->calls, ElementsAre("SetEvents"));
    EXPECT_THAT(order, ElementsAre("OnStart", "OnStartGame:45")) << "the settings' cap is set before OnStartGame";
    GameController::OnStart.Detach(a);
    GameController::OnStartGame.Detach(b);
}

TEST_F(GameControllerTest, PauseAndFocusSetTheFrameRateCap) {
    AddController();
    std::vector<bool> minimized;
    auto token = GameController::OnGameMinimized.Attach([&](bool m) { minimized.push_back(m); });

    GameController::Pause();
    GameController::Pause();
    EXPECT_EQ(Time::targetFrameRate(), 30);
    engine->SetApplicationFocus(false);
    EXPECT_EQ(Time::targetFrameRate(), 10);
    engine->SetApplicationFocus(true);
    EXPECT_EQ(Time::targetFrameRate(), 45) << "back in front: the settings' cap, even with a window open";
    GameController::Resume(); // one resume undoes both pauses
    EXPECT_THAT(wired->calls, ElementsAre("Pause", "Pause", "Resume"));
    engine->SetApplicationPaused(true);
    EXPECT_EQ(Time::targetFrameRate(), 10);
    // Back in front the cap is 45 again, which the tutorial check below relies on.
    engine->SetApplicationPaused(false);

    controller->IsTutorial = true;
    engine->SetApplicationFocus(false);
    EXPECT_EQ(Time::targetFrameRate(), 45) << "focus is ignored during a tutorial";
    engine->NotifyApplicationQuit();
    // Losing and regaining focus gives the first pair, the application pause the second, and
    // quitting the last value. The focus loss during the tutorial adds nothing.
    EXPECT_THAT(minimized, ElementsAre(true, false, true, false, true)) << "quitting minimises even in a tutorial";
    GameController::OnGameMinimized.Detach(token);
}

TEST_F(GameControllerTest, RemoteFactorsTheSecondKeyWinsAndBadTextKeepsTheValue) {
    struct Case {
        std::map<std::string, std::string, std::less<>> values;
        int difficulty, craft;
    };
    // 2 and 1 are the values a new controller starts with. With "3" and then "abc" the first key's
    // 3 stays, and "3.5" is refused rather than cut to 3.
    const std::vector<Case> cases = {
        {{}, 2, 1},
        {{{"GDCoef", "3"}, {"ABGDCoef", "4"}}, 4, 1},
        {{{"GDCoef", "3"}, {"ABGDCoef", "abc"}, {"CraftCoef", "2"}}, 3, 2},
        {{{"GDCoef", "x"}, {"ABCraftCoef", "5"}, {"CraftCoef", " 7"}}, 2, 5},
        {{{"GDCoef", "-1"}, {"CraftCoef", "3.5"}}, 2, 1}, // zero or less is refused
        {{{"GDCoef", "0"}, {"CraftCoef", "0"}}, 2, 1},
    };
    for (const Case& c : cases) {
        remote->values = c.values;
        // A new controller for each case, so no factor carries over from the case before.
        GameController& gc = AddController();
        LogCapture log;
        gc.UpdateDifficultyConfig();
        EXPECT_EQ(gc.DifficultyKoef, c.difficulty);
        EXPECT_EQ(gc.CraftTimeKoef, c.craft);
        Object::Destroy(gc.GetGameObject());
        GameController::ClearInstance();
        Frames(1);
    }
}

TEST_F(GameControllerTest, RemoteFactorsWaitForTheConfigurationEveryThreeSeconds) {
    remote->ready = false;
    remote->values = {{"GDCoef", "7"}};
    GameController& gc = AddController();
    Frames(13); // StartGame reads once
    EXPECT_EQ(remoteReads, 1);
    // 180 frames are three seconds, enough for exactly one more check.
    Frames(60 * 3);
    EXPECT_EQ(remoteReads, 2);
    remote->ready = true;
    Frames(60 * 3);
    EXPECT_EQ(gc.DifficultyKoef, 7);
}

TEST_F(GameControllerTest, TripRecordsTheRouteAndForgetsTheController) {
    GameObject* save = engine->CreateObject("Save System");
    engine->MoveToPersistent(*save);
    save->AddComponent<SaveSystem>();
    AddController();
    Frames(13);
    // Drops the SetEvents call from the start of the game, so only what the trip causes is left.
    wired->calls.clear();
    int transits = 0;
    auto token = GameController::OnTransite.Attach([&] { ++transits; });
    GameController::LoadSceneDelay();
    GameController::OnTransiteScene("SCENE_03_1");
    GameController::OnTransite.Detach(token);
    EXPECT_EQ(SaveSystem::TransitionData.From, "SCENE_02");
    EXPECT_EQ(SaveSystem::TransitionData.To, "SCENE_03_1");
    EXPECT_EQ(transits, 1);
    EXPECT_THAT(wired->calls, ElementsAre("ClearEvents"));
    EXPECT_EQ(GameController::Instance(), nullptr);
    Frames(30);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SCENE_02") << "the loading scene is held for a second";
    // 75 frames in all make 1.25 s, past the one-second hold. The scene that opens is the one in
    // between, not yet the destination.
    Frames(45);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Transition Scene");
}

} // namespace
} // namespace fp::test
