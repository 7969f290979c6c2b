// The context button: labels and their lapse, the release actions (containers, fuel), the
// no-fuel thought's rate, the tutorial gate and the aiming lock.
#include "VisionFixture.h"

#include "engine/core/Log.h"
#include "items/InventoryView.h"
#include "items/ItemsContainer.h"
#include "player/ShootHandler.h"
#include "world/Bonfire.h"
#include "world/BonfireHealth.h"
#include "world/BonfireSettings.h"

namespace fp::test {
namespace {

struct InteractionTest : VisionFixture {
    PointerEventData pointer;
    // Press and release follow each other with no frame between them, so no ray or lapse timer can
    // change the label halfway through a tap.
    void Tap() {
        view->OnPress(pointer);
        view->OnRelease(pointer);
    }
    // Thoughts are observed through the log. Each captured line that contains the text after the
    // "Thought: " prefix adds one, so the result counts lines, however often the text occurs in
    // one.
    int ThoughtCount(const LogCapture& log, std::string_view text) const {
        int n = 0;
        for (auto& [level, line] : log.Lines()) n += line.find("Thought: " + std::string(text)) != std::string::npos;
        return n;
    }
};

// Open, Sleep, Workbench and Note lapse back to Empty on the button 0.6 s after the last
// confirmation; the handler keeps its own action. Other actions stay shown.
TEST_F(InteractionTest, LapsingLabelsFallBackToEmptyOnlyOnTheButton) {
    // Built with no rays, so nothing but the explicit calls below confirms a label and the timing
    // is under the test's control.
    Build(Json::array());
    struct Case {
        InteractionTypes type;
        bool lapses;
    };
    for (const Case& c : {Case{InteractionTypes::Open, true}, Case{InteractionTypes::Sleep, true},
                          Case{InteractionTypes::Workbench, true}, Case{InteractionTypes::Note, true},
                          Case{InteractionTypes::Hit, false}, Case{InteractionTypes::Press, false}}) {
        SCOPED_TRACE(EnumToString(c.type));
        handler->SetInteractionType(c.type);
        EXPECT_EQ(view->Label(), Localize(*LocalizationIDFromKey(InteractionLabelKey(c.type))));
        Seconds(0.4f);
        handler->SetInteractionType(c.type); // a ray confirms the target
        // At this point 0.9 s have passed since the first call but only 0.5 s since the
        // confirmation, so the label must still stand: a confirmation restarts the lapse. The next
        // 0.2 s bring it to 0.7 s, past the limit of 0.6 s.
        Seconds(0.5f);
        EXPECT_EQ(view->CurrentInteractionType(), c.type) << "confirmed within the lapse";
        Seconds(0.2f);
        EXPECT_EQ(view->CurrentInteractionType(), c.lapses ? InteractionTypes::Empty : c.type);
        EXPECT_EQ(handler->CurrentInteractionType(), c.type);
        // Clears the handler's action, which does not lapse, so the next row starts from Empty.
        // After the last row this also leaves the button with the label of Empty, checked below.
        handler->SetInteractionType(InteractionTypes::Empty);
    }
    EXPECT_EQ(view->Label(), "Swing");
}

TEST_F(InteractionTest, ReleasingAtAChestOpensItOnlyWhileTheRayHoldsIt) {
    Build(Json::array({Ray(VisionTypes::Container, UpdateRayTypes::Often)}));
    GameObject* chest = Target("Chest", 3);
    chest->AddComponent<Outline>()->Initialize();
    auto* container = chest->AddComponent<ItemsContainer>();
    int opened = 0;
    EventToken token = InteractionHandler::OnOpenContainer.Attach([&] { ++opened; });
    // Gives the ray time to find the chest; the assertion below stops the test if it did not, as
    // the tap would then prove nothing.
    Seconds(0.5f);
    ASSERT_EQ(view->CurrentInteractionType(), InteractionTypes::Open);
    Tap();
    EXPECT_EQ(container->OpenCount(), 1);
    EXPECT_EQ(opened, 1);
    InventoryView* window = inventory->View();
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->Container(), container);
    EXPECT_EQ(view->CurrentInteractionType(), InteractionTypes::Empty);
    EXPECT_FALSE(chest->GetComponent<Outline>()->IsEnabled()) << "opening switches the highlight off";
    window->CloseInventoryButtonPressed();

    // Looked away: the label still says Open for a moment, but the ray has let the chest go.
    Seconds(0.3f);
    chest->SetActive(false);
    // Long enough for the ray to drop the chest that was switched off. Open is then set by hand to
    // recreate a label that outlives its target.
    Seconds(0.15f);
    handler->SetInteractionType(InteractionTypes::Open);
    // Taken before the stale tap, so the final count of one more shows two things: the tap on a
    // vanished chest did not swing, and the later one on Empty did.
    const int swings = hands->SingleHits();
    Tap();
    EXPECT_EQ(container->OpenCount(), 1);
    EXPECT_EQ(handler->CurrentInteractionType(), InteractionTypes::Empty) << "the getter sets Empty when the target is gone";
    // Past the 0.6 s lapse, so the button itself is back to Empty before the next tap.
    Seconds(0.7f);
    Tap();
    EXPECT_EQ(hands->SingleHits(), swings + 1) << "an Empty release swings once";
    InteractionHandler::OnOpenContainer.Detach(token);
}

// Which fuel a release at the bonfire uses: coal when it is worth it, else wood, else branches.
TEST_F(InteractionTest, FeedingTheBonfirePrefersCoalThenWoodThenBranches) {
    // Each row gives the stock, the minutes already burning and the item expected to go. Branches
    // are used without the fuel event being raised, so addFuelRaised is a separate column and not
    // derived from used.
    struct Case {
        const char* name;
        int coal, wood, branches;
        int burnMinutes; // of 240
        Item* used;      // none: the bonfire refused
        bool addFuelRaised;
    };
    // Coal is used when half the missing time is below its 120 minutes. From 100 of 240, 140 are
    // missing and half is 70, so coal goes; from 0, half is exactly 120 and wood goes instead. At
    // 235 only 5 minutes are missing and the fire refuses wood.
    const Case cases[] = {
        {"only branches", 0, 0, 3, 100, &branch, false},
        {"coal not worth it", 2, 2, 0, 0, &wood, true}, // half the missing 240 is not below coal's 120
        {"coal worth it", 2, 2, 0, 100, &coal, true},
        {"nearly full", 0, 2, 0, 235, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row builds a new player, so the old instance is cleared before the scene is
        // replaced. The listeners are released at the end of the row for the same reason: they
        // must not answer the next row's events.
        PlayerManager::ClearInstance();
        engine.NewEmptyScene("Vision");
        Build(Json::array({Ray(VisionTypes::Bonfire, UpdateRayTypes::Often)}));
        if (c.coal) inventory->Add(&coal, c.coal);
        if (c.wood) inventory->Add(&wood, c.wood);
        if (c.branches) inventory->Add(&branch, c.branches);
        GameObject* fire = Target("Bonfire", 3);
        fire->AddComponent<Outline>()->Initialize();
        // A fire of 240 minutes that starts where the case needs it, coal worth 120.
        BonfireSettings settings;
        settings.MaxTime = 240, settings.StartTime = c.burnMinutes, settings.FuelValues = {120, 60, 20};
        fire->AddComponent<Bonfire>()->_settings = &settings;
        fire->AddComponent<BonfireHealth>();
        int fuelEvents = 0;
        EventToken token = InteractionHandler::OnAddFuel.Attach([&] { ++fuelEvents; });
        // Passes the quiet time of thoughts at start-up; otherwise the refusal in the last row
        // would be silent. The log is captured only afterwards, so it holds just what the release
        // causes.
        Seconds(2.2f);
        LogCapture log;
        handler->OnDeinteraction(InteractionTypes::BonfireFuel);
        for (Item* item : {static_cast<Item*>(&coal), static_cast<Item*>(&wood), static_cast<Item*>(&branch)}) {
            // Each stock must be unchanged except for one unit of the fuel used. This catches a
            // release that takes two kinds at once or more than one unit.
            const int before = item == &coal ? c.coal : item == &wood ? c.wood : c.branches;
            EXPECT_EQ(inventory->GetItemCount(item), before - (item == c.used ? 1 : 0));
        }
        EXPECT_EQ(fuelEvents, c.addFuelRaised ? 1 : 0);
        EXPECT_EQ(ThoughtCount(log, Localize(LocalizationIDs::Thought_FullBonfire)), c.used ? 0 : 1);
        InteractionHandler::OnAddFuel.Detach(token);
        inventory->ClearEvents(), handler->ClearEvents(), view->ClearEvents(), vision->ClearEvents();
    }
}

TEST_F(InteractionTest, NoFuelIsSaidAtMostOnceInFiveSecondsAndKeepsTheLabel) {
    Build(Json::array({Ray(VisionTypes::Bonfire, UpdateRayTypes::Often)}));
    inventory->Add(&coal, 3); // coal alone does not count
    GameObject* fire = Target("Bonfire", 3);
    BonfireSettings settings;
    settings.StartTime = 60;
    fire->AddComponent<Bonfire>()->_settings = &settings;
    fire->AddComponent<BonfireHealth>();
    // The ray is off during the quiet time, so the first thought cannot be attempted and lost
    // there. Switching it on starts the five-second interval inside the captured log.
    vision->DisableVision(VisionTypes::Bonfire);
    Seconds(2.1f); // past the start-up quiet time of thoughts
    vision->EnableVision(VisionTypes::Bonfire);
    LogCapture log;
    // At 4.8 s the ray has kept meeting the fire but only one thought is allowed. The further 0.5
    // s pass the five seconds and let exactly one more through.
    Seconds(4.8f);
    const std::string text = Localize(LocalizationIDs::Thought_DontHaveFuel);
    EXPECT_EQ(ThoughtCount(log, text), 1);
    EXPECT_NE(view->CurrentInteractionType(), InteractionTypes::BonfireFuel);
    Seconds(0.5f);
    EXPECT_EQ(ThoughtCount(log, text), 2);
}

TEST_F(InteractionTest, TheTutorialLetsOnlyItsStepsActionActButPressesStillReport) {
    Build(Json::array());
    std::vector<InteractionTypes> pressed;
    EventToken token = InteractionView::OnInteractionButtonPressed.Attach([&](InteractionTypes t) { pressed.push_back(t); });
    handler->OnStartTutorial();
    TutorialStateSetting step;
    step.InteractionType = InteractionTypes::Hit;
    handler->OnUpdateTutorialState(step);
    // The step allows Hit only, so a tap on Empty swings nothing, yet the press is still reported.
    // The same tap acts once the type matches the step, and Empty works again when the tutorial is
    // over.
    Tap(); // shows Empty
    EXPECT_EQ(hands->SingleHits(), 0);
    EXPECT_EQ(pressed.size(), 1u);
    handler->SetInteractionType(InteractionTypes::Hit);
    Tap();
    EXPECT_EQ(hands->ChopHits(), 1);
    handler->OnFinishTutorial();
    handler->SetInteractionType(InteractionTypes::Empty);
    Tap();
    EXPECT_EQ(hands->SingleHits(), 1);
    InteractionView::OnInteractionButtonPressed.Detach(token);
}

TEST_F(InteractionTest, WhileAimingTheButtonRaisesNothing) {
    Build(Json::array());
    auto* shoot = player->AddComponent<ShootHandler>();
    // The shoot handler was added after the view had been built, so the view's start is run again.
    view->Start(); // finds the shoot handler
    int events = 0;
    EventToken a = InteractionView::OnInteractionButtonPressed.Attach([&](InteractionTypes) { ++events; });
    EventToken b = InteractionView::OnInteractionButtonReleased.Attach([&](InteractionTypes) { ++events; });
    shoot->SetAiming(true);
    Tap();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(hands->SingleHits(), 0);
    shoot->SetAiming(false);
    Tap();
    // The two events are one press and one release from the second tap. The first tap, made while
    // aiming, left nothing behind to be raised later.
    EXPECT_EQ(events, 2);
    InteractionView::OnInteractionButtonPressed.Detach(a);
    InteractionView::OnInteractionButtonReleased.Detach(b);
}

} // namespace
} // namespace fp::test

namespace fp::test {
namespace {

// With 15 or fewer minutes to recover the player does not want to sleep, except in the tutorial.
TEST_F(InteractionTest, SleepWithLittleToRecoverIsRefusedOutsideTheTutorialOnly) {
    Build(Json::array({Ray(VisionTypes::Shelter, UpdateRayTypes::Often)}));
    auto* game = engine.CreateObject("Game")->AddComponent<GameController>();
    Target("Shelter", 3)->AddComponent<Outline>()->Initialize();
    int sleeps = 0;
    EventToken token = InteractionHandler::OnEnterSleep.Attach([&](PlayerActionsTypes) { ++sleeps; });
    Seconds(2.2f);
    // sleeps is not reset between rounds. The ordinary game runs first and must leave it at 0, so
    // the 1 after the second round can only come from the tutorial.
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "game");
        game->IsTutorial = tutorial;
        LogCapture log;
        handler->OnDeinteraction(InteractionTypes::Sleep);
        EXPECT_EQ(ThoughtCount(log, Localize(LocalizationIDs::Thought_DontWantToSleep)), tutorial ? 0 : 1);
        EXPECT_EQ(sleeps, tutorial ? 1 : 0);
    }
    InteractionHandler::OnEnterSleep.Detach(token);
}

} // namespace
} // namespace fp::test
