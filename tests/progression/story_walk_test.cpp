// The story walked as a player walks it, in this process from the boot scene through the input
// script: from where the tutorial leaves a new game in the third location, through the fourth,
// into the fifth, with the saved records read at every arrival. A tutorial run prepends itself
// by starting from its own end instead of PassTutorial.
#include "foundation/GameRecords.h"
#include "items/CollectableResource.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "engine/ui/Button.h"
#include "progression/LevelUpWindow.h"
#include "progression/QuestSystem.h"
#include "support/StoryPlay.h"
#include "world/BatteryMiniGame.h"
#include "world/ConnectCablesMiniGame.h"
#include "items/CraftWindow.h"
#include "world/LockpickingMiniGame.h"
#include "world/SafeMiniGame.h"
#include "world/SafeSaver.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace fp {
namespace {

struct StoryWalk : test::StoryPlay {
    StoryWalk() : StoryPlay("fp-story") {}

    // Boots into `scene` with the chain saved at `questNumber`, as an earlier visit left it.
    void BootAt(const char* scene, int questNumber) {
        PassTutorial();
        QuestSystemPlayerData progress;
        progress.CurrentQuestNumber = questNumber;
        GameRecords::Save(QuestSystem::PlayerDataKey, progress);
        Boot(scene);
    }
    // Backs into the scene's travel zone, says yes, and taps through the loading card.
    void TravelTo(const char* next) {
        const Vector3 zone = Where("Travel Zone");
        PlayerManager::Instance()->LoadPose({zone.x, 0.62f, zone.z + 4}, {0, 0, 0}, {0, 0, 0});
        Play("wait 0.2\nkey down S\nwait 1.5\nkey up S\nwait 0.5\n"
             "click \"Confirmation UI/Panel/Yes Button\"\nwait 3\n"
             "click \"UI/Continue Button\"\nwait 3\n");
        ASSERT_EQ(SceneManager::ActiveSceneName(), next);
    }
    static QuestSystem& Chain() { return *QuestSystem::Instance(); }
    static int QuestNumber() { return QuestSystem::Instance()->Data().CurrentQuestNumber; }
    // A level reached on the way opens its window, which holds the game until claimed.
    void ClaimLevels() {
        for (int tries = 0; tries < 5; ++tries) {
            auto* window = engine->FindFirst<LevelUpWindow>();
            if (!window || !window->IsOpen() || !window->_claimButton) return;
            Seconds(1.0f); // the claim button unlocks after the window's entrance
            Play("click \"" + window->_claimButton->GetGameObject().Path() + "\"\nwait 1\n");
        }
    }
    // The chain has set up quest `number` (counted from 0) and listens for its progress.
    bool QuestRuns(int number) {
        ClaimLevels();
        for (int i = 0; i < 600 && !(QuestSystem::Instance() && QuestNumber() == number && Chain().IsActive() && Chain().CurrentQuest() == Chain().QuestList()[static_cast<size_t>(number)]); ++i)
            Seconds(1.0f / 60);
        return QuestSystem::Instance() && QuestNumber() == number && Chain().IsActive();
    }
    // Walks the last steps up to a point from two metres short of it.
    void WalkUpTo(const std::string& path) {
        const Vector3 at = Where(path);
        PlayerManager::Instance()->LoadPose({at.x, 0.62f, at.z - 2.5f}, {0, 0, 0}, {0, 0, 0});
        Play("wait 0.2\nkey down W\nwait 1\nkey up W\nwait 0.3\n");
    }
    // Stands before a pick-up, looks down at it and waits for the look to take it.
    bool Take(const std::string& path) {
        auto* pickup = At<CollectableResource>(path);
        if (!pickup) return false;
        for (int attempt = 0; attempt < 2 && !pickup->IsCollected(); ++attempt) {
            ClaimLevels();
            StandBefore(path, 1.2f, Where(path).y);
            for (int i = 0; i < 240 && !pickup->IsCollected(); ++i) Seconds(1.0f / 60);
        }
        return pickup->IsCollected();
    }
    // Completes the running walk quest by reaching each of its points.
    void WalkQuest(int number) {
        ASSERT_TRUE(QuestRuns(number)) << "quest " << number;
        for (const std::string& point : Chain().CurrentQuest()->Points.Points) WalkUpTo(point);
        EXPECT_EQ(QuestNumber(), number + 1) << "quest " << number << " done";
    }
    void CollectQuest(int number) {
        ASSERT_TRUE(QuestRuns(number)) << "quest " << number;
        for (const std::string& item : Chain().CurrentQuest()->QuestObjects.Items) EXPECT_TRUE(Take(item)) << item;
        EXPECT_EQ(QuestNumber(), number + 1) << "quest " << number << " done";
    }
    template <class T>
    T* OpenPuzzleOf(int number, float distance, float height) {
        EXPECT_TRUE(QuestRuns(number)) << "quest " << number;
        const std::string path = Chain().CurrentQuest()->EnabledMiniGame;
        StandBefore(path, distance, height);
        Play(ContextButton);
        mouse.reset(); // the pointer is wherever the walk left it
        T* puzzle = At<T>(path);
        EXPECT_TRUE(puzzle && puzzle->IsOpen()) << path;
        return puzzle && puzzle->IsOpen() ? puzzle : nullptr;
    }
    void ExpectArrivedFrom(const std::string& previous) {
        const Vector3 at = PlayerManager::Instance()->GetTransform().Position();
        const Vector3 arrival = Where("Arrivals/From " + previous);
        EXPECT_NEAR(at.x, arrival.x, 0.3f);
        EXPECT_NEAR(at.z, arrival.z, 0.3f);
    }
};

// Quests 1 to 8: the crash site, the father's note, the border post's gate, batteries, cables,
// the station note and the lock, then the road north to the fourth location.
void PlayThirdLocation(StoryWalk& w) {
    w.WalkQuest(0);
    w.CollectQuest(1);
    ASSERT_TRUE(w.QuestRuns(2));
    w.StandBefore("Story/Gates/Switch", 1.2f, 1.2f);
    w.Play(w.ContextButton);
    w.WalkQuest(2);

    auto* box = w.OpenPuzzleOf<BatteryMiniGame>(3, 1.3f, 1.3f);
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        const Vector2 from = w.Pixel(*box, w.Where("Story/Battery Box/Panel/Battery " + n)), to = w.Pixel(*box, w.Where("Story/Battery Box/Slots/Slot " + n));
        std::string drag = w.Click(from);
        drag = drag.substr(0, drag.find("mouse up"));
        for (int s = 1; s <= 10; ++s) drag += fmt::format("mouse move {} {}\nwait 0.02\n", (to.x - from.x) / 10, (to.y - from.y) / 10);
        w.mouse = to;
        w.Play(drag + "mouse up left\nwait 0.5\n");
    }
    EXPECT_EQ(w.QuestNumber(), 4);
    // Saved and loaded between two puzzles: the batteries stay in, through the chain's restore.
    w.SaveAndComeBack("SCENE_03_1");
    ASSERT_TRUE(w.QuestRuns(4));
    EXPECT_TRUE(w.At<BatteryMiniGame>("Story/Battery Box")->IsFinished());

    auto* cables = w.OpenPuzzleOf<ConnectCablesMiniGame>(4, 1.3f, 1.35f);
    ASSERT_NE(cables, nullptr);
    std::string drags;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        drags += w.TouchDrag(w.Pixel(*cables, w.Where("Story/Transformer/Ends/End " + n)), w.Pixel(*cables, w.Where("Story/Transformer/Socket " + n)), 16);
    }
    w.Play(drags + "wait 0.3\n");
    EXPECT_EQ(w.QuestNumber(), 5);

    w.CollectQuest(5);
    auto* lock = w.OpenPuzzleOf<LockpickingMiniGame>(6, 1.4f, 1.1f);
    ASSERT_NE(lock, nullptr);
    std::string holds;
    for (int pin = 0; pin < 4; ++pin) {
        const float zone = w.engine->FindByPath("Story/KPP Lock/Zones/Zone " + std::to_string(pin))->GetTransform().EulerAngles().z;
        holds += fmt::format("touch down 0 960 700\nwait {}\ntouch up 0 960 700\nwait 0.8\n", (360.0f - zone) / 60.0f);
    }
    w.Play(holds);
    EXPECT_EQ(w.QuestNumber(), 7);
    w.WalkQuest(7);
}

// Quests 9 to 15: the checkpoint and its note, the safe's code, stones and branches for a knife
// crafted on the panel, the boarded door it prises open, and the pass to the fifth location.
void PlayFourthLocation(StoryWalk& w) {
    w.WalkQuest(8);
    w.CollectQuest(9);
    auto* safe = w.OpenPuzzleOf<SafeMiniGame>(10, 1.4f, 0.8f);
    ASSERT_NE(safe, nullptr);
    std::string keys;
    for (int digit : safe->_dataSaver->Data().Code) keys += w.Click(w.Pixel(*safe, w.Where("Story/Safe/Keypad/Key " + std::to_string(digit)))) + "wait 0.3\n";
    w.Play(keys + "wait 0.5\n");
    EXPECT_EQ(w.QuestNumber(), 11);

    w.CollectQuest(11);
    ASSERT_TRUE(w.QuestRuns(12));
    InventoryManager* inventory = PlayerManager::Instance()->Inventory();
    CraftWindow* craft = inventory->Craft();
    ASSERT_NE(craft, nullptr);
    craft->OnShowCraftWindow();
    craft->ShowWeapons();
    ReceiptPanel* row = craft->RowOf(w.engine->GetContent().Find<Receipt>("Receipt_Knife"));
    ASSERT_TRUE(row && row->ReadyToOpen()) << "the stones and branches of quest 12 make a knife";
    row->CraftButtonClick();
    w.Seconds(4.0f);
    EXPECT_GE(inventory->GetItemCount(w.engine->GetContent().Find<Item>("Knife")), 1);
    EXPECT_EQ(w.QuestNumber(), 13);
    w.WalkQuest(13);
    w.WalkQuest(14);
}

// The saved game at a location's arrival: the scene, and the chain at the location's first quest.
void ExpectSavedAt(const char* scene, int questNumber) {
    EXPECT_EQ(GameRecords::Load<QuestSystemPlayerData>(QuestSystem::PlayerDataKey).CurrentQuestNumber, questNumber);
    EXPECT_EQ(StoryWalk::QuestNumber(), questNumber);
    EXPECT_EQ(SceneManager::ActiveSceneName(), scene);
}

TEST_F(StoryWalk, TheStoryFromTheThirdLocationToTheFifth) {
    Boot("SCENE_03_1");
    PlayThirdLocation(*this);
    TravelTo("SCENE_04");
    ExpectArrivedFrom("SCENE_03_1");
    ExpectSavedAt("SCENE_04", 8);
    PlayFourthLocation(*this);
    TravelTo("SCENE_05");
    ExpectArrivedFrom("SCENE_04");
    ExpectSavedAt("SCENE_05", 15);
}

struct Leg {
    const char* from;
    int firstQuestAhead;
    const char* to;
};
struct StoryLegs : StoryWalk, ::testing::WithParamInterface<Leg> {};

// Each location's way on opens once its quests are done, and the next location receives the
// player at the arrival point kept for trips from it.
TEST_P(StoryLegs, ALocationsDoneQuestsOpenTheWayToTheNextArrivalPoint) {
    BootAt(GetParam().from, GetParam().firstQuestAhead);
    TravelTo(GetParam().to);
    ExpectArrivedFrom(GetParam().from);
}
INSTANTIATE_TEST_SUITE_P(Trips, StoryLegs, ::testing::Values(Leg{"SCENE_03_1", 8, "SCENE_04"}, Leg{"SCENE_04", 15, "SCENE_05"}));

} // namespace
} // namespace fp
