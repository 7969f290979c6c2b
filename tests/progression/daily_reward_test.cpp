// The daily gift calendar: when a gift opens on the device's local clock, what a claim does to
// the record, a damaged record, and the window opened from the shop that puts the gift into the
// pick-up container, and the notice for a player back after days away.
#include "ProgressionFixture.h"

#include "economy/Shop.h"
#include "economy/ShopContainerHandler.h"
#include "economy/ShopUI.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameRecords.h"
#include "items/Container.h"
#include "items/Item.h"
#include "items/ItemsContainer.h"
#include "progression/DailyRewardItemUI.h"
#include "progression/DailyRewardWindow.h"
#include "progression/DaysGoneWindow.h"
#include "screens/GameUI.h"
#include "support/DesignEvents.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

// Tests the daily gift from its date rule up to its windows, on a clock the test sets by hand. The
// fixtures build on each other: the first replaces the calendar's clock, and the others add the
// shop with its gift window, or a launch that follows an earlier visit. Time moves only when a
// test assigns `now`, and a launch is repeated with Relaunch, which builds a new engine on the
// same saves. Pointers into the old scene are dead after that and have to be looked up again.
LocalDateTime At(const char* text) {
    auto t = LocalDateTime::Parse(text);
    EXPECT_TRUE(t) << text;
    // A failed EXPECT does not stop the test, so a bad text still needs some value to return.
    return t.value_or(LocalDateTime{});
}

struct DailyRewardTest : ProgressionFixture {
    LocalDateTime now = At("2026-03-10T12:00:00");
    DailyRewardTest() {
        // The clock reads `now` on each call, so assigning it is enough to move time. The
        // constructor runs before SetUp boots the scene, so the first start already sees the
        // test's date.
        DailyReward::Clock = [this] { return now; };
    }
    // The clock is static and its lambda points into this fixture, so it must be replaced before
    // the fixture is gone.
    ~DailyRewardTest() override { DailyReward::Clock = &LocalDateTime::Now; }

    // Puts a last claim into the live record, moves the clock and runs the same check a scene
    // start uses. An open gift is one not marked as collected, and since closed rows follow open
    // ones, the check has to set that mark in both directions.
    bool OpensAt(const char* lastClaim, const char* at) {
        DailyReward::Data().PreviousDate = lastClaim;
        now = At(at);
        DailyReward::CheckDateDifference();
        return !DailyReward::Collected();
    }
};

TEST_F(DailyRewardTest, AGiftOpensOnANewLocalDayOnceMoreThanHalfADayHasPassed) {
    ASSERT_EQ(DailyReward::Items().size(), 28u);
    struct Case {
        const char* lastClaim;
        const char* now;
        bool opens;
    };
    // Both conditions count. From 23:00 to 10:59:59 is one second short of twelve hours and stays
    // shut, while 11:00:01 is one second over and opens. From 01:00 to 23:59:59 is almost 23 hours
    // but still the same day. Across New Year the same limit holds: 20:00 to 07:00 is 11 hours,
    // 20:00 to 08:00:01 is just over 12.
    const Case cases[] = {
        {"", "2026-03-10T12:00:00", true}, // a fresh record: the first gift at once
        {"2026-03-10T23:00:00", "2026-03-11T10:59:59", false},
        {"2026-03-10T23:00:00", "2026-03-11T11:00:01", true},
        {"2026-03-10T01:00:00", "2026-03-10T23:59:59", false}, // the same day
        {"2026-03-10T01:00:00", "2026-03-11T00:00:00", true},
        {"2026-12-31T10:00:00", "2027-01-01T00:00:00", true}, // New Year: the year rule
        {"2026-12-31T20:00:00", "2027-01-01T07:00:00", false},
        {"2026-12-31T20:00:00", "2027-01-01T08:00:01", true},
        {"2026-03-10T12:00:00", "2026-03-08T12:00:00", false}, // the device's date moved back
        {"2026-03-10", "2026-03-11T00:00:01", true},           // a date alone is its midnight
    };
    for (const Case& c : cases) EXPECT_EQ(OpensAt(c.lastClaim, c.now), c.opens) << c.lastClaim << " -> " << c.now;
}

TEST_F(DailyRewardTest, AClaimMovesTheCalendarOnAndTheTwentyEighthStartsItOver) {
    std::vector<std::string> marks;
    // Analytics events are collected in `marks`, so the test can check that each claim is reported
    // once, with the day's index.
    OutsideServices::SetAnalytics(std::make_unique<DesignEvents>(marks));
    now = At("2026-03-10T23:00:00");
    // Days are counted from zero, so 26 is the twenty-seventh gift and 27 the last of the 28.
    DailyReward::Data().CurrentDay = 26;
    DailyReward::OnClaimDailyReward(26);
    EXPECT_EQ(DailyReward::Data().CurrentDay, 27);
    DailyReward::OnClaimDailyReward(27);
    EXPECT_EQ(marks, (std::vector<std::string>{"DailyReward:26", "DailyReward:27"}));
    // Drops the record held in memory, so the values below come from the save and prove that the
    // claim was written.
    DailyReward::Reset();
    const DailyRewardData& saved = DailyReward::Data();
    // Index 27 is followed by 0 and not 28, which would lie outside the list of gifts.
    EXPECT_EQ(saved.CurrentDay, 0) << "day 1 again";
    EXPECT_TRUE(saved.IsCollected);
    EXPECT_EQ(saved.PreviousDate, "2026-03-10T23:00:00");
}

TEST_F(DailyRewardTest, ADamagedRecordIsReportedAndReadAsAFreshOne) {
    // Two separate faults in one record: a date in the wrong format and a day far beyond the 28
    // gifts. Each must give its own warning.
    DailyRewardData damaged;
    damaged.PreviousDate = "10/03/2026 noon";
    damaged.CurrentDay = 99;
    damaged.IsCollected = true;
    GameRecords::Save(DailyReward::DataKey, damaged);
    // The record in memory is dropped after the save, so the next use has to load the damaged one.
    // That load happens inside the check, after the log capture has started.
    DailyReward::Reset();
    LogCapture log;
    DailyReward::CheckDateDifference();
    EXPECT_TRUE(log.Contains("10/03/2026 noon", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("outside the calendar", LogLevel::Warning));
    EXPECT_EQ(DailyReward::Data().CurrentDay, 0);
    EXPECT_FALSE(DailyReward::Collected()) << "taken as claimed a day ago: day 1 opens";
    // Each text breaks one rule: a day that February lacks, hour 24, a time zone suffix, and a
    // month and day without leading zeros.
    for (const char* bad : {"2026-02-30T10:00:00", "2026-03-10T24:00:00", "2026-03-10T10:00:00Z", "2026-3-1"})
        EXPECT_FALSE(LocalDateTime::Parse(bad)) << bad;
}

struct DailyRewardWindowTest : DailyRewardTest {
    DailyRewardWindow* window = nullptr;
    ShopUI* shop = nullptr;
    void SetUp() override {
        // The base boots the scene, so the windows can only be found after it.
        DailyRewardTest::SetUp();
        window = engine->FindFirst<DailyRewardWindow>(true);
        shop = engine->FindFirst<ShopUI>(true);
    }
    std::vector<SlotPtr> Box() const {
        ShopContainerHandler* box = ShopContainerHandler::Find();
        // Without a box or its container the list is empty, so a size check fails cleanly.
        return box && box->Container() ? box->Container()->ContainerSlots() : std::vector<SlotPtr>{};
    }
    void OpenFromShop() {
        // Goes the player's way through the HUD button and the shop, because closing the calendar
        // later is expected to lead back there.
        hub->GameUI()->OnShopButtonPressed();
        shop->OnDailyRewardButtonClicked();
        Seconds(0.5f);
    }
};

TEST_F(DailyRewardWindowTest, TheClaimPutsTodaysGiftInThePickUpBoxAndClosingGoesBackToTheShop) {
    ASSERT_TRUE(window && shop);
    GameObject* hudSign = hub->GameUI()->_shopDailyRewardSign.Get();
    ASSERT_NE(hudSign, nullptr);
    EXPECT_TRUE(hudSign->ActiveSelf()) << "a fresh install has its first gift waiting";
    OpenFromShop();
    ASSERT_TRUE(window->IsOpen());
    EXPECT_TRUE(window->IsClaimShown());
    EXPECT_TRUE(window->Cell(0)->IsCurrent());
    EXPECT_FALSE(window->Cell(0)->IsCollected());
    EXPECT_FALSE(window->Cell(1)->IsCurrent());

    // Copied before the claim, which moves the calendar on to the next day.
    const DailyRewardItem first = DailyReward::Items()[0];
    window->OnClaimRewardClick();
    const std::vector<SlotPtr> box = Box();
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0]->GetItem(), first.Item);
    EXPECT_EQ(box[0]->Quantity(), first.Count);
    EXPECT_TRUE(window->Cell(0)->IsCollected());
    EXPECT_FALSE(window->Cell(0)->IsCurrent());
    EXPECT_FALSE(window->IsClaimShown());
    EXPECT_FALSE(hudSign->ActiveSelf());
    EXPECT_EQ(DailyReward::Data().CurrentDay, 1);
    // Reads the saved container and not the live one, so a gift that exists only in memory would
    // fail here.
    EXPECT_EQ(GameRecords::Load<fp::Container>("ShopContainer").IDs().size(), 1u) << "the box is saved with the gift";
    // The button is already hidden, so this calls the handler directly to show that it refuses a
    // second claim by itself.
    window->OnClaimRewardClick();
    EXPECT_EQ(Box().size(), 1u) << "one gift per day";

    window->Hide();
    Seconds(0.5f);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_FALSE(hub->GameUI()->InventoryButtonsShown()) << "the game stays paused under the shop";
}

TEST_F(DailyRewardWindowTest, TheClaimButtonPopsBeforeItGoesAndTheBurstPlaysOverIt) {
    ASSERT_TRUE(window && shop);
    OpenFromShop();
    Button* claim = window->_claimButton.Get();
    ParticleSystem* burst = window->_claimParticle.Get();
    ASSERT_TRUE(claim && burst);
    EXPECT_FALSE(burst->IsPlaying()) << "nothing bursts on opening";
    window->OnClaimRewardClick();
    EXPECT_TRUE(burst->IsPlaying());
    // Halfway through the pop the button is still there, enlarged and disabled. The full pop time
    // waited further down brings the total to one and a half, safely past the end.
    Seconds(DailyRewardWindow::ClaimPopTime / 2);
    EXPECT_TRUE(claim->GetGameObject().ActiveSelf()) << "still popping";
    EXPECT_GT(claim->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(claim->interactable) << "no second press while it pops";
    EXPECT_FALSE(window->_alreadyCollectedText->GetGameObject().ActiveSelf()) << "its note waits for the place";
    Seconds(DailyRewardWindow::ClaimPopTime);
    EXPECT_FALSE(claim->GetGameObject().ActiveSelf());
    EXPECT_TRUE(window->_alreadyCollectedText->GetGameObject().ActiveSelf());
    // The scale returns to one, so the button has its normal size when the next day shows it
    // again.
    EXPECT_FLOAT_EQ(claim->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(burst->IsPlaying()) << "a burst, not a fountain";
}

TEST_F(DailyRewardWindowTest, AfterAClaimTheNextDayWaitsForALaterSceneStart) {
    ASSERT_TRUE(window && shop);
    now = At("2026-03-10T23:00:00");
    OpenFromShop();
    window->OnClaimRewardClick();
    window->Hide();
    // The clock is set before the relaunch because the date check runs while the scene starts.
    // Nine hours have passed since the claim at 23:00, so the new day alone is not enough.
    now = At("2026-03-11T08:00:00");
    Relaunch();
    // The relaunch destroyed the old engine along with its scene, so both pointers must be fetched
    // again.
    window = engine->FindFirst<DailyRewardWindow>(true);
    shop = engine->FindFirst<ShopUI>(true);
    OpenFromShop();
    EXPECT_FALSE(window->IsClaimShown()) << "not yet half a day since the claim";
    EXPECT_TRUE(window->Cell(0)->IsCollected());
    EXPECT_FALSE(window->Cell(1)->IsCurrent());
    // Fourteen hours after the claim the gift is due, but only reopening the window does not run
    // the check. The second relaunch does.
    now = At("2026-03-11T13:00:00");
    window->Hide();
    shop->OnDailyRewardButtonClicked();
    Seconds(0.5f);
    EXPECT_FALSE(window->IsClaimShown()) << "the check belongs to the scene's start";
    window->Hide();
    Relaunch();
    window = engine->FindFirst<DailyRewardWindow>(true);
    shop = engine->FindFirst<ShopUI>(true);
    OpenFromShop();
    EXPECT_TRUE(window->IsClaimShown());
    // The cell at index 1 is day 2, so the calendar moved on by one gift.
    EXPECT_TRUE(window->Cell(1)->IsCurrent());
}

struct DaysGoneTest : DailyRewardTest {
    // The next launch, the record last saved by a visit at `lastVisit` (empty: a record that
    // never kept one).
    DaysGoneWindow* LaunchAfterVisit(const char* lastVisit) {
        // Only the visit date is filled in. The save must come before the relaunch, which forgets
        // the record in memory and reads this one from the same folder.
        DailyRewardData record;
        record.LastVisitDate = lastVisit;
        GameRecords::Save(DailyReward::DataKey, record);
        Relaunch();
        return engine->FindFirst<DaysGoneWindow>(true);
    }
};

TEST_F(DaysGoneTest, ANoticeGreetsAPlayerBackAfterAWholeDayAwayOncePerRun) {
    struct Case {
        const char* lastVisit;
        bool told;
    };
    // The clock stands at noon on 10 March. The visits at 00:01 on the 9th and 23:59 on the 8th
    // are only two minutes apart, but just the second leaves the whole of the 9th without a visit.
    const Case cases[] = {
        {"", false},                    // a first launch, or a record from before visits were kept
        {"2026-03-09T00:01:00", false}, // yesterday: no day went by unplayed
        {"2026-03-08T23:59:00", true},  // the whole of yesterday away
        {"2026-03-12T10:00:00", false}, // the device's date moved back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastVisit);
        DaysGoneWindow* notice = LaunchAfterVisit(c.lastVisit);
        ASSERT_NE(notice, nullptr);
        // The boot has already run half a second by now, so the notice must wait longer than that.
        EXPECT_FALSE(notice->IsOpen()) << "the scene settles first";
        Seconds(DaysGoneWindow::ShowDelay);
        EXPECT_EQ(notice->IsOpen(), c.told);
    }

    // A fresh launch is needed here, because the notice is given at most once in a run.
    DaysGoneWindow* notice = LaunchAfterVisit("2026-03-01T12:00:00");
    Seconds(DaysGoneWindow::ShowDelay);
    ASSERT_TRUE(notice->IsOpen());
    EXPECT_TRUE(UiState::Of(*notice->_panel).visible) << "on a screen that is drawn whatever else is shut";
    EXPECT_EQ(notice->_headerText->text, Services::Localization().Get("DaysGone_Header"));
    EXPECT_EQ(notice->_descriptionText->text, Services::Localization().Get("DaysGone_Desc"));
    EXPECT_EQ(notice->_okText->text, Services::Localization().Get("DaysGone_OK"));
    EXPECT_FALSE(hub->GameUI()->InventoryButtonsShown()) << "the game waits behind the notice";
    notice->OnOKButtonClicked();
    Seconds(0.5f);
    EXPECT_FALSE(notice->IsOpen());
    EXPECT_TRUE(hub->GameUI()->InventoryButtonsShown()) << "OK lets the game go on";
    // The same call would open the notice in a run that had not shown it yet, as the next test
    // does.
    notice->TellIfDaysWentBy();
    EXPECT_FALSE(notice->IsOpen()) << "told once a run";
    // The launch replaced the visit of 1 March with today's date, so the next start counts from
    // here.
    EXPECT_EQ(GameRecords::Load<DailyRewardData>(DailyReward::DataKey).LastVisitDate, "2026-03-10T12:00:00")
        << "this visit is kept for the next launch";
}

TEST_F(DaysGoneTest, TheTutorialKeepsTheNoticeForTheSceneAfterIt) {
    DaysGoneWindow* notice = LaunchAfterVisit("2026-03-01T12:00:00");
    // Set while the notice is still waiting, so the tutorial is running by the time the delay
    // ends.
    game->IsTutorial = true;
    Seconds(DaysGoneWindow::ShowDelay);
    EXPECT_FALSE(notice->IsOpen());
    game->IsTutorial = false;
    // Being held back by the tutorial does not use up the one notice of the run, so asking again
    // afterwards still opens it.
    notice->TellIfDaysWentBy();
    EXPECT_TRUE(notice->IsOpen());
}

} // namespace
} // namespace fp::test
