// The tutorial's step machine: which action completes which step, what every participant is told
// and when, the damage a step deals, the pick-ups a step waits for, the end of a scene's steps, and
// the lesson card's hold before it can be confirmed.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "foundation/SaveSystem.h"
#include "items/InventoryManager.h"
#include "items/ItemKinds.h"
#include "player/PlayerManager.h"
#include "progression/LessonWindow.h"
#include "progression/TutorialUI.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace fp::test {

// Records what the tutorial tells the components that take part in it.
class TutorialListener : public Component, public ITutoriable {
    FP_TYPE(TutorialListener, Component)
public:
    void OnStartTutorial() override { ++started; }
    void OnUpdateTutorialState(const TutorialStateSetting& s) override {
        // Each telling is kept, repeats included, because a step that follows a delay is told
        // twice in a row and the tests compare the whole sequence.
        told.push_back(s.State);
        // Counts the tellings that carry the health flag, not points of health. A step told twice
        // must carry the flag in one telling only, or this reaches 2.
        damage += s.IsHealthDecrease ? 1 : 0;
    }
    void OnFinishTutorial() override { ++finished; }
    static void Describe(TypeBuilder<TutorialListener>&) {}
    int started = 0, finished = 0, damage = 0;
    std::vector<TutorialStates> told;
};
FP_REGISTER(TutorialListener);

namespace {

// The delay belongs to the step being completed: it postpones the showing of the step after it.
// Other fields keep their defaults, so a test that needs the health flag or a pick-up list sets it
// on the returned step.
TutorialStateSetting Step(TutorialStates state, PlayerActionsTypes waits, float delay = 0) {
    TutorialStateSetting s;
    s.State = state;
    s.WaitingAction = waits;
    s.DelayBeforeNextLesson = delay;
    return s;
}

class TutorialFixture : public ::testing::Test {
protected:
    // The save system, the game controller and the listener are all in the scene before Begin
    // creates the tutorial, so the listener is there for the very first start call and telling.
    TutorialFixture() {
        engine.NewEmptyScene("Tutorial");
        engine.Instantiate("SaveSystem");
        engine.InstantiateJson({{"name", "Game Controller"}, {"components", Json::array({{{"type", "GameController"}}})}}, "tutorial test");
        listener = engine.CreateObject("Listener")->AddComponent<TutorialListener>();
        heard.Add(TutorialUI::OnFinishTutorialAction, [this](TutorialStates s) { completed.push_back(s); });
    }
    // The controller starts with the steps; the first one shows 0.2 s later.
    TutorialUI& Begin(std::vector<TutorialStateSetting> steps, const Json& fields = Json::object()) {
        GameObject* object = engine.CreateObject("Tutorial");
        // The object stays inactive while its component is filled in. Activated earlier, the
        // tutorial could start without its fields and steps.
        object->SetActive(false);
        tutorial = object->AddComponent<TutorialUI>();
        ReadContext designer;
        // Lets a field name an asset in plain text, such as "Wood" for _woodItem, and have it
        // looked up in the engine's content.
        designer.resolveAsset = [this](std::string_view type, std::string_view name) { return engine.GetContent().FindAsset(type, name); };
        tutorial->Type().Read(tutorial, fields, designer);
        tutorial->Steps() = std::move(steps);
        object->SetActive(true);
        // 18 frames, enough to pass the 0.2 s wait, so tests begin with the first step already
        // shown.
        Seconds(0.3f);
        return *tutorial;
    }
    // A fraction of a frame is cut off: 1.2 s runs 72 frames, and anything under one sixtieth of a
    // second may run none.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60), 1.0f / 60); }

    // Declaration order matters: the services use the folder, and destruction runs in reverse, so
    // the engine goes first, then the services, then the folder.
    TempFolder folder{"frostpath-tutorial-test"};
    ScopedServices services{folder};
    Engine engine;
    TutorialListener* listener = nullptr;
    TutorialUI* tutorial = nullptr;
    std::vector<TutorialStates> completed;
    // Declared after the vector its handler writes to, so it is destroyed before that vector.
    EventConnections heard;
};

TEST_F(TutorialFixture, OnlyTheAwaitedActionCompletesAStep) {
    const PlayerActionsTypes actions[] = {PlayerActionsTypes::Rotate, PlayerActionsTypes::Move, PlayerActionsTypes::OpenInventory,
                                          PlayerActionsTypes::PlacingAxeToCharZone, PlayerActionsTypes::ChopTree,
                                          PlayerActionsTypes::AddFuel, PlayerActionsTypes::StartSleep, PlayerActionsTypes::Shot};
    std::vector<TutorialStateSetting> steps;
    // The state is only a label here, the index cast to the enum, so that a completed step can be
    // recognised by its number.
    for (size_t i = 0; i < std::size(actions); ++i) steps.push_back(Step(static_cast<TutorialStates>(i), actions[i]));
    // A ninth step keeps the tutorial running after the eighth action, so the last pass still
    // moves from 7 to 8 instead of ending the tutorial.
    steps.push_back(Step(TutorialStates::Info_FinishTutorial, PlayerActionsTypes::OnLessonClick));
    TutorialUI& t = Begin(steps);
    ASSERT_TRUE(t.IsRunning());
    EXPECT_TRUE(GameController::Instance()->IsTutorial);
    for (size_t i = 0; i < std::size(actions); ++i) {
        SCOPED_TRACE(EnumName(actions[i]));
        // For most passes this is the next step's action sent too early, and for the last it wraps
        // round to Rotate, already used. An early action is not remembered: Move sent during step
        // 0 leaves the tutorial on step 1, not 2, once Rotate arrives.
        t.CheckEvent(actions[(i + 1) % std::size(actions)]); // another step's action
        EXPECT_EQ(t.CurrentStep(), static_cast<int>(i));
        t.CheckEvent(actions[i]);
        EXPECT_EQ(t.CurrentStep(), static_cast<int>(i) + 1);
        EXPECT_EQ(completed.back(), static_cast<TutorialStates>(i));
    }
}

TEST_F(TutorialFixture, AStepShownAfterADelayIsToldTwiceButHurtsOnce) {
    std::vector<TutorialStateSetting> steps = {Step(TutorialStates::ControlRotation, PlayerActionsTypes::Rotate, 1.0f),
                                               Step(TutorialStates::ControlMovement, PlayerActionsTypes::Move)};
    // Only the delayed step hurts, so the damage count cannot come from the first one.
    steps[1].IsHealthDecrease = true;
    TutorialUI& t = Begin(steps);
    EXPECT_EQ(listener->started, 1);
    EXPECT_EQ(listener->told, std::vector<TutorialStates>{TutorialStates::ControlRotation});
    t.CheckEvent(PlayerActionsTypes::Rotate);
    EXPECT_EQ(listener->told.size(), 2u); // at once
    // 72 frames outlast the first step's delay of 1 s. The second telling of the movement step
    // comes in this stretch, when the step is shown.
    Seconds(1.2f);
    EXPECT_EQ(listener->told, (std::vector<TutorialStates>{TutorialStates::ControlRotation, TutorialStates::ControlMovement,
                                                           TutorialStates::ControlMovement}));
    EXPECT_EQ(listener->damage, 1);
}

TEST_F(TutorialFixture, ACollectStepNeedsEveryListedPickUpAndAnEmptyListNeverCompletes) {
    Consumable water, beans;
    std::vector<TutorialStateSetting> steps = {Step(TutorialStates::GetFoodAndDrink, PlayerActionsTypes::Collectable),
                                               Step(TutorialStates::GetBowAndArrows, PlayerActionsTypes::Collectable),
                                               Step(TutorialStates::Info_FinishTutorial, PlayerActionsTypes::OnLessonClick)};
    // Water is listed twice and so needs two separate pick-ups. Five waters in one call account
    // for one entry, beans for another, and the step stays at 0 until water is picked up again.
    steps[0].CollectableItems = {&water, &water, &beans};
    steps[1].CollectableItems = {&beans};
    TutorialUI& t = Begin(steps);
    t.OnCollectCheck(&water, 5); // the count picked up does not matter
    t.OnCollectCheck(&beans, 1);
    EXPECT_EQ(t.CurrentStep(), 0);
    t.OnCollectCheck(&water, 1);
    EXPECT_EQ(t.CurrentStep(), 1);

    // The next step's beans were not taken by the earlier pick-up.
    t.OnCollectCheck(&beans, 1);
    EXPECT_EQ(t.CurrentStep(), 2);
    t.OnCollectCheck(&beans, 1); // nothing listed, nothing completes
    EXPECT_EQ(t.CurrentStep(), 2);
}

TEST_F(TutorialFixture, TheLastStepOfTheLastSceneEndsTheBaseTutorial) {
    int finishes = 0;
    heard.Add(TutorialUI::OnFinishTutorial, [&] { ++finishes; });
    // No next location is given, unlike in the tests that pass "SCENE_03_1", so completing this
    // single step ends the base tutorial rather than leading to another scene.
    TutorialUI& t = Begin({Step(TutorialStates::Info_FinishTutorial, PlayerActionsTypes::InfoOK)});
    t.OnInfoPanelOKPressed();
    const TutorialData& record = SaveSystem::Instance()->Tutorial();
    EXPECT_TRUE(record.IsBaseTutorialPassed);
    // One tutorial scene finished on a fresh folder gives 1.
    EXPECT_EQ(record.CurrentTutorialNumber, 1);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(listener->finished, 1);
    EXPECT_FALSE(GameController::Instance()->IsTutorial);
    EXPECT_EQ(Services::Prefs().GetInt(Initializer::AnalyticFTUETutorial, 0), 1);
    EXPECT_FALSE(t.GetGameObject().ActiveSelf());
}

TEST_F(TutorialFixture, ASkippedTutorialIgnoresEverythingAfterwards) {
    TutorialUI& t = Begin({Step(TutorialStates::ControlRotation, PlayerActionsTypes::Rotate),
                           Step(TutorialStates::ControlMovement, PlayerActionsTypes::Move)});
    t.OnSkipTutorial();
    // Rotate is what step 0 waits for, so without the skip this call would complete it. The empty
    // list below also shows that skipping does not report a step as completed.
    t.CheckEvent(PlayerActionsTypes::Rotate);
    EXPECT_EQ(t.CurrentStep(), 0);
    EXPECT_TRUE(completed.empty());
}

TEST_F(TutorialFixture, TheExitLineOfTheSecondSceneHasItsOwnKey) {
    // The next location marks the scene: a tutorial that leads to "SCENE_03_1" is the second one,
    // and its exit line gets "SCENE_02" put into the key.
    TutorialUI& t = Begin({Step(TutorialStates::ExitLocation, PlayerActionsTypes::TriggerCollision)}, {{"_nextLocationName", "SCENE_03_1"}});
    EXPECT_EQ(t.LessonKey(Step(TutorialStates::ExitLocation, PlayerActionsTypes::TriggerCollision)), "Tutorial_ExitLocationSCENE_02_Lesson");
    // The key is worked out from the setting passed in, not from the current step, so a state
    // absent from the running steps can be asked for. Other states keep the plain pattern even in
    // this scene.
    EXPECT_EQ(t.LessonKey(Step(TutorialStates::GetAxe, PlayerActionsTypes::Collectable)), "Tutorial_GetAxe_Lesson");
}

TEST_F(TutorialFixture, TheSecondSceneDropsTheWoodBroughtFromTheFirst) {
    engine.Instantiate("ItemsList");
    auto* player = engine.InstantiateJson({{"name", "Player"},
                                           {"components", Json::array({{{"type", "PlayerManager"}, {"fields", {{"_inventoryTemplate", "Inventory"}}}}})}},
                                          "tutorial test")
                       ->GetComponent<PlayerManager>();
    Item* wood = engine.GetContent().Find<Item>("Wood");
    Item* stone = engine.GetContent().Find<Item>("Stone");
    ASSERT_TRUE(player->Inventory() && wood && stone);
    Seconds(0.5f); // past the starting contents
    player->Inventory()->Add(wood, 7);
    player->Inventory()->Add(stone, 2);
    // The wood is recognised through _woodItem, which Begin resolves to the same "Wood" asset that
    // was added above. All 7 pieces must go while the 2 stones stay, so the inventory is not
    // simply emptied.
    TutorialUI& t = Begin({Step(TutorialStates::Info_LostRoomGreeting, PlayerActionsTypes::Rotate),
                           Step(TutorialStates::GetFoodAndDrink, PlayerActionsTypes::Move)},
                          {{"_nextLocationName", "SCENE_03_1"}, {"_woodItem", "Wood"}});
    t.CheckEvent(PlayerActionsTypes::Rotate);
    EXPECT_EQ(player->Inventory()->GetItemCount(wood), 0);
    EXPECT_EQ(player->Inventory()->GetItemCount(stone), 2);
}

// --- The lesson card ------------------------------------------------------------------------

class LessonCard : public ::testing::Test {
protected:
    LessonCard() {
        engine.NewEmptyScene("Lesson");
        // The header is a child in the same description, because _headerText refers to it by name.
        window = engine.InstantiateJson({{"name", "Lesson"},
                                         {"components", Json::array({{{"type", "LessonWindow"}, {"fields", {{"_headerText", "Header"}}}}})},
                                         {"children", Json::array({{{"name", "Header"}, {"components", Json::array({{{"type", "Text"}}})}}})}},
                                        "lesson test")
                     ->GetComponent<LessonWindow>();
        heard.Add(window->OnOKButtonClick, [this](PlayerActionsTypes a) { confirms.push_back(a); });
        heard.Add(LessonWindow::OnShowLessondWindow, [this] { ++shown; });
    }
    // Rounds to the nearest frame, unlike the other fixture. The hold test advances by one
    // sixtieth of a second, and cutting off could turn a product just below 1 into no frame at
    // all.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60 + 0.5f), 1.0f / 60); }

    TempFolder folder{"frostpath-lesson-test"};
    ScopedServices services{folder};
    Engine engine;
    LessonWindow* window = nullptr;
    std::vector<PlayerActionsTypes> confirms;
    int shown = 0;
    EventConnections heard;
};

TEST_F(LessonCard, TheHoldDecidesWhenTheButtonConfirms) {
    struct Case {
        const char* name;
        float hold;
        float pressAt, releaseAt; // seconds after opening; a release before the press: never released
        float confirmedBy;        // seconds after opening; below zero: not within 6 s
    };
    // Holding counts at four times the speed, so a hold of 4 is done after 1 s, and the limit of
    // 1.05 leaves a few frames to spare. In the second case a hold of 2 has run out unaided before
    // the press at 2.5.
    const Case cases[] = {
        {"held from the start runs four times as fast", 4, 0, -1, 1.05f},
        {"a press after the hold confirms at once", 2, 2.5f, -1, 2.55f},
        {"a short press only speeds the count up", 4, 0, 0.5f, -1},
        {"no hold time is ready at once", 0, 0.1f, -1, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        confirms.clear();
        LessonData data;
        data.HoldingTime = c.hold;
        // One window serves all the cases. Opening an open card is ignored, so each case relies on
        // the one before having closed it.
        window->Init(data);
        ASSERT_TRUE(window->IsOpen());
        float t = 0;
        bool pressed = false, released = false;
        while (t < 6 && confirms.empty()) {
            // The press is sent once, not every frame, so the window itself has to keep track of
            // the button being held.
            if (!pressed && t >= c.pressAt) window->OnOKPressedDown(), pressed = true;
            if (pressed && !released && c.releaseAt >= 0 && t >= c.releaseAt) window->OnOKPressedUp(), released = true;
            Seconds(1.0f / 60);
            t += 1.0f / 60;
        }
        if (c.confirmedBy < 0) {
            // Released early, the count had 0.5 s at four times and 5.5 s at normal speed: ready, not confirmed.
            EXPECT_TRUE(confirms.empty());
            EXPECT_TRUE(window->IsReady());
            // A new press on a ready card confirms within one frame, so both branches reach the
            // checks below with exactly one confirmation.
            window->OnOKPressedDown();
            Seconds(1.0f / 60);
        } else {
            EXPECT_LE(t, c.confirmedBy);
        }
        EXPECT_EQ(confirms, std::vector<PlayerActionsTypes>{PlayerActionsTypes::OnLessonClick});
        EXPECT_FALSE(window->IsOpen());
        // Ends the press still in force, so that the next case does not open with the button
        // already held.
        window->OnOKPressedUp();
        EXPECT_EQ(window->Filler(), 0.0f); // no division by a zero hold
    }
}

TEST_F(LessonCard, OpeningAnOpenCardChangesNothing) {
    LessonData first, second;
    first.Header = "ContextTutorial_Health_Header";
    second.Header = "ContextTutorial_Energy_Header";
    window->Init(first);
    window->Init(second);
    TutorialStateSetting step;
    // The overload that takes a tutorial step must respect an open card just as the one for lesson
    // data does. With three calls in all, the show event still fires once and the first header
    // stays.
    window->Init(step);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(window->Header()->text, "ContextTutorial_Health_Header"); // a missing key shows itself
}

} // namespace
} // namespace fp::test
