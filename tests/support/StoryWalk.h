// The story walked as a player walks it, from the boot scene through the input script: the three
// story locations' quests from the first to the last and the first task after it, every way between
// two things walked through the navigation mesh's paths, puzzles solved by mouse and touch, and the
// saved records read at every arrival. It goes on from the base tutorial's end in the third
// location, whether the tutorial was just played or passed before the boot.
#pragma once

#include "engine/ui/Button.h"
#include "foundation/GameRecords.h"
#include "items/CollectableResource.h"
#include "items/CraftWindow.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "progression/LevelUpWindow.h"
#include "progression/QuestSystem.h"
#include "progression/TaskSystem.h"
#include "screens/ShootPanelUI.h"
#include "support/TutorialWalk.h"
#include "world/BatteryMiniGame.h"
#include "world/Bonfire.h"
#include "world/BonfireHealth.h"
#include "world/BuildableObject.h"
#include "world/BuildingHandler.h"
#include "world/ConnectCablesMiniGame.h"
#include "world/LockpickingMiniGame.h"
#include "world/SafeMiniGame.h"
#include "world/SafeSaver.h"
#include "world/StoryObjects.h"
#include "world/WinchHolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace fp::test {

struct StoryWalk : TutorialWalk {
    explicit StoryWalk(std::string_view folderPrefix) : TutorialWalk(folderPrefix) {}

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
        WalkAndTurn(zone.x, zone.z + 4);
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
    // A level reached on the way opens its window, and after the tutorial a need running low
    // opens a context lesson: both hold the game until answered.
    bool Unblock() override {
        if (StoryPlay::Unblock()) return true;
        if (auto* card = engine->FindFirst<LessonWindow>(); card && card->IsOpen()) {
            for (int i = 0; i < 60 * 15 && !card->IsReady(); ++i) Seconds(1.0f / 60);
            Play("click \"Lesson UI/Panel/OK Button\"\nwait 0.4\n");
            return !card->IsOpen();
        }
        auto* window = engine->FindFirst<LevelUpWindow>();
        if (!window || !window->IsOpen()) return false;
        ClaimLevels();
        return !window->IsOpen();
    }
    // Walks to two and a half metres short of a point, then up to it in one stride (a platform's
    // lip is taken only at a walk, not from a standstill).
    void WalkUpTo(const std::string& path) {
        const Vector3 at = Where(path);
        WalkAndTurn(at.x, at.z - 2.5f);
        Play("key down W\nwait 1\nkey up W\nwait 0.3\n");
    }
    // Stands before a pick-up, looks down at it and waits for the look to take it.
    bool Take(const std::string& path) {
        auto* pickup = At<CollectableResource>(path);
        if (!pickup) return false;
        for (int attempt = 0; attempt < 2 && !pickup->IsCollected(); ++attempt) {
            ClaimLevels();
            WalkBefore(path, 1.2f, Where(path).y);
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
        if (!QuestRuns(number)) {
            ADD_FAILURE() << "quest " << number;
            return nullptr;
        }
        const std::string path = Chain().CurrentQuest()->EnabledMiniGame;
        WalkBefore(path, distance, height);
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

    // Quests 1 to 8: the crash site, the father's note, the border post's gate, batteries, cables,
    // the station note and the lock, then the road north to the fourth location.
    void PlayThirdLocation() {
        WalkQuest(0);
        CollectQuest(1);
        ASSERT_TRUE(QuestRuns(2));
        WalkBefore("Story/Gates/Switch", 1.2f, 1.2f);
        Play(ContextButton);
        WalkQuest(2);

        auto* box = OpenPuzzleOf<BatteryMiniGame>(3, 1.3f, 1.3f);
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            const Vector2 from = Pixel(*box, Where("Story/Battery Box/Panel/Battery " + n)), to = Pixel(*box, Where("Story/Battery Box/Slots/Slot " + n));
            std::string drag = Click(from);
            drag = drag.substr(0, drag.find("mouse up"));
            for (int s = 1; s <= 10; ++s) drag += fmt::format("mouse move {} {}\nwait 0.02\n", (to.x - from.x) / 10, (to.y - from.y) / 10);
            mouse = to;
            Play(drag + "mouse up left\nwait 0.5\n");
        }
        EXPECT_EQ(QuestNumber(), 4);
        // Saved and loaded between two puzzles: the batteries stay in, through the chain's restore.
        SaveAndComeBack("SCENE_03_1");
        ASSERT_TRUE(QuestRuns(4));
        EXPECT_TRUE(At<BatteryMiniGame>("Story/Battery Box")->IsFinished());

        auto* cables = OpenPuzzleOf<ConnectCablesMiniGame>(4, 1.3f, 1.35f);
        ASSERT_NE(cables, nullptr);
        std::string drags;
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            drags += TouchDrag(Pixel(*cables, Where("Story/Transformer/Ends/End " + n)), Pixel(*cables, Where("Story/Transformer/Socket " + n)), 16);
        }
        Play(drags + "wait 0.3\n");
        EXPECT_EQ(QuestNumber(), 5);

        CollectQuest(5);
        auto* lock = OpenPuzzleOf<LockpickingMiniGame>(6, 1.4f, 1.1f);
        ASSERT_NE(lock, nullptr);
        std::string holds;
        for (int pin = 0; pin < 4; ++pin) {
            const float zone = engine->FindByPath("Story/KPP Lock/Zones/Zone " + std::to_string(pin))->GetTransform().EulerAngles().z;
            holds += fmt::format("touch down 0 960 700\nwait {}\ntouch up 0 960 700\nwait 0.8\n", (360.0f - zone) / 60.0f);
        }
        Play(holds);
        EXPECT_EQ(QuestNumber(), 7);
        // And again past the lock: every puzzle the chain has passed stays solved.
        SaveAndComeBack("SCENE_03_1");
        ASSERT_TRUE(QuestRuns(7));
        EXPECT_TRUE(At<BatteryMiniGame>("Story/Battery Box")->IsFinished());
        EXPECT_TRUE(At<ConnectCablesMiniGame>("Story/Transformer")->IsFinished());
        EXPECT_TRUE(At<LockpickingMiniGame>("Story/KPP Lock")->IsFinished());
        WalkQuest(7);
    }

    // Quests 9 to 15: the checkpoint and its note, the safe's code, stones and branches for a knife
    // crafted on the panel, the boarded door it prises open, and the pass to the fifth location.
    void PlayFourthLocation() {
        WalkQuest(8);
        CollectQuest(9);
        auto* safe = OpenPuzzleOf<SafeMiniGame>(10, 1.4f, 0.8f);
        ASSERT_NE(safe, nullptr);
        std::string keys;
        for (int digit : safe->_dataSaver->Data().Code) keys += Click(Pixel(*safe, Where("Story/Safe/Keypad/Key " + std::to_string(digit)))) + "wait 0.3\n";
        Play(keys + "wait 0.5\n");
        EXPECT_EQ(QuestNumber(), 11);

        CollectQuest(11);
        ASSERT_TRUE(QuestRuns(12));
        InventoryManager* inventory = PlayerManager::Instance()->Inventory();
        CraftWindow* craft = inventory->Craft();
        ASSERT_NE(craft, nullptr);
        PlayerManager::Instance()->TryOpenInventory();
        craft->OnShowCraftWindow();
        craft->ShowWeapons();
        ReceiptPanel* row = craft->RowOf(engine->GetContent().Find<Receipt>("Receipt_Knife"));
        ASSERT_TRUE(row && row->ReadyToOpen()) << "the stones and branches of quest 12 make a knife";
        row->CraftButtonClick();
        Seconds(4.0f);
        EXPECT_GE(inventory->GetItemCount(engine->GetContent().Find<Item>("Knife")), 1);
        EXPECT_EQ(QuestNumber(), 13);
        Play("click \"UI/Inventory Window/Close Button\"\nwait 0.6\n"); // the look takes the cursor back
        WalkQuest(13);
        WalkQuest(14);
    }

    // Quests 16 to 23: the elevator's engine, the winch shot down from its beam and carried to the
    // engine, a bonfire that thaws it, the elevator, the gorge, the bridge and the way out.
    void PlayFifthLocation() {
        InventoryManager* inventory = PlayerManager::Instance()->Inventory();
        const auto item = [this](const char* name) { return engine->GetContent().Find<Item>(name); };
        WalkQuest(15);

        // The winch hangs while its quest runs; a rifle shot through the rope brings it down.
        ASSERT_TRUE(QuestRuns(16));
        GameObject* winch = engine->FindByPath("Story/Winch Holder/Winch");
        ASSERT_TRUE(winch && winch->ActiveInHierarchy()) << "the quest shows the winch it collects";
        ASSERT_TRUE(inventory->Add(item("Bullet"), 3) && inventory->Add(item("Rifle"), 1, 100));
        for (const SlotPtr& cell : inventory->Items())
            if (cell->HasItem() && cell->GetItem() == item("Rifle")) inventory->TakeActiveItem(cell);
        Seconds(0.6f);
        const Vector3 rope = Where("Story/Winch Holder/Ropes/Rope 0");
        ASSERT_TRUE(WalkTo(rope.x, rope.z - 6)) << Here();
        LookAt(rope);
        // The panel's aim and fire buttons, pressed as a finger does: a mouse click would turn the
        // locked view on its way to the button.
        ShootPanelUI* panel = engine->FindFirst<ShootPanelUI>();
        ASSERT_NE(panel, nullptr);
        panel->OnStartAim();
        Seconds(0.5f);
        LookAt(rope);
        panel->OnShootButtonClick();
        Seconds(5.0f); // the winch falls and settles
        panel->OnCancelAim();
        Seconds(0.5f);
        EXPECT_EQ(At<WinchHolder>("Story/Winch Holder")->Lifes(), 0) << "the rope is cut";
        CollectQuest(16);
        EXPECT_EQ(inventory->GetItemCount(item("Winch")), 1);
        // Past its quest the winch is the story's: a reload neither hangs nor drops it again.
        SaveAndComeBack("SCENE_05");
        inventory = PlayerManager::Instance()->Inventory(); // the scene came back with a new player
        ASSERT_TRUE(QuestRuns(17));
        for (const char* part : {"Story/Winch Holder/Winch", "Story/Winch Holder/Rope Bundle"}) {
            GameObject* shown = engine->FindByPath(part, true);
            EXPECT_TRUE(shown && !shown->ActiveInHierarchy()) << part;
        }
        EXPECT_EQ(GameRecords::Load<DestroyableData>(WinchHolder::SaveFilename).IsDestroyedPart, std::vector<bool>{true});
        WalkQuest(17);

        // A bonfire crafted and lit beside the engine thaws it over its hours.
        ASSERT_TRUE(QuestRuns(18));
        Receipt* recipe = engine->GetContent().Find<Receipt>("Receipt_Bonfire");
        for (size_t i = 0; i < recipe->Resources.Items.size(); ++i) inventory->Add(recipe->Resources.Items[i], recipe->Resources.Counts[i]);
        PlayerManager::Instance()->TryOpenInventory();
        CraftWindow* craft = inventory->Craft();
        craft->OnShowCraftWindow();
        craft->ShowBuild();
        ReceiptPanel* row = craft->RowOf(recipe);
        ASSERT_TRUE(row && row->ReadyToOpen());
        row->CraftButtonClick();
        BuildingHandler& builder = *PlayerManager::Instance()->BuildHandler();
        ASSERT_TRUE(builder.IsBuildingMode());
        const Vector3 engineAt = Where("Story/Elevator Engine");
        WalkAndTurn(engineAt.x, engineAt.z - 2.8f);
        Play("wait 0.2\nmouse move 0 190\nwait 1\n");
        ASSERT_TRUE(builder.IsReadyToBuild());
        Play("key down E\nwait 0.1\nkey up E\nwait 4\n");
        ASSERT_FALSE(builder.IsBuildingMode());
        // A new fire burns an hour; fuel laid on with the context button keeps it going.
        auto* fire = builder.LastBuilt() ? builder.LastBuilt()->GetComponent<Bonfire>() : nullptr;
        ASSERT_NE(fire, nullptr);
        inventory->Add(item("Wood"), 6);
        for (int i = 0; i < 6 && fire->Health()->CurrentHealth <= 3 * 60; ++i) Play(ContextButton);
        EXPECT_GT(fire->Health()->CurrentHealth, 3 * 60) << "enough for the engine's three hours";
        auto* heat = At<HeatableObject>("Story/Elevator Engine");
        for (int i = 0; i < 60 * 600 && QuestNumber() == 18; ++i) Seconds(1.0f / 60);
        EXPECT_EQ(QuestNumber(), 19) << "the engine thawed";
        EXPECT_TRUE(heat && heat->IsHeatFinished());

        WalkQuest(19);
        WalkQuest(20);

        // The bridge takes the iron from the station's toolbox and wood, one press of the context button each.
        ASSERT_TRUE(QuestRuns(21));
        inventory->Add(item("Wood"), 6);
        inventory->Add(item("Iron"), 2);
        WalkBefore("Story/Bridge", 1.5f, 0.6f);
        std::string presses;
        for (int i = 0; i < 8; ++i) presses += "key down E\nwait 0.1\nkey up E\nwait 0.3\n";
        Play(presses);
        EXPECT_TRUE(At<BuildableObject>("Story/Bridge")->IsComplete());
        EXPECT_EQ(QuestNumber(), 22);
        WalkQuest(22);
    }

    // The saved game at a location's arrival: the scene, and the chain at the location's first quest.
    static void ExpectSavedAt(const char* scene, int questNumber) {
        EXPECT_EQ(GameRecords::Load<QuestSystemPlayerData>(QuestSystem::PlayerDataKey).CurrentQuestNumber, questNumber);
        EXPECT_EQ(QuestNumber(), questNumber);
        EXPECT_EQ(SceneManager::ActiveSceneName(), scene);
    }
    // Quest 1 to the task chain: the three story locations and the trips between them, with the
    // records read at each arrival; the story told, the record holds the chain's end and the task
    // chain takes over with its first task.
    void PlayTheStoryToTheTaskChain() {
        ASSERT_NO_FATAL_FAILURE(PlayThirdLocation());
        ASSERT_NO_FATAL_FAILURE(TravelTo("SCENE_04"));
        ExpectArrivedFrom("SCENE_03_1");
        ExpectSavedAt("SCENE_04", 8);
        ASSERT_NO_FATAL_FAILURE(PlayFourthLocation());
        ASSERT_NO_FATAL_FAILURE(TravelTo("SCENE_05"));
        ExpectArrivedFrom("SCENE_04");
        ExpectSavedAt("SCENE_05", 15);
        ASSERT_NO_FATAL_FAILURE(PlayFifthLocation());
        EXPECT_EQ(GameRecords::Load<QuestSystemPlayerData>(QuestSystem::PlayerDataKey).CurrentQuestNumber, 23);
        Seconds(TaskSystem::InitializeDelay + 1);
        TaskSystem* tasks = engine->FindFirst<TaskSystem>();
        ASSERT_NE(tasks, nullptr);
        EXPECT_TRUE(tasks->IsActive());
        EXPECT_EQ(tasks->TaskNumber(), 0);
        EXPECT_NE(tasks->CurrentTask(), nullptr);
    }
};

} // namespace fp::test
