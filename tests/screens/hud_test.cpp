// The in-game HUD on the real player: the buttons as windows, skips, questions and the pause come
// and go, the over-weight icon, the return to the application, and the health and need bars with
// their colours, arrows, counters and refill offers.
#include "screens/MessagesFixture.h"

#include "economy/AdsSystem.h"
#include "economy/ShopUI.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameController.h"
#include "foundation/InternetConnectionSystem.h"
#include "foundation/SaveSystem.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "player/HealthController.h"
#include "player/Need.h"
#include "player/NeedController.h"
#include "player/PlayerTemperature.h"
#include "screens/BlackoutUI.h"
#include "screens/DamageMaskUI.h"
#include "screens/FrozenMaskUI.h"
#include "screens/GameUI.h"
#include "screens/HealthView.h"
#include "screens/NeedView.h"
#include "screens/NeedsView.h"
#include "screens/PauseUI.h"
#include "screens/WeightView.h"
#include "player/WeightHandler.h"

#include <locale>
#include <stdexcept>

namespace fp {
namespace {

using test::MessagesFixture;

// With four colours each covers a quarter of the bar: 0.74 lies in the third quarter and gives
// index 2, while 0.75 starts the fourth and gives 3. A full bar would land on index 4, one past
// the end, so it is held at 3.
TEST(NeedBar, TheFillerColourFollowsTheLevelAndAFullBarTakesTheLast) {
    struct Case {
        float ratio;
        int index;
    };
    for (const Case c : {Case{0.0f, 0}, Case{0.24f, 0}, Case{0.25f, 1}, Case{0.74f, 2}, Case{0.75f, 3}, Case{0.99f, 3}, Case{1.0f, 3}})
        EXPECT_EQ(NeedView::FillerColorIndex(c.ratio, 4), c.index) << c.ratio;
    // With a single colour the same limit applies: a full bar would give 1 and is held at 0.
    EXPECT_EQ(NeedView::FillerColorIndex(1.0f, 1), 0);
    EXPECT_EQ(NeedView::FillerColorIndex(0.5f, 0), -1); // no colours: the filler keeps its own
}

// The blend has two halves that meet at 0.5. A quarter is midway from red to yellow, so green is
// 0.5; three quarters is midway from yellow to green, so red is 0.5. Only the channel that changes
// in each half is checked.
TEST(HealthBar, TheColourBlendsLowToMediumToFull) {
    const Color low{1, 0, 0, 1}, medium{1, 1, 0, 1}, full{0, 1, 0, 1};
    EXPECT_EQ(HealthView::BarColor(0.0f, low, medium, full), low);
    EXPECT_EQ(HealthView::BarColor(0.5f, low, medium, full), medium);
    EXPECT_EQ(HealthView::BarColor(1.0f, low, medium, full), full);
    const Color quarter = HealthView::BarColor(0.25f, low, medium, full);
    EXPECT_FLOAT_EQ(quarter.g, 0.5f);
    const Color threeQuarters = HealthView::BarColor(0.75f, low, medium, full);
    EXPECT_FLOAT_EQ(threeQuarters.r, 0.5f);
}

// Both rules accept a value equal to the threshold and differ only at the exact end of the
// cooldown. At 0.3 and 120 s health already offers and needs do not; at 120.5 s both do. A value
// of 0.31 is refused however long the wait, and 119 s is refused however low the value.
TEST(RefillOffers, HealthOffersAtItsThresholdAndCooldownWhileNeedsWaitPastTheCooldown) {
    struct Case {
        float value;
        double sinceRefill;
        bool health, needs;
    };
    // Threshold 0.3, cooldown 120 s for both.
    for (const Case c : {Case{0.3f, 120, true, false}, Case{0.3f, 120.5, true, true}, Case{0.31f, 500, false, false},
                         Case{0.1f, 119, false, false}, Case{0.0f, 1e9, true, true}}) {
        EXPECT_EQ(HealthView::OffersRefill(c.value, 0.3f, c.sinceRefill, 120), c.health) << c.value << " " << c.sinceRefill;
        EXPECT_EQ(NeedsView::OffersRefill(c.value, 0.3f, c.sinceRefill, 120), c.needs) << c.value << " " << c.sinceRefill;
    }
    // Text that is not a number, the empty text included, becomes a delay of zero instead of an
    // error.
    EXPECT_FLOAT_EQ(NeedsView::ParseDelay("120"), 120.0f);
    EXPECT_FLOAT_EQ(NeedsView::ParseDelay("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(NeedsView::ParseDelay("soon"), 0.0f);
    EXPECT_FLOAT_EQ(NeedsView::ParseDelay(""), 0.0f);
}

// The limit is 40 kg, so nine tenths is 36 kg: that still counts as normal, and 36.5 kg is the
// first overloaded case. The value 41.25 lies exactly between two printable tenths and is expected
// to read 41.2.
TEST(WeightBar, TheTextShowsKilogramsWithADotAndNineTenthsStillCountsAsNormal) {
    Engine engine;
    engine.NewEmptyScene("Bar");
    auto* bar = engine.CreateObject("Weight")->AddComponent<WeightView>();
    int overhead = 0, normal = 0;
    auto a = WeightView::OnOverheadWeight.Attach([&] { ++overhead; });
    auto b = WeightView::OnNormalWeight.Attach([&] { ++normal; });
    // The global locale belongs to the whole process, so the old one is kept for the end. The
    // classic one is set first as the fallback.
    const std::locale before = std::locale::global(std::locale::classic());
    // Constructing a named locale throws when the machine lacks it. The test then goes on under
    // the classic locale and still checks the texts and the events, only without the decimal
    // comma.
    try {
        std::locale::global(std::locale("de_DE.UTF-8")); // a decimal comma where the machine has one
    } catch (const std::runtime_error&) {
    }
    struct Case {
        float weight;
        const char* text;
        bool overloaded;
    };
    {
        // The handler takes the bar it writes to and the limit in kilograms. It lives in its own
        // block, so it is gone before the locale is restored and the bar's events are cleared.
        WeightHandler weight(bar, 40);
        for (const Case c : {Case{0, "0.0/40.0 kg", false}, Case{36, "36.0/40.0 kg", false}, Case{36.5f, "36.5/40.0 kg", true},
                             Case{41.25f, "41.2/40.0 kg", true}}) {
            // The counts are compared before and after each update, because one event is due every
            // time and not only when the state flips: 0 and 36 both raise the normal one.
            const int overheadBefore = overhead, normalBefore = normal;
            weight.UpdateWeight(c.weight);
            EXPECT_EQ(bar->Label(), c.text);
            EXPECT_EQ(overhead - overheadBefore, c.overloaded ? 1 : 0) << c.weight;
            EXPECT_EQ(normal - normalBefore, c.overloaded ? 0 : 1) << c.weight;
        }
    }
    // The checks above are EXPECTs, which do not leave the test when they fail, so the locale is
    // restored for the tests that follow even then.
    std::locale::global(before);
    bar->ClearEvents();
    // The two events are static and their handlers refer to local counters, so they are detached
    // before those counters go out of scope.
    WeightView::OnOverheadWeight.Detach(a);
    WeightView::OnNormalWeight.Detach(b);
}

// Adds the HUD to the messages fixture, with short ways to reach its widgets by their path below
// the Game UI object.
struct HudFixture : MessagesFixture {
    GameUI* hud = nullptr;
    // The base fixture is built first, so its hub can be read here. The HUD stays null when there
    // is no hub, which is why the tests that use it assert it before anything else.
    HudFixture() { hud = hub ? hub->GameUI() : nullptr; }
    GameObject* Widget(const std::string& name) { return engine.FindByPath("UI/Game UI/" + name, true); }
    // This reads the widget's own switch, not its parents' and not the canvas, so a button can
    // count as shown while the whole HUD is not drawn. A missing widget counts as not shown.
    bool Shown(const std::string& name) {
        GameObject* g = Widget(name);
        return g && g->ActiveSelf();
    }
    // The widget must exist. The bar itself may come back null, so callers assert it.
    NeedView* Bar(const std::string& need) { return Widget("Status/Needs/" + need)->GetComponent<NeedView>(); }
};

// Two separate means of hiding are followed here: the canvas, which takes the whole HUD away, and
// the switch of each button. A false "or" demands that every named button is hidden, a true "and"
// that every one is shown.
TEST_F(HudFixture, ButtonsFollowTheInventoryQuestionsPauseAndSkips) {
    ASSERT_TRUE(hud);
    Canvas* canvas = hud->GetComponent<Canvas>();
    ASSERT_TRUE(canvas && Shown("Inventory Button") && Shown("Shop Button") && Shown("Pause Button"));

    InventoryView::OnOpenInventory.Raise();
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_FALSE(Shown("Inventory Button") || Shown("Shop Button"));
    // A skip that ends while the inventory is open leaves the HUD hidden until the window closes.
    TimeSystem::OnStartSkipping.Raise();
    TimeSystem::OnFinishSkipping.Raise();
    EXPECT_FALSE(canvas->Enabled());
    InventoryView::OnCloseInventory.Raise();
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_TRUE(Shown("Inventory Button") && Shown("Shop Button"));
    // The same pair of skip events with the inventory closed: now the end of the skip does bring
    // the canvas back, so it was the open inventory that held it off before.
    TimeSystem::OnStartSkipping.Raise();
    EXPECT_FALSE(canvas->Enabled());
    TimeSystem::OnFinishSkipping.Raise();
    EXPECT_TRUE(canvas->Enabled());

    // A question hides every button; after it the cook button waits for the look-ray.
    hud->ShowCookButton(true);
    // The question is announced through the player's hub and not to the HUD directly, so this also
    // covers the hub passing it on.
    hub->OnOpenConfirmationWindow();
    EXPECT_FALSE(Shown("Inventory Button") || Shown("Shop Button") || Shown("Pause Button") || Shown("Cook Button"));
    hub->OnCloseConfirmationWindow();
    EXPECT_TRUE(Shown("Inventory Button") && Shown("Shop Button") && Shown("Pause Button"));
    EXPECT_FALSE(Shown("Cook Button"));

    // The game's pause takes the buttons and the context button; resuming gives them back.
    hud->Pause();
    EXPECT_FALSE(Shown("Pause Button") || Shown("Context Button"));
    hud->Resume();
    EXPECT_TRUE(Shown("Pause Button") && Shown("Context Button") && Shown("Inventory Button"));
    // During the tutorial resuming leaves them to the tutorial's steps.
    hud->OnStartTutorial();
    hud->Pause();
    hud->Resume();
    EXPECT_FALSE(Shown("Pause Button") || Shown("Shop Button"));
    // The step names only two buttons, one on and one off. The shop and pause buttons stay hidden,
    // as the start of the tutorial left them.
    TutorialStateSetting step;
    step.isInventoryButtonEnabled = true;
    step.isInteractionButtonEnabled = false;
    hud->OnUpdateTutorialState(step);
    EXPECT_TRUE(Shown("Inventory Button"));
    EXPECT_FALSE(Shown("Context Button") || Shown("Shop Button") || Shown("Pause Button"));
    hud->OnFinishTutorial();
    // The end of the tutorial overrides the last step: even the context button, which that step
    // had switched off, returns.
    EXPECT_TRUE(Shown("Pause Button") && Shown("Shop Button") && Shown("Context Button"));
}

// Later tutorial scenes have been played already; skipping from them would throw that away.
TEST_F(HudFixture, TheSkipButtonShowsOnlyInTheFirstTutorialSceneAndGoesWithTheTutorial) {
    ASSERT_TRUE(hud);
    // The scene number is kept in the save system, so one must exist before the first case writes
    // to it.
    engine.Instantiate("SaveSystem");
    ASSERT_NE(SaveSystem::Instance(), nullptr);
    EXPECT_FALSE(hud->IsSkipTutorialButtonShown()) << "outside the tutorial";
    struct Case {
        int tutorialNumber;
        bool shown;
    };
    // The boundary lies between 0 and 1: with -1 or 0 the button shows, with 1 or 2 it does not.
    // The number is written before the tutorial starts, so both calls that follow see it.
    for (const Case c : {Case{-1, true}, Case{0, true}, Case{1, false}, Case{2, false}}) {
        SaveSystem::Instance()->Tutorial().CurrentTutorialNumber = c.tutorialNumber;
        hud->OnStartTutorial();
        hud->OnUpdateTutorialState(TutorialStateSetting{});
        EXPECT_EQ(hud->IsSkipTutorialButtonShown(), c.shown) << c.tutorialNumber;
        // Finishing in every round also puts the HUD back outside the tutorial, so no case
        // inherits the button from the one before.
        hud->OnFinishTutorial();
        EXPECT_FALSE(hud->IsSkipTutorialButtonShown()) << c.tutorialNumber;
    }
    const Text* label = Widget("Skip Tutorial Button/Label")->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    // The key is compared instead of the text, so the check does not depend on the language.
    EXPECT_EQ(label->key, "Tutorial_SkipTutorial");
}

TEST_F(HudFixture, ThePauseButtonOpensThePauseWindowAndHidesTheHudUntilItCloses) {
    ASSERT_TRUE(hud && hub->PauseUI());
    Canvas* canvas = hud->GetComponent<Canvas>();
    hud->OnPauseButtonPressed();
    EXPECT_TRUE(hub->PauseUI()->IsActive());
    EXPECT_FALSE(canvas->Enabled());
    hub->PauseUI()->ContinueButtonClick();
    // The window needs time to close, so its state and the canvas are read only half a second
    // after the continue button.
    Seconds(0.5f);
    EXPECT_FALSE(hub->PauseUI()->IsActive());
    EXPECT_TRUE(canvas->Enabled());
}

TEST_F(HudFixture, TheOverWeightIconShowsFromNineTenthsAndWarnsInTwoColours) {
    Image* icon = Widget("Over Weight Icon")->GetComponent<Image>();
    const Color before = icon->color;
    InventoryManager::OnChangeWeight.Raise(0.5f);
    EXPECT_FALSE(icon->Enabled());
    InventoryManager::OnChangeWeight.Raise(0.9f); // shown, the colour left as it was
    EXPECT_TRUE(icon->Enabled());
    EXPECT_EQ(icon->color, before);
    InventoryManager::OnChangeWeight.Raise(0.95f);
    const Color near = icon->color;
    EXPECT_NE(near, before);
    InventoryManager::OnChangeWeight.Raise(1.2f);
    EXPECT_TRUE(icon->Enabled());
    EXPECT_NE(icon->color, near);
    InventoryManager::OnChangeWeight.Raise(0.9f);
    EXPECT_NE(icon->color, near); // still the over-weight colour
    // Just under nine tenths the icon goes, so the same limit serves for showing and hiding.
    InventoryManager::OnChangeWeight.Raise(0.89f);
    EXPECT_FALSE(icon->Enabled());
}

// Three conditions must hold together: the game is coming back, the base tutorial is passed and
// the shop is closed. Each refused event breaks one of them, and the accepted one comes last,
// because once the window is open the checks that it stayed shut would mean nothing.
TEST_F(HudFixture, ComingBackToTheGameOpensThePauseWindowOnlyOutsideTheTutorialAndTheShop) {
    ASSERT_TRUE(hud && hub->PauseUI());
    GameObject* controller = engine.CreateObject("Game Controller");
    GameController* game = controller->AddComponent<GameController>();
    SaveSystem* save = engine.Instantiate("SaveSystem")->GetComponent<SaveSystem>();
    ASSERT_TRUE(game && save);
    PauseUI& pause = *hub->PauseUI();

    GameController::OnGameMinimized.Raise(false); // the base tutorial is not passed yet
    EXPECT_FALSE(pause.IsActive());
    save->Tutorial().IsBaseTutorialPassed = true;
    // The shop flag is set directly on the controller, so no shop has to be opened for this.
    game->_isOpenShop = true;
    GameController::OnGameMinimized.Raise(false);
    EXPECT_FALSE(pause.IsActive());
    game->_isOpenShop = false;
    GameController::OnGameMinimized.Raise(true); // leaving does nothing here
    EXPECT_FALSE(pause.IsActive());
    GameController::OnGameMinimized.Raise(false);
    EXPECT_TRUE(pause.IsActive());
    // Opened this way, the pause window hides the HUD just as it does after the pause button.
    EXPECT_FALSE(hud->GetComponent<Canvas>()->Enabled());
}

// The bar measures against the level it last drew, so small changes add up. From 1.0, two drops of
// 0.004 reach 0.992 and draw nothing; the third reaches 0.988, past the step, and causes one
// redraw, one report and the down arrow.
TEST_F(HudFixture, ANeedBarRedrawsOncePastTheStepWithAnArrowButNoneDuringASkip) {
    NeedView* hunger = Bar("Hunger");
    ASSERT_TRUE(hunger && hunger->GetNeed());
    Need& need = *hunger->GetNeed();
    Image* filler = Widget("Status/Needs/Hunger/Bar/Filler")->GetComponent<Image>();
    std::vector<std::pair<NeedType, float>> changes;
    auto token = NeedView::OnChangeNeed.Attach([&](NeedType t, float r) { changes.emplace_back(t, r); });
    need.Set(1.0f);
    // Called by hand so that the full level is what the bar last drew. Neither this nor the Set
    // before it may raise the change event, as the empty list below shows.
    hunger->ValueChanged(0);
    const float fill = filler->FillAmount();

    need.Change(-0.004f);
    need.Change(-0.004f);
    EXPECT_FLOAT_EQ(filler->FillAmount(), fill);
    EXPECT_TRUE(changes.empty());
    need.Change(-0.004f);
    EXPECT_NEAR(filler->FillAmount(), 0.988f, 1e-4f);
    EXPECT_TRUE(hunger->IsArrowDownShown());
    EXPECT_FALSE(hunger->IsArrowUpShown());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, NeedType::Hunger);

    // From 0.988 only 0.012 is left to the top, so that is the real rise. It is still past the
    // step, and the arrow turns over.
    need.Change(0.5f); // clamped at the top: a rise
    EXPECT_TRUE(hunger->IsArrowUpShown());
    EXPECT_FALSE(hunger->IsArrowDownShown());

    clock->SkipTime(60);
    ASSERT_TRUE(clock->IsSkipMode());
    need.Set(0.4f);
    // During a skip the fill follows the need at once, although neither arrow is shown for this
    // large drop.
    EXPECT_FLOAT_EQ(filler->FillAmount(), 0.4f);
    EXPECT_FALSE(hunger->IsArrowUpShown() || hunger->IsArrowDownShown());
    // The two reports are the drop and the rise from before the skip; the redraw during the skip
    // adds none.
    EXPECT_EQ(changes.size(), 2u);
    NeedView::OnChangeNeed.Detach(token);
}

// The taps come at 0 s and 1.5 s. At 2.5 s the first tap's two seconds are over but only one has
// passed since the second, so the counter stays; at 3.7 s, 2.2 s after the second, it is empty.
TEST_F(HudFixture, TappingANeedShowsItsPercentForTwoSecondsAfterTheLastTap) {
    NeedView* thirst = Bar("Thirst");
    NeedsView* panel = Widget("Status/Needs")->GetComponent<NeedsView>();
    ASSERT_TRUE(thirst && panel && thirst->GetNeed());
    thirst->GetNeed()->Set(0.456f);
    std::string described;
    auto token = NeedsView::OnDescriptionClick.Attach([&](Vector3, std::string text) { described = std::move(text); });
    panel->OnNeedClick(panel->IndexOf(*thirst));
    // The percent is cut down and not rounded: 0.456 reads 45, where rounding would give 46.
    EXPECT_EQ(thirst->CounterText(), "45%");
    // The same tap also asks for the tooltip. Only the presence of a text is checked, not its
    // wording.
    EXPECT_FALSE(described.empty());
    Seconds(1.5f);
    panel->OnNeedClick(panel->IndexOf(*thirst));
    Seconds(1.0f); // 2.5 s after the first tap
    EXPECT_EQ(thirst->CounterText(), "45%");
    Seconds(1.2f);
    EXPECT_EQ(thirst->CounterText(), "");
    NeedsView::OnDescriptionClick.Detach(token);
}

TEST_F(HudFixture, TheHealthBarFillsWithHealthAndOffersARefillWhileLow) {
    GameObject* bar = Widget("Status/Health");
    HealthView* view = bar->GetComponent<HealthView>();
    ASSERT_TRUE(view);
    HealthController::OnChange.Raise(0.42f);
    EXPECT_FLOAT_EQ(view->Fill(), 0.42f);
    // Without the advertising and the connectivity systems no offer is made.
    HealthController::OnChange.Raise(0.1f);
    // The value is low enough for an offer, so only the absence of the two systems can hold it
    // back.
    EXPECT_FALSE(view->IsRefillOfferShowed());

    AdsSystem* ads = engine.Instantiate("AdsSystem")->GetComponent<AdsSystem>();
    InternetConnectionSystem* net = engine.Instantiate("InternetConnectionSystem")->GetComponent<InternetConnectionSystem>();
    ASSERT_TRUE(ads && net);
    // The settings start from their defaults with the tutorial ban lifted, and the connection flag
    // is set by hand so that no real probe is needed.
    ads->Data = AdsData{};
    ads->Data->IsAdsDisabledOnTutorial = false;
    net->_internetEnabled = true;
    // The same low value is raised again because the offer is decided when a health change
    // arrives, not when the systems appear.
    HealthController::OnChange.Raise(0.1f);
    EXPECT_TRUE(view->IsRefillOfferShowed());
    HealthController::OnChange.Raise(0.9f);
    EXPECT_FALSE(view->IsRefillOfferShowed());
    // Health exactly at the threshold is enough, in line with the rule checked in the RefillOffers
    // test.
    HealthController::OnChange.Raise(ads->Settings().HealthRefillMinValue);
    EXPECT_TRUE(view->IsRefillOfferShowed());

    int refills = 0;
    auto token = HealthView::OnRVRefillHealth.Attach([&] { ++refills; });
    // Taking the offer raises the refill event once and starts the cooldown, so the value of 0.1
    // that brought an offer earlier brings none now.
    view->OnRefillRV();
    EXPECT_EQ(refills, 1);
    HealthController::OnChange.Raise(0.1f); // the cooldown has just begun
    EXPECT_FALSE(view->IsRefillOfferShowed());
    HealthView::OnRVRefillHealth.Detach(token);
}

// Two sources can show the frost: the zone, which acts at once, and the temperature need, which is
// read when a minute passes. The need starts at 0.5, too warm to cause frost by itself, so the
// first frost can come only from the zone.
TEST_F(HudFixture, FrostShowsInAFreezeZoneAtOnceAndOtherwiseFollowsTheTemperatureEachMinute) {
    FrozenMaskUI* frost = Widget("Frost Mask")->GetComponent<FrozenMaskUI>();
    TemperatureController* temperature = engine.FindFirst<TemperatureController>(true);
    ASSERT_TRUE(frost && temperature && temperature->GetNeed());
    Need& need = *temperature->GetNeed();
    Image* tint = Widget("Frost Mask")->GetComponent<Image>();

    need.Set(0.5f);
    PlayerTemperature::OnEnterFreezeZone.Raise();
    EXPECT_TRUE(frost->IsMaskShowed());
    // The mask is marked as shown at once but its tint takes time to build up, so the alpha is
    // read after 1.1 s; the fade out below gets the same time.
    Seconds(1.1f);
    EXPECT_GT(tint->color.a, 0.3f);
    need.Set(0.9f);
    TimeSystem::NewMinute.Raise(1); // inside the zone a warm minute keeps the frost
    EXPECT_TRUE(frost->IsMaskShowed());
    PlayerTemperature::OnExitFreezeZone.Raise();
    EXPECT_TRUE(frost->IsMaskShowed()) << "leaving the zone waits for the next minute";
    TimeSystem::NewMinute.Raise(2);
    EXPECT_FALSE(frost->IsMaskShowed());
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(tint->color.a, 0.0f);

    // Outside the zone the limit lies between these two values: 0.32 brings the frost and 0.33
    // takes it away at the next minute.
    need.Set(0.32f);
    TimeSystem::NewMinute.Raise(3);
    EXPECT_TRUE(frost->IsMaskShowed());
    need.Set(0.33f);
    TimeSystem::NewMinute.Raise(4);
    EXPECT_FALSE(frost->IsMaskShowed());
}

// The second blow lands at 1.0 s, while the flash is still up, and does not restart it. Had it
// done so, only 0.6 s would have passed at the check and the mask would still show.
TEST_F(HudFixture, ADamageFlashFadesOutAFixedTimeAfterTheFirstBlow) {
    DamageMaskUI* flash = Widget("Damage Mask")->GetComponent<DamageMaskUI>();
    ASSERT_TRUE(flash);
    HealthController::OnGettingOutsideDamage.Raise();
    EXPECT_TRUE(flash->IsMaskShowed());
    Seconds(1.0f);
    HealthController::OnGettingOutsideDamage.Raise();
    Seconds(0.6f); // 1.6 s after the first blow
    EXPECT_FALSE(flash->IsMaskShowed());
}

TEST_F(HudFixture, TheBlackCurtainLiftsWhenTheSceneStarts) {
    BlackoutUI* blackout = BlackoutUI::Instance();
    ASSERT_TRUE(blackout);
    Image* curtain = Widget("Blackout")->GetComponent<Image>();
    // The curtain is still up right after the start event and lifts over the animation time. The
    // waits add a tenth of a second so the last frame of the fade is surely past.
    GameController::OnStart.Raise();
    EXPECT_TRUE(curtain->Enabled());
    Seconds(BlackoutUI::AnimationTime + 0.1f);
    EXPECT_FALSE(curtain->Enabled());
    // The canvas is switched off along with the image, so showing the blackout again must switch
    // it back on, which the last check confirms.
    EXPECT_FALSE(Widget("Blackout")->GetComponent<Canvas>()->Enabled());
    blackout->ShowBlackout();
    Seconds(BlackoutUI::AnimationTime + 0.1f);
    EXPECT_FLOAT_EQ(curtain->color.a, 1.0f);
    EXPECT_TRUE(Widget("Blackout")->GetComponent<Canvas>()->Enabled());
}

} // namespace
} // namespace fp
