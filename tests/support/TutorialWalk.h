// The base tutorial played as a new player plays it, from the boot scene on a fresh data folder
// through the input script: every step of the three tutorial scenes completed by the hands' own
// action, walking from one thing to the next, and the trips between the scenes. The story's walk
// goes on from where the third scene leaves the player.
#pragma once

#include "engine/core/Enum.h"
#include "engine/render/Camera.h"
#include "engine/runner/LaunchOptions.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveSystem.h"
#include "foundation/GameController.h"
#include "items/CollectableResource.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/Item.h"
#include "progression/LessonWindow.h"
#include "progression/QuestSystem.h"
#include "progression/TutorialUI.h"
#include "support/StoryPlay.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace fp::test {

struct TutorialWalk : StoryPlay {
    explicit TutorialWalk(std::string_view folderPrefix) : StoryPlay(folderPrefix) {
        heard.Add(TutorialUI::OnFinishTutorialAction, [this](TutorialStates s) { done.push_back(s); });
    }
    // A new game: consent given on the first launch, nothing saved.
    void BootNewGame() {
        LaunchOptions::SetTutorialOff(false);
        Services::Records().SetEncoder(std::make_shared<EncryptedRecordEncoder>(EncryptedRecordEncoder::DefaultPassword));
        ASSERT_TRUE(engine->LoadSceneNow("Init"));
        Play("wait 0.5\nclick \"UI/FTUE Panel/Accept Button\"\nwait 2.5\n");
    }
    static TutorialUI* Tutorial() { return Engine::Current().FindFirst<TutorialUI>(); }
    static TutorialStates Current() {
        const TutorialUI* t = Tutorial();
        return t && t->CurrentState() ? t->CurrentState()->State : TutorialStates::Info_FinishTutorial;
    }
    // Lets the game run until the tutorial waits for `state`, at most `seconds`.
    void Until(TutorialStates state, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && Current() != state; ++i) Seconds(1.0f / 60);
        ASSERT_EQ(EnumName(Current()), EnumName(state));
    }
    // The lesson card of the current step: waits out its hold, then the confirm button.
    void ConfirmLesson(TutorialStates state) {
        Until(state);
        LessonWindow* card = engine->FindFirst<LessonWindow>();
        ASSERT_NE(card, nullptr);
        for (int i = 0; i < 60 * 10 && !card->IsOpen(); ++i) Seconds(1.0f / 60); // the wait before it
        ASSERT_TRUE(card->IsOpen()) << EnumName(state);
        Seconds(0.5f); // the card pops in
        Play(fmt::format("wait {}\nclick \"Lesson UI/Panel/OK Button\"\nwait 0.4\n", Tutorial()->CurrentState()->Info.HoldingTime));
        EXPECT_FALSE(card->IsOpen()) << EnumName(state);
        EXPECT_NE(std::find(done.begin(), done.end(), state), done.end()) << EnumName(state);
    }
    // The cell of the backpack that holds `item`.
    static std::string CellOf(const Item* item) {
        const auto& cells = PlayerManager::Instance()->Inventory()->Items();
        const auto at = std::find_if(cells.begin(), cells.end(), [&](const SlotPtr& c) { return c->HasItem() && c->GetItem() == item; });
        EXPECT_NE(at, cells.end());
        return fmt::format("UI/Inventory Window/Panels/Slots/Cell {}", at - cells.begin());
    }
    // A finger's drag of a stack: pressed on one widget and held until the stack lifts, moved
    // onto the other (`shift` screen pixels from its centre), released there.
    std::string PressAndDrag(const std::string& from, const std::string& to, Vector2 shift = {0, 0}) {
        const auto locate = MakeWidgetLocator(*engine);
        GameObject *a = engine->FindByPath(from), *b = engine->FindByPath(to);
        const std::optional<Vector2> p = a ? locate(*a) : std::nullopt, q = b ? locate(*b) : std::nullopt;
        EXPECT_TRUE(p && q) << from << " to " << to;
        if (!p || !q) return "";
        const Vector2 start = p.value_or(Vector2{0, 0}), end = q.value_or(Vector2{0, 0}) + shift, now = Input::mousePosition();
        mouse = Screen::ToTopLeft(end);
        return fmt::format("mouse move {} {}\nwait 0.05\nmouse down left\nwait 0.4\nmouse move {} {}\nwait 0.2\nmouse up left\nwait 0.3\n",
                           start.x - now.x, now.y - start.y, end.x - start.x, start.y - end.y);
    }
    // Walks to `back` metres south of a thing (north of it, facing south) and tips the view down
    // onto it.
    void Face(const std::string& path, float back, bool fromNorth = false) { FaceAt(Where(path), back, fromNorth); }
    void FaceAt(const Vector3& at, float back, bool fromNorth = false) {
        EXPECT_TRUE(WalkTo(at.x, fromNorth ? at.z + back : at.z - back, 0.3f)) << "stopped at " << Here();
        LookAt(at);
    }
    static std::string Hold(const char* key, float seconds) { return fmt::format("key down {}\nwait {}\nkey up {}\nwait 0.2\n", key, seconds, key); }

    // The shore: look, walk, the axe from the ground into the hand, a felled tree, the camp fire,
    // its warmth, and the way off the shore.
    void PlayFirstScene() {
    ASSERT_EQ(SceneManager::ActiveSceneName(), "SCENE_01");
    ASSERT_TRUE(Tutorial() && Tutorial()->IsRunning());
    Item* axe = engine->GetContent().Find<Item>("Axe");
    ASSERT_NE(axe, nullptr);

    ConfirmLesson(TutorialStates::Info_GreetingsAndTemperature);
    Until(TutorialStates::ControlRotation);
    // Walking is locked while looking around is taught.
    const Vector3 stood = PlayerManager::Instance()->GetTransform().Position();
    Play(Hold("W", 0.5));
    EXPECT_LT(glm::distance(PlayerManager::Instance()->GetTransform().Position(), stood), 0.05f);
    EXPECT_EQ(Current(), TutorialStates::ControlRotation);
    Play("mouse move 300 0\nwait 0.3\n");
    Until(TutorialStates::ControlMovement);
    Play(Hold("W", 0.3));
    ConfirmLesson(TutorialStates::Info_GoToCoast);
    Until(TutorialStates::GetToCoast);
    // The step pulls the view toward the shore: the walk there is straight ahead.
    LookAt(Where("Tutorial Objects/Coast"));
    Play(Hold("W", 3.5));
    ConfirmLesson(TutorialStates::Info_GetAxe);
    Until(TutorialStates::GetAxe);
    Face("Tutorial Objects/Axe", 1.6f);
    Until(TutorialStates::OpenInventory, 5);
    EXPECT_GT(PlayerManager::Instance()->Inventory()->GetItemCount(axe), 0);
    Play(Hold("Tab", 0.1) + "wait 0.5\n");
    Until(TutorialStates::DragAxe);
    Play(Hold("Tab", 0.1)); // the backpack stays open until its closing is taught
    EXPECT_TRUE(PlayerManager::Instance()->InventoryWindow()->IsOpen());
    Play(PressAndDrag(CellOf(axe), "UI/Inventory Window/Panels/Character"));
    Until(TutorialStates::CloseInventory);
    Play("click \"UI/Inventory Window/Close Button\"\nwait 0.6\n");
    ConfirmLesson(TutorialStates::Info_ChoppingTree);
    Until(TutorialStates::ChoppingTree);
    const Vector3 tree = Where("Forest/Near Tree");
    WalkAndTurn(tree.x, tree.z - 1.3f);
    Until(TutorialStates::Info_FuelBonfire, 40);
    ConfirmLesson(TutorialStates::Info_FuelBonfire);
    Until(TutorialStates::AddingFuel);
    // The wood by the fire, whatever the tree gave.
    Face("Tutorial Objects/Firewood", 1.2f);
    Seconds(1.5f);
    EXPECT_GE(Backpack().GetItemCount(Find("Wood")), 2);
    WalkBefore("Camp Bonfire", 1.5f, 0.3f);
    Play(ContextButton);
    ConfirmLesson(TutorialStates::Info_TemperatureNeed);
    Until(TutorialStates::Info_GoAwayShore, 3);
    ConfirmLesson(TutorialStates::Info_GoAwayShore);
    Until(TutorialStates::ExitLocation);
    WalkAndTurn(8, 0);
    Play(Hold("D", 1.5) + "wait 3\nclick \"UI/Continue Button\"\nwait 3\n");
    }
    // The hut: food and drink taken and used, a hat from the chest, a night in the bed, and the
    // door that opens by itself.
    void PlaySecondScene() {
        Item *water = Find("Water"), *beans = Find("Beans"), *hat = Find("Hat1");
        ConfirmLesson(TutorialStates::Info_LostRoomGreeting);
        EXPECT_EQ(Backpack().GetItemCount(Find("Wood")), 0) << "the shore's wood stays behind";
        Until(TutorialStates::GetFoodAndDrink);
        for (const char* pickup : {"Water", "Beans", "Aid"}) {
            Face(std::string("Tutorial Objects/Room/") + pickup, 1.2f, true);
            Seconds(1.5f); // looked at until it is taken
        }
        ConfirmLesson(TutorialStates::Info_FoodDrinkNeeds);
        Until(TutorialStates::OpenInventoryForFood);
        Play(Hold("Tab", 0.1) + "wait 0.5\n");
        Until(TutorialStates::DragWater);
        Play(PressAndDrag(CellOf(water), "UI/Inventory Window/Panels/Character"));
        Until(TutorialStates::DragBeans);
        Play(PressAndDrag(CellOf(beans), "UI/Inventory Window/Panels/Character"));
        Until(TutorialStates::CloseInventoryAfterFood);
        Play("click \"UI/Inventory Window/Close Button\"\nwait 0.6\n");
        ConfirmLesson(TutorialStates::Info_LookContainer);
        Until(TutorialStates::InteractWithContainer);
        Face("Tutorial Objects/Room/Wardrobe", 1.4f, true);
        Play(ContextButton);
        ConfirmLesson(TutorialStates::Info_AboutClothes);
        Until(TutorialStates::WearClothes);
        // The chest's cells cover the character while it is open; its lower edge is free of them.
        Play(PressAndDrag("UI/Inventory Window/Panels/Container/Slots/Cell 0", "UI/Inventory Window/Panels/Character", {0, -215}));
        Until(TutorialStates::CloseContainer);
        ASSERT_TRUE(Backpack().HeadItem() && Backpack().HeadItem()->HasItem());
        EXPECT_EQ(Backpack().HeadItem()->GetItem(), hat) << "worn, not carried";
        Play("click \"UI/Inventory Window/Close Button\"\nwait 0.6\n");
        ConfirmLesson(TutorialStates::Info_EnergyNeed);
        Until(TutorialStates::InteractWithBed);
        Face("Tutorial Objects/Room/Bed", 1.4f, true);
        Play(ContextButton);
        Until(TutorialStates::StartSleep);
        Play("click \"UI/Sleep UI/Panel/Sleep Button\"\nwait 0.5\n");
        ConfirmLesson(TutorialStates::Info_GoAwayRoom);
        Until(TutorialStates::ExitLocation);
        WalkAndTurn(0, -10.5f);
        Seconds(9); // the door opens by itself
        Play(Hold("W", 0.8));
        Until(TutorialStates::GoForward, 3);
        Play(Hold("W", 3.0) + "wait 3\nclick \"UI/Continue Button\"\nwait 3\n");
    }
    // The valley: the bow and arrows from the ground into the hand, aiming, a deer shot, its meat
    // taken, and the end of the base tutorial.
    void PlayThirdScene() {
        Item* bow = Find("Bow");
        ConfirmLesson(TutorialStates::Info_GetBowAndArrows);
        Until(TutorialStates::GetBowAndArrows);
        for (const char* pickup : {"Bow", "Arrows"}) {
            Face(std::string("Tutorial Objects/") + pickup, 1.5f);
            Seconds(1.5f);
        }
        ConfirmLesson(TutorialStates::Info_NeedToTrain);
        Until(TutorialStates::OpenInventoryForBow);
        Play(Hold("Tab", 0.1) + "wait 0.5\n");
        Until(TutorialStates::DragBow);
        Play(PressAndDrag(CellOf(bow), "UI/Inventory Window/Panels/Character"));
        Until(TutorialStates::CloseInventoryAfterBow);
        Play("click \"UI/Inventory Window/Close Button\"\nwait 0.6\n");
        Until(TutorialStates::TapToAim);
        // Looking away from the deer, so the swipe is what brings it into the sights.
        // Aiming is taught standing: the feet stay where the arrows lay.
        LookAt(Where("Tutorial Objects/Target Deer") + Vector3(0, 1.1f, 0)); // its body
        Play(fmt::format("mouse move {} 0\nwait 0.3\n", 40 / DegreesPerPixel));
        // On the desktop the right button draws the bow while held, and the left one shoots.
        Play("mouse down right\nwait 0.8\n");
        Until(TutorialStates::SwipeToAim);
        // Most of the way back by hand; the step's pull toward the deer does the rest.
        Play(fmt::format("mouse move {} 0\nwait 0.2\n", -30 / DegreesPerPixel));
        Until(TutorialStates::TapToShot, 3);
        Play("mouse down left\nwait 0.1\nmouse up left\nwait 0.6\n");
        Until(TutorialStates::TapToExitAim);
        Play("mouse up right\nwait 0.6\n");
        ConfirmLesson(TutorialStates::Info_GoAndCollectResources);
        Until(TutorialStates::CollectResourceFromAnimal);
        Seconds(1);
        const Item* meat = Find("RawMeat");
        const auto pickups = engine->FindAll<CollectableResource>();
        const auto drop = std::find_if(pickups.begin(), pickups.end(), [&](const CollectableResource* c) { return c->CollectableItem == meat; });
        ASSERT_NE(drop, pickups.end()) << "the deer left its meat";
        FaceAt((*drop)->GetTransform().Position(), 1.4f);
        ConfirmLesson(TutorialStates::Info_FinishTutorial);
    }
    static InventoryManager& Backpack() { return *PlayerManager::Instance()->Inventory(); }
    Item* Find(const char* name) const {
        Item* item = engine->GetContent().Find<Item>(name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    std::vector<TutorialStates> done;
    EventConnections heard;
};

} // namespace fp::test
