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
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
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
#include "world/BuildableView.h"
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

// Every close-up answers the mouse and a finger alike; each puzzle is played with both.
enum class Hand { Mouse, Touch };

// The input helpers return script text and do not act by themselves. A test joins their results
// and hands them to Play, so one script can carry a whole series of gestures.
struct PuzzleScenes : test::StoryPlay {
    PuzzleScenes() : StoryPlay("fp-puzzles") {}

    std::string Press(Hand hand, Vector2 p) { return hand == Hand::Touch ? Tap(p) : Click(p); }
    // Pressed at `p` and held for `seconds` before letting go.
    std::string Hold(Hand hand, Vector2 p, float seconds) {
        if (hand == Hand::Touch) return fmt::format("touch down 0 {} {}\nwait {}\ntouch up 0 {} {}\n", p.x, p.y, seconds, p.x, p.y);
        const std::string click = Click(p);
        // The press is cut out of the Click script, up to its short wait and release, and a longer
        // wait is put in their place. This leans on the exact wording of Click: if that text is
        // not found, the whole click is kept and the button is released early.
        return click.substr(0, click.find("wait 0.05\nmouse up")) + fmt::format("wait {}\nmouse up left\n", seconds);
    }
    std::string Drag(Hand hand, Vector2 from, Vector2 to, int steps) {
        if (hand == Hand::Touch) return TouchDrag(from, to, steps);
        std::string drag = Click(from); // moves there first
        // The script is cut before the release, so the button stays down through the moves that
        // follow.
        drag = drag.substr(0, drag.find("mouse up"));
        // Mouse moves are relative, so each step covers an equal share of the way. From x 100 to
        // 260 in 16 steps is 10 pixels a step, with 0.02 s between them.
        for (int s = 1; s <= steps; ++s)
            drag += fmt::format("mouse move {} {}\nwait 0.02\n", (to.x - from.x) / static_cast<float>(steps), (to.y - from.y) / static_cast<float>(steps));
        // The tracked position is brought up to the end of the drag. Without this the next Click
        // would work out its move from the old place and land off target.
        mouse = to;
        return drag + "mouse up left\nwait 0.05\n";
    }
};

// Plays the safe from the approach to the open door for either hand. It expects the puzzle to be
// enabled already, or the ASSERT on the open close-up ends it here.
void EnterTheCode(PuzzleScenes& f, SafeMiniGame& safe, const std::vector<int>& code, Hand hand) {
    f.StandBefore("Story/Safe", 1.4f, 0.8f);
    f.Play(f.ContextButton);
    ASSERT_TRUE(safe.IsOpen()) << "the context button opened the close-up";
    std::string keys;
    // The presses are gathered into one script with 0.3 s after each. The keys are aimed at after
    // the close-up has opened, with the safe itself handed to Pixel.
    for (int digit : code) keys += f.Press(hand, f.Pixel(safe, f.Where("Story/Safe/Keypad/Key " + std::to_string(digit)))) + "wait 0.3\n";
    f.Play(keys + "wait 0.5\n");
    // Comparing the whole list also catches a completion that is raised twice.
    EXPECT_EQ(f.completed, (std::vector<QuestActionTypes>{QuestActionTypes::EnterCode}));
    EXPECT_FALSE(safe.IsOpen());
    EXPECT_TRUE(f.At<Collider>("Story/Safe/Inside")->Enabled());
}

TEST_F(PuzzleScenes, TheSafeOpensByItsCodeTappedWithAFinger) {
    Boot("SCENE_04");
    auto* safe = At<SafeMiniGame>("Story/Safe");
    ASSERT_NE(safe, nullptr);
    safe->EnableMiniGame();
    EnterTheCode(*this, *safe, safe->_dataSaver->Data().Code, Hand::Touch);
}

TEST_F(PuzzleScenes, TheSafeOpensByItsCodeWithTheMouseAndStaysOpenInTheSavedGame) {
    Boot("SCENE_04");
    auto* safe = At<SafeMiniGame>("Story/Safe");
    ASSERT_NE(safe, nullptr);
    safe->EnableMiniGame(); // as the quest chain does for its current quest
    // The code is copied so that it can be compared with the one read back after the scene has
    // been left and loaded again.
    const std::vector<int> code = safe->_dataSaver->Data().Code;
    ASSERT_EQ(code.size(), 3u);
    EXPECT_FALSE(At<Collider>("Story/Safe/Inside")->Enabled()) << "shut until opened";

    EnterTheCode(*this, *safe, code, Hand::Mouse);

    SaveAndComeBack("SCENE_04");
    // The saver is looked up anew, since the pointers taken before the reload belong to the
    // earlier scene.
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

void PickTheLock(PuzzleScenes& f, Hand hand) {
    auto* lock = OpenPuzzle<LockpickingMiniGame>(f, "SCENE_03_1", "Story/KPP Lock", 1.4f, 1.1f);
    ASSERT_TRUE(lock && lock->IsOpen());
    // Each pin turns at 60 degrees a second: held for the time its zone's angle takes.
    std::string holds;
    for (int pin = 0; pin < 4; ++pin) {
        // The zone's angle is read from the scene, so the test does not rely on fixed places. A
        // zone at 300 degrees lies 60 from the start and needs a hold of (360 - 300) / 60 = 1 s;
        // one at 270 needs 1.5 s.
        const float zone = f.engine->FindByPath("Story/KPP Lock/Zones/Zone " + std::to_string(pin))->GetTransform().EulerAngles().z;
        // The 0.8 s after each hold separates it from the next, so that the following press works
        // on the next pin.
        holds += f.Hold(hand, {960, 700}, (360.0f - zone) / 60.0f) + "wait 0.8\n";
    }
    f.Play(holds);
    EXPECT_EQ(f.completed, (std::vector<QuestActionTypes>{QuestActionTypes::Lockpicking}));
    EXPECT_TRUE(lock->IsFinished());
    EXPECT_FALSE(lock->IsOpen());
}

TEST_F(PuzzleScenes, TheLockIsPickedByHoldingAFingerOnTheWindow) { PickTheLock(*this, Hand::Touch); }
TEST_F(PuzzleScenes, TheLockIsPickedByHoldingTheMouseButton) { PickTheLock(*this, Hand::Mouse); }

// Each end goes to the socket of the same number. The three drags are built before the first is
// played, so they count on the later ends staying where they are while the earlier cables are
// drawn.
void DrawTheCables(PuzzleScenes& f, Hand hand) {
    auto* cables = OpenPuzzle<ConnectCablesMiniGame>(f, "SCENE_03_1", "Story/Transformer", 1.3f, 1.35f);
    ASSERT_TRUE(cables && cables->IsOpen());
    std::string drags;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        // For the mouse, Drag updates the tracked position while the text is being built, so each
        // drag starts from where the one before it will have ended.
        drags += f.Drag(hand, f.Pixel(*cables, f.Where("Story/Transformer/Ends/End " + n)), f.Pixel(*cables, f.Where("Story/Transformer/Socket " + n)), 16);
    }
    f.Play(drags + "wait 0.3\n");
    EXPECT_EQ(f.completed, (std::vector<QuestActionTypes>{QuestActionTypes::ConnectCabels}));
    EXPECT_FALSE(cables->IsOpen());
    EXPECT_FALSE(f.engine->FindByPath("Story/Transformer/Sparks")->ActiveSelf());
}

TEST_F(PuzzleScenes, TheTransformersCablesAreDrawnToTheirSocketsByTouch) { DrawTheCables(*this, Hand::Touch); }
TEST_F(PuzzleScenes, TheTransformersCablesAreDrawnToTheirSocketsWithTheMouse) { DrawTheCables(*this, Hand::Mouse); }

// The parts of the player's hands the puzzle's close-up camera would draw: shown, and in its frame.
static int HandsInCloseUp(const MiniGame& game) {
    const Camera* camera = game._camera.Get();
    int seen = 0;
    for (MeshRenderer* r : PlayerManager::Instance()->HandsView()->GetGameObject().GetComponentsInChildren<MeshRenderer>(false)) {
        // A disabled renderer, a missing camera and a point the camera cannot project all end as
        // nullopt and are not counted.
        const auto p = r->IsActiveAndEnabled() && camera ? camera->WorldToScreenPoint(r->GetTransform().Position()) : std::nullopt;
        // The edges of the screen count as inside.
        if (p && p->x >= 0 && p->y >= 0 && p->x <= static_cast<float>(Screen::Width()) && p->y <= static_cast<float>(Screen::Height())) ++seen;
    }
    return seen;
}

TEST_F(PuzzleScenes, TheHandsStayOutOfTheCloseUpAndComeBackWhenItCloses) {
    auto* box = OpenPuzzle<BatteryMiniGame>(*this, "SCENE_03_1", "Story/Battery Box", 1.3f, 1.3f);
    ASSERT_TRUE(box && box->IsOpen());
    Seconds(1.5f); // standing still in the close-up must not bring them back
    EXPECT_EQ(HandsInCloseUp(*box), 0);
    // This gives the zero above its meaning: the renderers are still there, so the hands are out
    // of the frame and not simply gone.
    const size_t shownBefore = PlayerManager::Instance()->HandsView()->GetGameObject().GetComponentsInChildren<MeshRenderer>(false).size();
    EXPECT_GT(shownBefore, 0u) << "the hands are still the player's, only out of the picture";
    // The window is found in the running scene and its path put into the click, so the script does
    // not depend on where the window was created.
    Play("click \"" + engine->FindFirst<MiniGameUI>()->GetGameObject().Path() + "/Exit Button\"\nwait 0.5\n");
    ASSERT_FALSE(box->IsOpen());
    const auto& view = PlayerManager::Instance()->HandsView()->GetTransform();
    // The view's local height tells whether the hands have been raised again after the close-up.
    EXPECT_GT(view.LocalPosition().y, -1.0f) << "back in front of the player's own camera";
}

// Each battery is dragged in a script of its own, unlike the cables. The positions for the next
// one are thus worked out after the last has had 0.45 s to settle.
void SeatTheBatteries(PuzzleScenes& f, Hand hand) {
    auto* box = OpenPuzzle<BatteryMiniGame>(f, "SCENE_03_1", "Story/Battery Box", 1.3f, 1.3f);
    ASSERT_TRUE(box && box->IsOpen());
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        const Vector2 from = f.Pixel(*box, f.Where("Story/Battery Box/Panel/Battery " + n)), to = f.Pixel(*box, f.Where("Story/Battery Box/Slots/Slot " + n));
        f.Play(f.Drag(hand, from, to, 10) + "wait 0.45\n");
    }
    EXPECT_EQ(f.completed, (std::vector<QuestActionTypes>{QuestActionTypes::InsertItems}));
    EXPECT_TRUE(f.engine->FindByPath("Story/Battery Box/Lamp On")->ActiveSelf());
}

TEST_F(PuzzleScenes, TheBatteriesAreDraggedIntoTheirSlotsWithTheMouse) { SeatTheBatteries(*this, Hand::Mouse); }
TEST_F(PuzzleScenes, TheBatteriesAreDraggedIntoTheirSlotsByTouch) { SeatTheBatteries(*this, Hand::Touch); }

TEST_F(PuzzleScenes, TheBridgeBuiltByTheContextButtonIsNotCountedAgainByTheLoad) {
    Boot("SCENE_05");
    auto* bridge = At<BuildableObject>("Story/Bridge");
    ASSERT_NE(bridge, nullptr);
    bridge->OnNewQuest(nullptr, bridge->TargetQuestNumber); // its quest is current
    InventoryManager* inventory = PlayerManager::Instance()->Inventory();
    // The stock is 6 wood and 2 iron, and the button is pressed 6 + 2 = 8 times below. The wood
    // count of 0 at the end shows that building used it up.
    inventory->Add(engine->GetContent().Find<Item>("Wood"), 6, 100);
    inventory->Add(engine->GetContent().Find<Item>("Iron"), 2, 100);
    std::vector<std::string> heard;
    // The connections are declared after the list their handlers write to, so they are destroyed
    // before it.
    EventConnections listening;
    listening.Add(BuildableObject::OnBuildComplete, [&heard] { heard.push_back("bridge built"); });
    listening.Add(GameController::OnStartGame, [&heard] { heard.push_back("handlers wired"); });

    StandBefore("Story/Bridge", 1.5f, 0.6f);
    std::string presses;
    // E is released and given 0.3 s between presses, so the script makes eight separate presses
    // and not one long one.
    for (int i = 0; i < 8; ++i) presses += "key down E\nwait 0.1\nkey up E\nwait 0.3\n";
    Play(presses);
    EXPECT_TRUE(bridge->IsComplete());
    // The listeners were attached after the boot, so the start of the game is not in the list and
    // the one entry is the bridge.
    EXPECT_EQ(heard, (std::vector<std::string>{"bridge built"}));
    EXPECT_EQ(inventory->GetItemCount(engine->GetContent().Find<Item>("Wood")), 0);

    // Emptied so that the next comparison holds just what the reload raises.
    heard.clear();
    SaveAndComeBack("SCENE_05");
    EXPECT_TRUE(At<BuildableObject>("Story/Bridge")->IsComplete());
    // The replay comes with the restore, before the scene's handlers (the quest chain's among
    // them) attach.
    EXPECT_EQ(heard, (std::vector<std::string>{"bridge built", "handlers wired"}));
}

// The panel is checked against the place where the camera shows its anchor, first while facing the
// bridge and then after a half turn.
TEST_F(PuzzleScenes, TheBridgesPanelFloatsAtTheBridgeAndLeavesTheViewWhenThePlayerTurnsAway) {
    Boot("SCENE_05");
    auto* bridge = At<BuildableObject>("Story/Bridge");
    auto* panel = At<BuildableView>("Story/Bridge/Panel");
    // An ASSERT on every pointer, since the checks below go through them without asking again.
    ASSERT_TRUE(bridge && panel && panel->_follow && panel->_anchor);
    bridge->OnNewQuest(nullptr, bridge->TargetQuestNumber);
    StandBefore("Story/Bridge", 1.5f, 0.6f);
    Seconds(0.5f);
    ASSERT_TRUE(panel->IsShowed()) << "the player is at the bridge";
    ASSERT_FALSE(panel->_itemIcons.empty());
    // A null icon is passed over here; one that exists must have a picture.
    for (const auto& icon : panel->_itemIcons)
        EXPECT_FALSE(icon && icon->sprite.empty()) << "every item the bridge asks for shows its picture";
    // The anchor's world position is projected by the active camera, and the panel's centre must
    // lie within 3 pixels of it both ways.
    const auto seen = Camera::Active()->WorldToScreenPoint(panel->_anchor->Position());
    ASSERT_TRUE(seen.has_value());
    const Rect placed = panel->_follow->ScreenRect();
    EXPECT_NEAR(placed.Center().x, seen->x, 3.0f);
    EXPECT_NEAR(placed.Center().y, seen->y, 3.0f);
    // The panel's size is read from its local scale, which must stay between MinScale and full
    // size while the bridge is in view.
    const float size = panel->_follow->GetTransform().LocalScale().x;
    EXPECT_GE(size, BuildableView::MinScale);
    EXPECT_LE(size, 1.0f);

    // The half turn is given in pixels of mouse travel: 180 degrees divided by the degrees one
    // pixel turns.
    Play(fmt::format("mouse move {} 0\nwait 0.3\n", 180.0f / DegreesPerPixel));
    // Out of view means a scale of exactly 0, below the MinScale that holds while the panel is in
    // sight.
    EXPECT_EQ(panel->_follow->GetTransform().LocalScale().x, 0.0f) << "the bridge is behind the view";
}

} // namespace
} // namespace fp
