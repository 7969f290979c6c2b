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
#include "player/PlayerHandsView.h"
#include "player/PlayerManager.h"
#include "engine/render/MeshRenderer.h"
#include "support/StoryPlay.h"
#include "world/BatteryMiniGame.h"
#include "world/BuildableObject.h"
#include "world/ConnectCablesMiniGame.h"
#include "world/LockpickingMiniGame.h"
#include "world/MiniGameUI.h"
#include "world/SafeMiniGame.h"
#include "world/SafeSaver.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>

namespace fp {
namespace {

struct PuzzleScenes : test::StoryPlay {
    PuzzleScenes() : StoryPlay("fp-puzzles") {}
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

// The parts of the player's hands the puzzle's close-up camera would draw: shown, and in its frame.
static int HandsInCloseUp(const MiniGame& game) {
    const Camera* camera = game._camera.Get();
    int seen = 0;
    for (MeshRenderer* r : PlayerManager::Instance()->HandsView()->GetGameObject().GetComponentsInChildren<MeshRenderer>(false)) {
        const auto p = r->IsActiveAndEnabled() && camera ? camera->WorldToScreenPoint(r->GetTransform().Position()) : std::nullopt;
        if (p && p->x >= 0 && p->y >= 0 && p->x <= static_cast<float>(Screen::Width()) && p->y <= static_cast<float>(Screen::Height())) ++seen;
    }
    return seen;
}

TEST_F(PuzzleScenes, TheHandsStayOutOfTheCloseUpAndComeBackWhenItCloses) {
    auto* box = OpenPuzzle<BatteryMiniGame>(*this, "SCENE_03_1", "Story/Battery Box", 1.3f, 1.3f);
    ASSERT_TRUE(box && box->IsOpen());
    Seconds(1.5f); // standing still in the close-up must not bring them back
    EXPECT_EQ(HandsInCloseUp(*box), 0);
    const size_t shownBefore = PlayerManager::Instance()->HandsView()->GetGameObject().GetComponentsInChildren<MeshRenderer>(false).size();
    EXPECT_GT(shownBefore, 0u) << "the hands are still the player's, only out of the picture";
    Play("click \"" + engine->FindFirst<MiniGameUI>()->GetGameObject().Path() + "/Exit Button\"\nwait 0.5\n");
    ASSERT_FALSE(box->IsOpen());
    const auto& view = PlayerManager::Instance()->HandsView()->GetTransform();
    EXPECT_GT(view.LocalPosition().y, -1.0f) << "back in front of the player's own camera";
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
