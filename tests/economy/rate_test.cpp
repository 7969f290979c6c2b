/*
 * Raises game events that count as good moments and checks when the rating prompt opens and what
 * its buttons leave behind. The fixture installs a fake review service first, then spawns the
 * settings, the panel and the component that links events to the panel, and lets time pass before
 * a test begins. Submitting a rating sets a flag in the settings and may launch the store's
 * review, while postponing leaves that flag unset.
 */
#include "economy/RateApp.h"

#include "foundation/FoundationFixture.h"
#include "foundation/Settings.h"
#include "foundation/TimeSystem.h"
#include "items/CollectableResource.h"
#include "items/CraftWindow.h"
#include "items/ItemKinds.h"
#include "progression/TaskSystem.h"

#include <gtest/gtest.h>

#include <functional>

namespace fp::test {
namespace {

struct Reviews : IAppStoreFlows {
    explicit Reviews(int& launched) : launched(launched) {}
    // Answers at once and with success, so a review launch does not hang on a delay. The two
    // update calls below drop their callbacks unanswered.
    void RequestReview(std::function<void(bool)> done) override { done(true); }
    void LaunchReview(std::function<void()>) override { ++launched; }
    void RequestUpdateInfo(std::function<void(bool)>) override {}
    void StartImmediateUpdate(std::function<void()>) override {}
    // Refers to the fixture's counter, because the fake itself is handed over to the services and
    // the tests keep no pointer to it.
    int& launched;
};

class RateTest : public FoundationFixture {
protected:
    RateTest() {
        OutsideServices::SetAppStore(std::make_unique<Reviews>(launched));
        settings = &Spawn<Settings>(Json::object(), "Settings");
        panel = &Spawn<RateGamePanel>(Json::object(), "Rate Panel");
        rate = &Spawn<RateApp>(Json::object(), "Rate App");
        // The lists hold the addresses of the fixture's items, so the events must be raised with
        // these same objects to match.
        rate->_itemsToCraft = {&bow};
        rate->_itemToCollect = &berries;
        rate->SetEvents();
        Seconds(15.1f);
    }
    Settings* settings = nullptr;
    RateGamePanel* panel = nullptr;
    RateApp* rate = nullptr;
    Tool bow;
    Food berries, bread;
    int launched = 0;
};

TEST_F(RateTest, TheGoodMomentsAskASecondLater) {
    struct Case {
        const char* what;
        std::function<void()> moment;
        bool asks;
    };
    const Case cases[] = {
        {"the first day", [] { TimeSystem::NewDay.Raise(1); }, false},
        {"the second day", [] { TimeSystem::NewDay.Raise(2); }, true},
        {"a listed craft", [this] { CraftWindow::OnCraftItem.Raise(&bow, 1); }, true},
        {"another craft", [this] { CraftWindow::OnCraftItem.Raise(&bread, 1); }, false},
        {"the listed pick-up", [this] { CollectableResource::OnCollectItem.Raise(&berries, 3); }, true},
        {"task six", [] { TaskSystem::OnQuestComplete.Raise(6, "Craft"); }, false},
        {"task seven", [] { TaskSystem::OnQuestComplete.Raise(7, "Craft"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.moment();
        // The prompt is due one second after the moment: still closed at 0.9, decided by 1.1.
        Seconds(0.9f);
        EXPECT_FALSE(panel->IsOpen());
        Seconds(0.2f);
        EXPECT_EQ(panel->IsOpen(), c.asks);
        if (panel->IsOpen()) panel->Hide(); // not an answer: the prompt may come again
        Seconds(0.5f);
    }
}

TEST_F(RateTest, ASubmittedRatingEndsThePromptAndOnlyFourOrFiveStarsReachTheStore) {
    // The launch counter runs on across both rounds: 0 after three stars, 1 after four. In the
    // reverse order the three-star round would still see 1.
    for (int stars : {3, 4}) {
        SCOPED_TRACE(stars);
        // Undoes the previous round's answer, so that the check below proves this submission set
        // it.
        settings->Data.RateDone = false;
        panel->Init();
        panel->StarClick(stars);
        panel->SubmitButtonClick();
        EXPECT_TRUE(settings->Data.RateDone);
        EXPECT_EQ(launched, stars > 3 ? 1 : 0);
    }
    EXPECT_TRUE(rate->IsGameRated());
    TimeSystem::NewDay.Raise(3);
    Seconds(1.5f);
    EXPECT_FALSE(panel->IsOpen()) << "the prompt never returns";
}

TEST_F(RateTest, LaterSilencesThePromptForTheRunOnly) {
    TimeSystem::NewDay.Raise(2);
    Seconds(1.1f);
    ASSERT_TRUE(panel->IsOpen());
    panel->LaterClick();
    // The refusal is not written to the settings, yet the next day's event below still opens
    // nothing.
    EXPECT_FALSE(settings->Data.RateDone);
    TimeSystem::NewDay.Raise(3);
    Seconds(1.5f);
    EXPECT_FALSE(panel->IsOpen());
}

} // namespace
} // namespace fp::test
