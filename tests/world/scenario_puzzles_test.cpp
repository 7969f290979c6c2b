// The story locations' puzzles played in-process from the boot scene through the input script,
// as a player's hand would: the context button opens each close-up, touches or the mouse solve it,
// and the saved game keeps what was solved. The bridge's completion replayed by a load is heard
// before the scene wires its handlers, so nothing counts it twice.
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/runner/ScriptPlayer.h"
#include "engine/runner/Services.h"
#include "engine/runner/UiBridge.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Screen.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/RecordEncryption.h"
#include "foundation/SaveSystem.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "player/PlayerManager.h"
#include "support/InProcessGame.h"
#include "world/BatteryMiniGame.h"
#include "world/BuildableObject.h"
#include "world/ConnectCablesMiniGame.h"
#include "world/LockpickingMiniGame.h"
#include "world/SafeMiniGame.h"
#include "world/SafeSaver.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>

namespace fp {
namespace {

struct PuzzleScenes : test::InProcessGame {
    PuzzleScenes() : InProcessGame("fp-puzzles"), input(engine->AddSystem(std::make_unique<InputSystem>())) {
        ConnectPointerInput(*engine, input);
        MiniGame::OnCompleteMiniGame.Attach([this](QuestActionTypes kind) { completed.push_back(kind); });
    }
    ~PuzzleScenes() override { MiniGame::OnCompleteMiniGame.Clear(); }

    void Boot(const char* scene) {
        Services::Prefs().SetInt("AcceptAds", 1);
        Services::Records().SetEncoder(std::make_shared<EncryptedRecordEncoder>(EncryptedRecordEncoder::DefaultPassword));
        TutorialData tutorial;
        tutorial.IsBaseTutorialPassed = true;
        tutorial.CurrentTutorialNumber = 2;
        GameRecords::Save("TutorialData", tutorial);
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

TEST_F(PuzzleScenes, TheSafeOpensByItsCodeWithTheMouseAndStaysOpenInTheSavedGame) {
    Boot("SCENE_04");
    auto* safe = At<SafeMiniGame>("Story/Safe");
    ASSERT_NE(safe, nullptr);
    safe->EnableMiniGame(); // as the quest chain does for its current quest
    const std::vector<int> code = safe->_dataSaver->Data().Code;
    ASSERT_EQ(code.size(), 3u);
    EXPECT_FALSE(At<Collider>("Story/Safe/Inside")->Enabled()) << "shut until opened";

    StandBefore("Story/Safe", 1.4f, 0.8f);
    Play(ContextButton);
    ASSERT_TRUE(safe->IsOpen()) << "the context button opened the close-up";
    std::string keys;
    for (int digit : code) keys += Click(Pixel(*safe, Where("Story/Safe/Keypad/Key " + std::to_string(digit)))) + "wait 0.3\n";
    Play(keys + "wait 0.5\n");
    EXPECT_EQ(completed, (std::vector<QuestActionTypes>{QuestActionTypes::EnterCode}));
    EXPECT_FALSE(safe->IsOpen());
    EXPECT_TRUE(At<Collider>("Story/Safe/Inside")->Enabled());

    SaveAndComeBack("SCENE_04");
    auto* again = At<SafeSaver>("Story/Safe");
    EXPECT_TRUE(again->Data().IsOpen);
    EXPECT_EQ(again->Data().Code, code);
    EXPECT_TRUE(At<Collider>("Story/Safe/Inside")->Enabled());
    EXPECT_FALSE(At<Collider>("Story/Safe")->Enabled()) << "the open safe is no puzzle any more";
}

// Boots the scene, lets the quest chain's switch enable the puzzle, stands before it and opens it with
// the context button, as a player reaches it.
template <class T>
T* OpenPuzzle(PuzzleScenes& f, const char* scene, const char* path, float distance, float height) {
    f.Boot(scene);
    T* puzzle = f.At<T>(path);
    if (!puzzle) return nullptr;
    puzzle->EnableMiniGame();
    f.StandBefore(path, distance, height);
    f.Play(f.ContextButton);
    return puzzle;
}

TEST_F(PuzzleScenes, TheLockIsPickedByHoldingAFingerOnTheWindow) {
    auto* lock = OpenPuzzle<LockpickingMiniGame>(*this, "SCENE_03_1", "Story/KPP Lock", 1.4f, 1.1f);
    ASSERT_TRUE(lock && lock->IsOpen());
    // Each pin turns at 60 degrees a second: held for the time its zone's angle takes.
    std::string holds;
    for (int pin = 0; pin < 4; ++pin) {
        const float zone = engine->FindByPath("Story/KPP Lock/Zones/Zone " + std::to_string(pin))->GetTransform().EulerAngles().z;
        holds += fmt::format("touch down 0 960 700\nwait {}\ntouch up 0 960 700\nwait 0.8\n", (360.0f - zone) / 60.0f);
    }
    Play(holds);
    EXPECT_EQ(completed, (std::vector<QuestActionTypes>{QuestActionTypes::Lockpicking}));
    EXPECT_TRUE(lock->IsFinished());
    EXPECT_FALSE(lock->IsOpen());
}

TEST_F(PuzzleScenes, TheTransformersCablesAreDrawnToTheirSocketsByTouch) {
    auto* cables = OpenPuzzle<ConnectCablesMiniGame>(*this, "SCENE_03_1", "Story/Transformer", 1.3f, 1.35f);
    ASSERT_TRUE(cables && cables->IsOpen());
    std::string drags;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        drags += TouchDrag(Pixel(*cables, Where("Story/Transformer/Ends/End " + n)), Pixel(*cables, Where("Story/Transformer/Socket " + n)), 16);
    }
    Play(drags + "wait 0.3\n");
    EXPECT_EQ(completed, (std::vector<QuestActionTypes>{QuestActionTypes::ConnectCabels}));
    EXPECT_FALSE(cables->IsOpen());
    EXPECT_FALSE(engine->FindByPath("Story/Transformer/Sparks")->ActiveSelf());
}

TEST_F(PuzzleScenes, TheBatteriesAreDraggedIntoTheirSlotsWithTheMouse) {
    auto* box = OpenPuzzle<BatteryMiniGame>(*this, "SCENE_03_1", "Story/Battery Box", 1.3f, 1.3f);
    ASSERT_TRUE(box && box->IsOpen());
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        const Vector2 from = Pixel(*box, Where("Story/Battery Box/Panel/Battery " + n)), to = Pixel(*box, Where("Story/Battery Box/Slots/Slot " + n));
        std::string drag = Click(from); // moves there first
        drag = drag.substr(0, drag.find("mouse up"));
        for (int s = 1; s <= 10; ++s) drag += fmt::format("mouse move {} {}\nwait 0.02\n", (to.x - from.x) / 10, (to.y - from.y) / 10);
        mouse = to;
        Play(drag + "mouse up left\nwait 0.5\n");
    }
    EXPECT_EQ(completed, (std::vector<QuestActionTypes>{QuestActionTypes::InsertItems}));
    EXPECT_TRUE(engine->FindByPath("Story/Battery Box/Lamp On")->ActiveSelf());
}

TEST_F(PuzzleScenes, TheBridgeBuiltByTheContextButtonIsNotCountedAgainByTheLoad) {
    Boot("SCENE_05");
    auto* bridge = At<BuildableObject>("Story/Bridge");
    ASSERT_NE(bridge, nullptr);
    bridge->OnNewQuest(nullptr, bridge->TargetQuestNumber); // its quest is current
    InventoryManager* inventory = PlayerManager::Instance()->Inventory();
    inventory->Add(engine->GetContent().Find<Item>("Wood"), 6, 100);
    inventory->Add(engine->GetContent().Find<Item>("Iron"), 2, 100);
    std::vector<std::string> heard;
    EventConnections listening;
    listening.Add(BuildableObject::OnBuildComplete, [&heard] { heard.push_back("bridge built"); });
    listening.Add(GameController::OnStartGame, [&heard] { heard.push_back("handlers wired"); });

    StandBefore("Story/Bridge", 1.5f, 0.6f);
    std::string presses;
    for (int i = 0; i < 8; ++i) presses += "key down E\nwait 0.1\nkey up E\nwait 0.3\n";
    Play(presses);
    EXPECT_TRUE(bridge->IsComplete());
    EXPECT_EQ(heard, (std::vector<std::string>{"bridge built"}));
    EXPECT_EQ(inventory->GetItemCount(engine->GetContent().Find<Item>("Wood")), 0);

    heard.clear();
    SaveAndComeBack("SCENE_05");
    EXPECT_TRUE(At<BuildableObject>("Story/Bridge")->IsComplete());
    // The replay comes with the restore, before the scene's handlers (the quest chain's among
    // them) attach.
    EXPECT_EQ(heard, (std::vector<std::string>{"bridge built", "handlers wired"}));
}

} // namespace
} // namespace fp
