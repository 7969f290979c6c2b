// A story location played in this process from the boot scene through the input script, as a
// player's hands play it: standing before a thing, looking at it, the context button, clicks,
// touches and drags aimed through the close-up camera, and a save with the way back into it.
#pragma once

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/runner/ScriptPlayer.h"
#include "engine/runner/Services.h"
#include "engine/runner/UiBridge.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Screen.h"
#include "foundation/GameRecords.h"
#include "foundation/RecordEncryption.h"
#include "foundation/SaveSystem.h"
#include "player/PlayerManager.h"
#include "support/InProcessGame.h"
#include "world/MiniGame.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace fp::test {

struct StoryPlay : InProcessGame {
    explicit StoryPlay(std::string_view folderPrefix) : InProcessGame(folderPrefix), input(engine->AddSystem(std::make_unique<InputSystem>())) {
        ConnectPointerInput(*engine, input);
        MiniGame::OnCompleteMiniGame.Attach([this](QuestActionTypes kind) { completed.push_back(kind); });
    }
    ~StoryPlay() override { MiniGame::OnCompleteMiniGame.Clear(); }

    // Where the tutorial leaves a new game: consent given, the base tutorial passed. A test that
    // plays the tutorial itself starts from its own end instead.
    void PassTutorial() {
        Services::Prefs().SetInt("AcceptAds", 1);
        Services::Records().SetEncoder(std::make_shared<EncryptedRecordEncoder>(EncryptedRecordEncoder::DefaultPassword));
        TutorialData tutorial;
        tutorial.IsBaseTutorialPassed = true;
        tutorial.CurrentTutorialNumber = 2;
        GameRecords::Save("TutorialData", tutorial);
    }
    void Boot(const char* scene) {
        PassTutorial();
        LaunchOptions::SetStartScene(scene);
        ASSERT_TRUE(engine->LoadSceneNow("Init"));
        Seconds(2.5f);
        ASSERT_EQ(SceneManager::ActiveSceneName(), scene);
        ASSERT_NE(PlayerManager::Instance(), nullptr);
    }
    template <class T>
    T* At(const std::string& path) const {
        GameObject* g = engine->FindByPath(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    Vector3 Where(const std::string& path) const { return engine->FindByPath(path)->GetTransform().Position(); }
    // Stands the player `back` metres in front of a puzzle (its front faces -z) and looks at `height`.
    void StandBefore(const std::string& path, float back, float height) {
        const Vector3 at = Where(path);
        const float eye = 1.57f, pitch = std::atan2(eye - height, back) * 57.29578f;
        PlayerManager::Instance()->LoadPose({at.x, 0.62f, at.z - back}, {0, 0, 0}, {0, 0, 0});
        Seconds(0.1f);
        // The view is tipped down by the mouse, as the look takes it.
        Play(fmt::format("mouse move 0 {}\nwait 0.6\n", pitch / DegreesPerPixel));
    }
    // Plays a script to its end.
    void Play(const std::string& text) {
        Script script = ParseScript(text, "scenario");
        ASSERT_TRUE(script.Ok()) << script.errors.front();
        auto& player = static_cast<ScriptPlayer&>(input.AddBackend(std::make_unique<ScriptPlayer>(*engine, std::move(script), MakeWidgetLocator(*engine))));
        for (int i = 0; i < 60 * 60 && !player.Finished(); ++i) Seconds(1.0f / 60);
        ASSERT_TRUE(player.Finished());
        ASSERT_FALSE(player.Error()) << *player.Error();
        input.RemoveBackend(player);
    }
    // A world point as the open puzzle's close-up shows it, in script pixels.
    static Vector2 Pixel(const MiniGame& game, const Vector3& world) {
        const Camera* camera = game._camera.Get();
        const auto p = camera ? camera->WorldToScreenPoint(world) : std::nullopt;
        EXPECT_TRUE(p.has_value());
        const Vector2 screen = p.value_or(Vector2{0, 0});
        return {screen.x * 1920.0f / static_cast<float>(Screen::Width()), (static_cast<float>(Screen::Height()) - screen.y) * 1080.0f / static_cast<float>(Screen::Height())};
    }
    static std::string Tap(Vector2 p) { return fmt::format("touch down 0 {} {}\nwait 0.05\ntouch up 0 {} {}\nwait 0.05\n", p.x, p.y, p.x, p.y); }
    // The mouse from where the script left it to `p`, then a press and release there.
    std::string Click(Vector2 p) {
        const Vector2 now = mouse ? *mouse : Screen::ToTopLeft(Input::mousePosition());
        const Vector2 target{p.x * static_cast<float>(Screen::Width()) / 1920.0f, p.y * static_cast<float>(Screen::Height()) / 1080.0f};
        mouse = target;
        return fmt::format("mouse move {} {}\nwait 0.05\nmouse down left\nwait 0.05\nmouse up left\nwait 0.05\n", target.x - now.x, target.y - now.y);
    }
    static std::string TouchDrag(Vector2 from, Vector2 to, int steps) {
        std::string s = fmt::format("touch down 0 {} {}\nwait 0.05\n", from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            const Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            s += fmt::format("touch move 0 {} {}\nwait 0.03\n", p.x, p.y);
        }
        return s + fmt::format("touch up 0 {} {}\nwait 0.05\n", to.x, to.y);
    }
    static constexpr float DegreesPerPixel = 0.21f; // the look at the default sensitivity
    static constexpr const char* ContextButton = "key down E\nwait 0.1\nkey up E\nwait 1.2\n";
    void SaveAndComeBack(const char* scene) {
        SaveSystem::Instance()->Save(false, false);
        SaveSystem::Instance()->TryToLoadScene();
        Seconds(2.5f);
        ASSERT_EQ(SceneManager::ActiveSceneName(), scene);
    }

    InputSystem& input;
    std::vector<QuestActionTypes> completed;
    std::optional<Vector2> mouse; // where the scripts written so far leave it
};

} // namespace fp::test
