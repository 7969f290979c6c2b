// A story location played in this process from the boot scene through the input script, as a
// player's hands play it: standing before a thing, looking at it, the context button, clicks,
// touches and drags aimed through the close-up camera, and a save with the way back into it.
#pragma once

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/runner/ScriptPlayer.h"
#include "engine/runner/Services.h"
#include "engine/runner/UiBridge.h"
#include "engine/services/OutsideServices.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Screen.h"
#include "foundation/GameRecords.h"
#include "foundation/RecordEncryption.h"
#include "foundation/SaveSystem.h"
#include "player/PlayerManager.h"
#include "screens/PauseUI.h"
#include "support/InProcessGame.h"
#include "world/MiniGame.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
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
    // Walks to (x, z) as a player does: the body turned toward the next corner of the navigation
    // mesh's path with the mouse, W held for a stretch, and the path asked for again after each
    // stretch, so a corner cut or a push from the side never loses the way. False once the
    // player stops getting closer and nothing holds the game that `Unblock` can answer.
    bool WalkTo(float x, float z, float near = 0.35f) {
        const Transform& body = PlayerManager::Instance()->GetTransform();
        float best = 1e9f;
        for (int stretch = 0, stalled = 0; stretch < 600; ++stretch) {
            const Vector3 at = body.Position(), goal{x, 0, z};
            const float left = Across(goal - at);
            if (left < near) return true;
            stalled = left < best - 0.02f ? 0 : stalled + 1;
            best = std::min(best, left);
            if (stalled >= 6) {
                if (!Unblock()) return false;
                stalled = 0;
            }
            Vector3 next = goal;
            NavMeshPath path;
            if (NavMesh::CalculatePath({at.x, 0, at.z}, goal, NavMesh::AllAreas, path) && path.status == NavMeshPathStatus::PathComplete) {
                const auto ahead = std::find_if(path.corners.begin() + 1, path.corners.end(), [&](const Vector3& c) { return Across(c - at) > 0.4f; });
                if (ahead != path.corners.end()) next = *ahead;
            }
            const float turn = TurnFrom(Heading(body.Forward()), Heading(next - at));
            // Short stretches near the goal, so the player does not run past it.
            const float hold = std::clamp(std::min(Across(next - at), left) / WalkSpeed, 1.0f / 30, 0.6f);
            Play(fmt::format("mouse move {} 0\nwait 0.15\nkey down W\nwait {}\nkey up W\nwait 0.15\n", turn / DegreesPerPixel, hold));
        }
        return false;
    }
    // Answers what holds the game in the middle of a walk; false when nothing does. An advert
    // covers the screen for its length and leaves the game waiting in the pause window.
    virtual bool Unblock() {
        for (int i = 0; i < 60 * 10 && OutsideServices::Advertising().IsShowing(); ++i) Seconds(1.0f / 60);
        const PauseUI* pause = PlayerManager::Instance()->PauseUI();
        if (!pause || !pause->IsActive()) return false;
        Play("click \"UI/Pause UI/Panel/Continue Button\"\nwait 0.5\n");
        return !pause->IsActive();
    }
    // Turns the view with the mouse until it points at `target`, as a player corrects the aim by
    // eye (aiming sways the view off the mark).
    void LookAt(const Vector3& target) {
        for (int i = 0; i < 10; ++i) {
            const Transform& eye = Camera::Active()->GetTransform();
            const Vector3 to = glm::normalize(target - eye.Position()), now = eye.Forward();
            const float pitch = (std::asin(now.y) - std::asin(to.y)) * 57.29578f;
            const float yaw = TurnFrom(Heading(now), Heading(to));
            if (std::abs(pitch) < 0.2f && std::abs(yaw) < 0.2f) return;
            Play(fmt::format("mouse move {} {}\nwait 0.2\n", yaw / DegreesPerPixel, pitch / DegreesPerPixel));
        }
    }
    // Walks up to `back` metres in front of a thing (its front faces -z) and looks at `height`.
    void WalkBefore(const std::string& path, float back, float height) {
        const Vector3 at = Where(path);
        EXPECT_TRUE(WalkTo(at.x, at.z - back, 0.4f)) << "before " << path << ", stopped at " << Here();
        LookAt({at.x, height, at.z});
    }
    // Walks to (x, z) and turns to look level along `heading`.
    void WalkAndTurn(float x, float z, float heading = 0) {
        EXPECT_TRUE(WalkTo(x, z, 0.5f)) << "to " << x << " " << z << ", stopped at " << Here();
        const Vector3 eye = Camera::Active()->GetTransform().Position();
        LookAt(eye + Vector3(std::sin(heading / 57.29578f), 0, std::cos(heading / 57.29578f)) * 10.0f);
    }
    static std::string Here() {
        const Vector3 p = PlayerManager::Instance()->GetTransform().Position();
        return fmt::format("{:.2f} {:.2f} {:.2f}", p.x, p.y, p.z);
    }
    static float Across(const Vector3& v) { return std::hypot(v.x, v.z); }
    static float Heading(const Vector3& v) { return std::atan2(v.x, v.z) * 57.29578f; }
    // The shortest turn from one heading to another, in degrees (positive turns right).
    static float TurnFrom(float from, float to) { return std::remainder(to - from, 360.0f); }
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
    static constexpr float WalkSpeed = 4.0f;        // metres a second, roughly, at a walk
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
