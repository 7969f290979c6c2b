// The timed carry-weight bonus: grant, count-down in game hours, expiry, the saved state and the
// advert button's gates.
#include "player/AdditionalWeightBonus.h"

#include "economy/AdsSystem.h"
#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "foundation/TimeSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// Sets up the clock, the advert record and the event counters for a bonus that does not exist yet.
// A test calls MakeBonus after preparing the hour and the record, since the bonus reads both in
// its Start.
struct WeightBonusFixture : ::testing::Test {
    // The order of these members matters: they are built from the top and torn down in reverse, so
    // the folder outlives the services that are given it.
    test::TempFolder folder{"frostpath-weight-bonus"};
    ScopedServices services{folder};
    Engine engine;
    TimeSystem* clock = nullptr;
    AdsSystem* ads = nullptr;
    AdditionalWeightBonus* bonus = nullptr;
    GameObject* button = nullptr;
    std::vector<float> grants;
    int removals = 0;
    EventToken grantToken, removeToken;

    WeightBonusFixture() {
        engine.NewEmptyScene("Bonus");
        // Clears instances that an earlier test may have left, before the new ones are created.
        TimeSystem::ClearInstance();
        AdsSystem::ClearInstance();
        clock = engine.CreateObject("Time")->AddComponent<TimeSystem>();
        // With a start of 0, an hour h is simply h x 60 minutes on the clock.
        clock->startTime = 0;
        ads = engine.CreateObject("Ads")->AddComponent<AdsSystem>();
        ads->Data = AdsData{};
        ads->Data->IsAdsDisabledOnTutorial = false;
        grantToken = AdditionalWeightBonus::OnAddAdditionalWeight.Attach([this](float v) { grants.push_back(v); });
        removeToken = AdditionalWeightBonus::OnRemoveAdditionalWeight.Attach([this] { ++removals; });
    }
    // The events are static and the handlers write into this fixture, so they are detached before
    // its members go.
    ~WeightBonusFixture() override {
        AdditionalWeightBonus::OnAddAdditionalWeight.Detach(grantToken);
        AdditionalWeightBonus::OnRemoveAdditionalWeight.Detach(removeToken);
    }
    void AtHour(int hour) { clock->SetTimeData(static_cast<float>(hour * 60)); }
    void MakeBonus() {
        Json j = {{"name", "Inventory"},
                  {"components", {{{"type", "AdditionalWeightBonus"}, {"fields", {{"_additionalWeightBonusRVButton", "Button"}}}}}},
                  {"children", {{{"name", "Button"}, {"active", false}}}}};
        GameObject* g = engine.InstantiateJson(j, "test");
        bonus = g->GetComponent<AdditionalWeightBonus>();
        button = engine.FindByPath("Inventory/Button");
        engine.Step(1.0f / 60); // Start
    }
};

TEST_F(WeightBonusFixture, AGrantLastsItsHoursAndEndsAtTheFirstTickAfter) {
    AtHour(100);
    MakeBonus();
    // A start without a running bonus raises the remove event once, which is why the expiry
    // further down brings the count to 2.
    EXPECT_EQ(removals, 1); // no running bonus in the record
    bonus->OnRVAddWeight();
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0], 10.0f);
    EXPECT_EQ(bonus->TimeToEndBonus(), 24);
    EXPECT_TRUE(ads->Data->IsExtraWeightBonusEnabled);

    AtHour(124);
    // OnNewHour receives the hour of the day, here 4, which cannot tell one day from the next. A
    // single call after a jump of 24 hours finds 0 hours left, so the time left comes from the
    // clock and not from counting ticks. Hour 124 still belongs to the bonus; 125 ends it.
    bonus->OnNewHour(124 % 24);
    EXPECT_TRUE(bonus->IsActive());
    EXPECT_EQ(bonus->TimeToEndBonus(), 0);
    AtHour(125);
    bonus->OnNewHour(125 % 24);
    EXPECT_FALSE(bonus->IsActive());
    EXPECT_EQ(removals, 2);
    EXPECT_FALSE(ads->Data->IsExtraWeightBonusEnabled);
    EXPECT_EQ(ads->Data->ExtraWeightBonusSize, 0);
}

TEST_F(WeightBonusFixture, ARunningBonusIsPickedUpFromTheRecordAtStart) {
    ads->Data->IsExtraWeightBonusEnabled = true;
    // Ten of 24 hours left at hour 300 means 14 are used, so the start is 300 - 14 = 286 and the
    // last active hour is 286 + 24 = 310.
    ads->Data->ExtraWeightBonusTimeLeft = 10;
    ads->Data->ExtraWeightBonusSize = 20;
    AtHour(300);
    MakeBonus();
    EXPECT_TRUE(bonus->IsActive());
    EXPECT_EQ(bonus->CurrentWeightBonus(), 20);
    EXPECT_EQ(bonus->TimeToEndBonus(), 10); // started at hour 286
    AtHour(310);
    bonus->OnNewHour(310 % 24);
    EXPECT_TRUE(bonus->IsActive());
    AtHour(311);
    bonus->OnNewHour(311 % 24);
    EXPECT_FALSE(bonus->IsActive());
}

TEST_F(WeightBonusFixture, TheAdvertButtonStaysHiddenInTheTutorialAndWhileABonusRuns) {
    MakeBonus();
    ads->Data->IsAdsDisabledOnTutorial = true;
    bonus->ShowRVButton();
    EXPECT_FALSE(button->ActiveSelf());
    ads->Data->IsAdsDisabledOnTutorial = false;
    bonus->ShowRVButton();
    EXPECT_TRUE(button->ActiveSelf());
    bonus->OnRVAddWeight(); // the reward hides it
    EXPECT_FALSE(button->ActiveSelf());
    bonus->ShowRVButton();
    EXPECT_FALSE(button->ActiveSelf());
    // A second grant while one runs adds up and restarts the full duration.
    bonus->OnRVAddWeight();
    // The event carries the total, 10 + 10 = 20, not the 10 just added.
    EXPECT_EQ(grants.back(), 20.0f);
}

} // namespace
} // namespace fp
