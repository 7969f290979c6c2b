/*
 * Advert rules are tested against a local advertising network on the fixture's stepped clock, so
 * delays of many seconds pass without waiting. Gateway builds a fresh AdsSystem, after which a
 * test moves time on with Frame, Seconds or Until, asks for an advert and checks the gateway's
 * state and its static events. The clock, the remote values and the static events are shared by
 * the gateways of one test, so loops that build several call ClearEvents on the old one first.
 * Covered are the readiness rules, the remote settings, rewards whose asker has gone, failed shows
 * and the countdown before unasked interstitials.
 */
#include "economy/AdsSystem.h"
#include "economy/SpecialOffers.h"
#include "economy/WarningToAd.h"

#include "engine/core/Log.h"
#include "engine/services/LocalServices.h"
#include "engine/ui/Graphic.h"
#include "foundation/FoundationFixture.h"
#include "foundation/GameController.h"
#include "foundation/InternetConnectionSystem.h"
#include "progression/LessonWindow.h"
#include "progression/LevelUpWindow.h"
#include "player/SleepHandler.h"
#include "screens/HealthView.h"
#include "screens/NeedsView.h"
#include "screens/ShootPanelUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace fp::test {
namespace {

class AdsTest : public FoundationFixture {
protected:
    AdsTest() {
        // These delays, in seconds, are what the waiting times in the tests are worked out from;
        // changing one means checking those waits too.
        settings.StartDelayBeforeShowingInter = 10;
        settings.MinDelayBetweenShowAdsInter = 20;
        settings.InterPauseAfterAnyRewarded = 8;
        auto local = std::make_unique<LocalAdvertising>(folder);
        // The raw pointer is taken before ownership moves to OutsideServices, so a test can still
        // set the outcome of a show. It doesn't own the network and is good only while the service
        // keeps it.
        network = local.get();
        OutsideServices::SetAdvertising(std::move(local));
    }

    // A gateway past the tutorial, with its network started and both kinds of advert loaded.
    AdsSystem& Gateway(float k = 1) {
        // The previous instance has to be let go first, as some tests build several gateways in
        // turn; the running number gives each object its own name.
        AdsSystem::ClearInstance();
        AdsSystem& ads = Spawn<AdsSystem>(Json::object(), "Ads " + std::to_string(++made));
        // The gateway points at the fixture's settings rather than a copy, so a test can change a
        // delay while the gateway runs.
        ads._settings = &settings;
        *ads.Data = AdsData{};
        // The saved data was just reset to its defaults, so these two must be set after that, and
        // before the network starts.
        ads.Data->IsAdsDisabledOnTutorial = false;
        ads.Data->AdsTimerKoefficient = k;
        ads.InitializeSDK();
        ads.SetEvents();
        return ads;
    }
    // Real seconds since the engine started, stepped until `t`.
    void Until(double t) {
        while (engine.GetClock().realtime < t - 1e-6) Frame(0.1f);
    }

    // A new object whose component asks for an advert the way its button does.
    template <class T>
    std::function<Component*()> AskWith(const char* name, void (T::*ask)()) {
        // Nothing is spawned until the returned function is called, so each asker appears just
        // before its advert. The name is captured as a bare pointer and must outlive the function,
        // as a string literal does.
        return [this, name, ask] {
            T& asker = Spawn<T>(Json::object(), name);
            (asker.*ask)();
            return static_cast<Component*>(&asker);
        };
    }

    AdsSettings settings;
    LocalAdvertising* network = nullptr;
    int made = 0;
};

TEST_F(AdsTest, TheFirstInterstitialWaitsTheStartDelayStretchedByThePurchaseFactor) {
    for (float k : {1.0f, 1.25f, 1.5f}) {
        SCOPED_TRACE(k);
        AdsSystem& ads = Gateway(k);
        // The factor multiplies the 10 s start delay, giving 10, 12.5 and 15 s. The delay counts
        // from the engine's start and not from the gateway's, so the rising factors can share one
        // clock: each new gateway is still closed when it is built.
        const double opensAt = 10.0 * k;
        if (engine.GetClock().realtime < opensAt - 0.3) {
            Until(opensAt - 0.3);
            EXPECT_FALSE(ads.IsReadyToShowInterstitial());
        }
        Until(opensAt + 0.2);
        EXPECT_TRUE(ads.IsReadyToShowInterstitial());
        ads.ClearEvents();
    }
}

TEST_F(AdsTest, EveryReadinessRuleHoldsInterstitialsBack) {
    // Each block switches on one obstacle in a gateway that was ready a moment before, so a
    // refusal can be put down to that obstacle alone.
    struct Case {
        const char* what;
        std::function<void(AdsSystem&)> block;
    };
    // The general switch stays on for the whole test; the remote case then turns adverts off
    // through ABAdsOn, which shows that this key outranks AdsOn.
    remote["AdsOn"] = "1";
    const Case cases[] = {
        {"advertising removed in a Release build", [](AdsSystem& a) { a.RemoveAds(); }},
        {"the tutorial still runs", [](AdsSystem& a) { a.Data->IsAdsDisabledOnTutorial = true; }},
        {"the gap since the last one (restarted by the tutorial's end)", [](AdsSystem& a) { a.EnableAds(); }},
        {"a special offer is on screen", [](AdsSystem&) { SpecialOffers::OnStartShowOffer.Raise(SpecialOfferType::Food); }},
        {"the application is in the background", [](AdsSystem&) { GameController::OnGameMinimized.Raise(true); }},
        {"the remote switch is off", [this](AdsSystem& a) {
             remote["ABAdsOn"] = "0";
             a.UpdateFrequencyConfig();
         }},
        {"a lesson is open", [](AdsSystem&) { LessonWindow::OnShowLessondWindow.Raise(); }},
        {"the level-up window is open", [](AdsSystem&) { LevelUpWindow::OnShowLevelWindow.Raise(); }},
    };
    // Past the 10 s start delay, so a new gateway is ready at once and no case has to wait.
    Until(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The remote values outlive a case, so the "0" set by the switch case would otherwise hold
        // back the gateways after it.
        remote.erase("ABAdsOn");
        AdsSystem& ads = Gateway();
        ASSERT_TRUE(ads.IsReadyToShowInterstitial());
        c.block(ads);
        EXPECT_FALSE(ads.IsReadyToShowInterstitial());
        ads.ClearEvents();
    }
}

TEST_F(AdsTest, RemoteGapAndSwitchAreReadInOrderAndABadValueKeepsThePreviousGap) {
    struct Case {
        std::map<std::string, std::string, std::less<>> values;
        float gap;
        bool on;
    };
    // The AB key wins over the plain one, and a decimal comma is accepted, so "60,5" gives 60.5.
    // When neither value is a number the local gap of 20 stays, and "0.0" counts as off just like
    // "0".
    const Case cases[] = {
        {{}, 20, true},
        {{{"AdsKoef", "45"}}, 45, true},
        {{{"AdsKoef", "45"}, {"ABAdsKoef", "60,5"}}, 60.5f, true},
        {{{"AdsKoef", "soon"}, {"ABAdsKoef", "x"}}, 20, true},
        {{{"AdsOn", "0"}}, 20, false},
        {{{"ABAdsOn", "0.0"}}, 20, false},
    };
    for (const Case& c : cases) {
        remote = c.values;
        AdsSystem& ads = Gateway();
        ads.UpdateFrequencyConfig();
        EXPECT_FLOAT_EQ(ads.InterstitialGap(), c.gap);
        EXPECT_EQ(ads.IsAdsEnabledInConfig(), c.on);
        ads.ClearEvents();
    }
    // Not ready yet: the local gap holds and the read is tried again 10 s later.
    remoteReady = false;
    remote = {{"AdsKoef", "33"}};
    AdsSystem& ads = Gateway();
    ads.UpdateFrequencyConfig();
    EXPECT_FLOAT_EQ(ads.InterstitialGap(), 20);
    remoteReady = true;
    // Just over the 10 s retry delay; the gap changes to 33 without a second call to
    // UpdateFrequencyConfig.
    Seconds(10.1f);
    EXPECT_FLOAT_EQ(ads.InterstitialGap(), 33);
}

TEST_F(AdsTest, ARewardRunsOnceAndOnlyWhileItsOwnerLives) {
    AdsSystem& ads = Gateway();
    Seconds(2.1f); // loaded
    int paid = 0;
    // No owner is passed here, so the reward isn't tied to the life of any object.
    ASSERT_TRUE(ads.TryToShowRewarded(RewardedPlacementTypes::RefillHealth, [&] { ++paid; }));
    EXPECT_TRUE(ads.AdIsShowing());
    EXPECT_FALSE(ads.IsReadyToShowInterstitial()) << "no interstitial right after a rewarded advert";
    // The first wait outlasts the advert and the second leaves time for a stray repeat, so a count
    // of exactly 1 shows that the reward ran and didn't run again.
    Seconds(3.2f);
    Seconds(5);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(ads.AdIsShowing());

    GameObject* owner = engine.CreateObject("Asker");
    Seconds(2.1f);
    ASSERT_TRUE(ads.TryToShowRewarded(RewardedPlacementTypes::RefillNeeds, [&] { ++paid; }, owner));
    // The owner goes while the advert is playing. The advert still runs to its end, but the count
    // stays at 1 because the callback belonged to that owner.
    Object::Destroy(owner);
    Seconds(3.5f);
    EXPECT_EQ(paid, 1) << "the asker left before the advert ended";
}

// The HUD's refills, the extra arrows and the rewarded sleep each ask for an advert; a scene
// change while it plays destroys the asker, and the advert's late end must not reach it.
TEST_F(AdsTest, ARewardEndingAfterItsAskerIsGoneReachesNothing) {
    AdsSystem& ads = Gateway();
    // One counter serves the three reward events, and since it must stay at 0 there is no need to
    // know which of them raised it.
    int rewards = 0;
    auto health = HealthView::OnRVRefillHealth.Attach([&] { ++rewards; });
    auto needs = NeedsView::OnRefill.Attach([&] { ++rewards; });
    auto sleep = SleepHandler::OnFullRecovery.Attach([&] { ++rewards; });
    struct Asker {
        const char* what;
        std::function<Component*()> ask;
    };
    for (const Asker& a : {Asker{"health", AskWith("Health", &HealthView::OnRefillButtonClick)},
                           Asker{"needs", AskWith("Needs", &NeedsView::OnRefillButtonClick)},
                           Asker{"arrows", AskWith("Shoot", &ShootPanelUI::OnExtraBulletsClicked)},
                           Asker{"sleep", AskWith("Sleep", &SleepHandler::OnRewardedSleep)}}) {
        Seconds(8.5f); // loaded again, past the pause after a rewarded advert
        Component* asker = a.ask();
        // Without this check a button that asked for nothing would pass the rest, since no advert
        // would mean no reward either.
        ASSERT_TRUE(ads.AdIsShowing()) << a.what;
        // The whole object is destroyed, not just the component, as a scene change would do.
        Object::Destroy(&asker->GetGameObject());
        Seconds(4);
        EXPECT_FALSE(ads.AdIsShowing()) << a.what;
        EXPECT_EQ(rewards, 0) << a.what;
    }
    HealthView::OnRVRefillHealth.Detach(health);
    NeedsView::OnRefill.Detach(needs);
    SleepHandler::OnFullRecovery.Detach(sleep);
}

TEST_F(AdsTest, AFailedShowClearsTheOnScreenMark) {
    AdsSystem& ads = Gateway();
    // Past both the 10 s start delay and the 20 s gap, even when they are added together, so
    // neither can hold the interstitial back.
    Until(31);
    network->SetOutcome(AdOutcome::Failed);
    ASSERT_TRUE(ads.IsReadyToShowInterstitial());
    std::vector<InterstitialPlacementTypes> shown;
    int closed = 0;
    const auto t1 = AdsSystem::OnShowInterstitial.Attach([&](InterstitialPlacementTypes p) { shown.push_back(p); });
    const auto t2 = AdsSystem::OnInterstitialClosed.Attach([&] { ++closed; });
    ads.TryToShowInterstitial(InterstitialPlacementTypes::OnFinishSleep);
    EXPECT_TRUE(ads.AdIsShowing());
    Seconds(3.2f);
    EXPECT_FALSE(ads.AdIsShowing());
    // A failed show still raises the closed event, once, so whatever waits for the advert to end
    // isn't left hanging. The show event is raised as well, with the placement that was asked for.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(shown, std::vector<InterstitialPlacementTypes>{InterstitialPlacementTypes::OnFinishSleep});
    AdsSystem::OnShowInterstitial.Detach(t1);
    AdsSystem::OnInterstitialClosed.Detach(t2);
}

TEST_F(AdsTest, ARewardedRequestWhileTheNotReadyNoticeIsUpMakesNoSecondNotice) {
    AdsSystem& ads = Gateway();
    network->SetOutcome(AdOutcome::Finished, true); // nothing ever loads
    Seconds(3);
    // Capturing begins after the wait, so the lines counted below come from the two requests and
    // not from the start-up.
    LogCapture log;
    EXPECT_FALSE(ads.TryToShowRewarded(RewardedPlacementTypes::GameOverRevive, [] {}));
    EXPECT_FALSE(ads.TryToShowRewarded(RewardedPlacementTypes::GameOverRevive, [] {}));
    int notices = 0;
    // The comparison binds before the +=, so each matching line adds 1 and any other adds 0.
    for (const auto& line : log.Lines()) notices += line.second.find("AdsSystem: Menu_AdNotReady") != std::string::npos;
    EXPECT_EQ(notices, 1);
    // The notice takes itself down after about two seconds, with no call from the test.
    Seconds(2.1f);
    EXPECT_FALSE(ads.IsNotReadyNoticeShown());
}

// The idle and the timed checks never cut into play unannounced: the screen's panel counts ten
// seconds down first, and only then does the interstitial of that kind show. A player who keeps
// playing is never taken for idle.
TEST_F(AdsTest, IdleAndTimedInterstitialsShowTenSecondsAfterTheirCountdownStarts) {
    GameObject* systems = engine.CreateObject("Systems");
    auto* net = systems->AddComponent<InternetConnectionSystem>();
    net->SetEnabled(false); // no probe: the line is up
    net->_internetEnabled = true;
    // idleAfter and timedAfter are the two delays in seconds, stirs means the player acts on every
    // frame, and warned says whether a countdown is expected. With warned false, kind isn't
    // checked.
    struct Case {
        const char* what;
        float idleAfter, timedAfter;
        bool stirs;
        bool warned;
        InterstitialPlacementTypes kind;
    };
    // Far beyond the 90 s a case may run, so the check given this delay can't fire and the other
    // is tested alone.
    constexpr float never = 1e6f;
    const Case cases[] = {
        {"an idle player", 30, never, false, true, InterstitialPlacementTypes::OnLongAFK},
        {"a player who keeps playing", 30, never, true, false, InterstitialPlacementTypes::OnLongAFK},
        {"the regular timer", never, 40, true, true, InterstitialPlacementTypes::OnRegularInterstitialByTimer},
    };
    // One gateway for the run, as in the game: its checks are scheduled once, when the network starts.
    AdsSystem& ads = Gateway();
    Until(12); // past the first interstitial's start delay
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The gateway reads these through its pointer, so the new delays reach the checks it
        // scheduled earlier.
        settings.AFKInterTime = c.idleAfter;
        settings.MinDelayForRegularInter = c.timedAfter;
        ads.EnableAds(); // the gap and the idle time count from here
        GameObject* panel = engine.CreateObject("Warning");
        auto* warning = panel->AddComponent<WarningToAd>();
        // The countdown is written into this text, which the loop below reads back as the player
        // would see it.
        warning->_timerToShow = Handle<Text>(engine.CreateObject("Seconds", &panel->GetTransform())->AddComponent<Text>());
        std::vector<std::pair<InterstitialPlacementTypes, double>> shown;
        const auto token = AdsSystem::OnShowInterstitial.Attach(
            [&](InterstitialPlacementTypes p) { shown.emplace_back(p, engine.GetClock().realtime); });

        const double start = engine.GetClock().realtime;
        double warnedAt = -1;
        std::vector<std::string> countdown;
        // The 90 s limit leaves room for the longest case, 40 s of waiting and 10 s of countdown,
        // and it is also what ends the case in which nothing may show.
        while (shown.empty() && engine.GetClock().realtime < start + 90) {
            Frame(0.1f);
            if (c.stirs) ads.StampActivity();
            if (!warning->IsCounting()) continue;
            // Only the first counting frame is noted; -1 means that no warning has come up.
            if (warnedAt < 0) warnedAt = engine.GetClock().realtime;
            const std::string& left = warning->_timerToShow->text;
            // A label stays up for several frames of 0.1 s, so it is stored just when it differs
            // from the last one.
            if (countdown.empty() || countdown.back() != left) countdown.push_back(left);
        }
        // The handler holds references to locals of this pass, so it is detached before the
        // assertions, any of which may leave the test early.
        AdsSystem::OnShowInterstitial.Detach(token);
        if (!c.warned) {
            EXPECT_LT(warnedAt, 0);
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_GE(warnedAt, 0);
            // The delay set to never is dropped by the minimum, leaving 30 s for the idle case and
            // 40 s for the timed one.
            EXPECT_GT(warnedAt - start, std::min(c.idleAfter, c.timedAfter));
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].first, c.kind);
            // The tolerance allows for the 0.1 s frames, as both moments are seen only at the end
            // of a step.
            EXPECT_NEAR(shown[0].second - warnedAt, AdsSystem::WarningSeconds, 0.25);
            ASSERT_GE(countdown.size(), 10u);
            // The labels run down one by one from WarningSeconds itself, so the tenth, at i = 9,
            // is WarningSeconds - 9.
            for (int i = 0; i < 10; ++i) EXPECT_EQ(countdown[i], std::to_string(AdsSystem::WarningSeconds - i));
            EXPECT_FALSE(warning->IsCounting());
        }
        // The same gateway serves the next case, so its advert must be over and this panel gone
        // before the next one is made.
        Seconds(4); // the advert closes
        Object::Destroy(panel);
        Frame(0.1f);
    }
    ads.ClearEvents();
}

} // namespace
} // namespace fp::test
