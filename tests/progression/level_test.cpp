// Experience and the player level: the target rule, what each counted action pays, the tutorial
// and the level rise, and the play-rate analytics.
#include "ProgressionFixture.h"

#include "economy/AdsSystem.h"
#include "economy/Shop.h"
#include "engine/storage/Preferences.h"
#include "foundation/FoundationFixture.h"
#include "items/CollectableResource.h"
#include "items/CraftWindow.h"
#include "items/Item.h"
#include "items/ItemKinds.h"
#include "items/Receipt.h"
#include "player/ShootHandler.h"
#include "player/SleepHandler.h"
#include "progression/DailyRewardWindow.h"
#include "progression/LevelUpWindow.h"
#include "progression/Quest.h"
#include "progression/QuestSystem.h"
#include "progression/TaskSystem.h"
#include "screens/NewDayInformer.h"
#include "wildlife/AnimalConfig.h"
#include "wildlife/AnimalController.h"
#include "world/BreakHandler.h"
#include "world/Tree.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

// Checks how experience is earned, how it turns into levels and what is reported over play time.
// Game actions are raised as static events, the level system answers by adding points, and the
// tests read its level, counters and outgoing events. Reaching the target reports a new level but
// does not raise it; that happens when the level-up window's close event arrives. The last test
// runs a level system on a plainer fixture and reads the analytics events it records.
TEST(PlayerLevelTarget, FollowsTheExponentialRuleTruncated) {
    // Each level asks for roughly 2.7% more than the one before: 653 at level 1, 670 at level 2,
    // 8920 at level 100. The values are whole points with the fraction cut off, so a change to
    // rounding would show here.
    const std::pair<int, int> table[] = {{1, 653}, {2, 670}, {3, 688}, {4, 706}, {5, 725}, {10, 828}, {20, 1078}, {50, 2381}, {100, 8920}};
    for (auto [lvl, target] : table) EXPECT_EQ(PlayerLevelSystem::TargetFor(lvl), target) << "level " << lvl;
}

struct LevelTest : ProgressionFixture {
    // Reads the same table the level system holds, so the expected values follow the authored
    // numbers and the test pins just the multipliers.
    int Table(PlayerActionTypes a) const { return level->_expPerActionTable->GetActionExperience(a); }
    template <class T> T* Asset(const char* name) const { return engine->GetContent().Find<T>(name); }
};

TEST_F(LevelTest, EachSourcePaysItsTableRowTimesItsMultiplier) {
    ASSERT_NE(level->_expPerActionTable, nullptr);
    AnimalConfig* rabbit = Asset<AnimalConfig>("Rabbit");
    AnimalConfig* wolf = Asset<AnimalConfig>("Wolf");
    Receipt* axe = Asset<Receipt>("Receipt_Axe");
    Weapon* bow = Asset<Weapon>("Bow");
    Weapon* pistol = Asset<Weapon>("Pistol");
    ASSERT_TRUE(rabbit && wolf && axe && bow && pistol);
    AnimalConfig stranger; // a species the level system was not given
    Quest quest;
    // A quest pays its own Experience, not a table row, hence the plain 40 in its case below.
    quest.Experience = 40;
    struct Case {
        const char* what;
        std::function<void()> raise;
        int expected;
    };
    // The multipliers are the point of these rows. Sleep pays one row for 90 minutes and nothing
    // for 59; task 3 pays one row and task 4 two; the daily gift counts its days from 0, so day 6
    // pays seven rows. The axe pays the amount stored on its receipt.
    const Case cases[] = {
        {"sleep 90 min", [] { SleepHandler::OnSleep.Raise(true, 90); }, Table(PlayerActionTypes::Sleep)},
        {"sleep 59 min", [] { SleepHandler::OnSleep.Raise(true, 59); }, 0},
        {"sleep end", [] { SleepHandler::OnSleep.Raise(false, 0); }, 0},
        {"tree hit", [] { Tree::OnHitTree.Raise(); }, Table(PlayerActionTypes::HitTree)},
        {"task 3", [] { TaskSystem::OnQuestComplete.Raise(3, "Collect"); }, Table(PlayerActionTypes::CompleteTask)},
        {"task 4", [] { TaskSystem::OnQuestComplete.Raise(4, "Collect"); }, 2 * Table(PlayerActionTypes::CompleteTask)},
        {"day 3 gone", [] { NewDayInformer::OnDaysGone.Raise(3); }, Table(PlayerActionTypes::LiveDay)},
        {"daily gift day 0", [] { DailyRewardWindow::OnClaimRewardClicked.Raise(0); }, Table(PlayerActionTypes::GetDailyReward)},
        {"daily gift day 6", [] { DailyRewardWindow::OnClaimRewardClicked.Raise(6); }, 7 * Table(PlayerActionTypes::GetDailyReward)},
        {"good bought for coins", [] { Shop::OnBuyGoodWithGameCurrency.Raise(nullptr, 120); }, Table(PlayerActionTypes::Buy)},
        {"rabbit hit", [&] { AnimalController::OnAnimalHit.Raise(rabbit); }, Table(PlayerActionTypes::HitRabbit)},
        {"wolf killed", [&] { AnimalController::OnAnimalDeath.Raise(wolf); }, Table(PlayerActionTypes::KillWolf)},
        {"unknown species killed", [&] { AnimalController::OnAnimalDeath.Raise(&stranger); }, 0},
        {"bow shot", [&] { ShootHandler::OnShotFromWeapon.Raise(bow); }, Table(PlayerActionTypes::ShotBow)},
        {"pistol shot", [&] { ShootHandler::OnShotFromWeapon.Raise(pistol); }, 0},
        {"advert watched", [] { AdsSystem::OnShowRewarded.Raise(RewardedPlacementTypes::RefillNeeds); }, Table(PlayerActionTypes::WatchRV)},
        {"quest completed", [&] { QuestSystem::OnCompleteQuest.Raise(&quest, 3); }, 40},
        {"axe crafted", [&] { CraftWindow::OnFinishCraftProcess.Raise(axe); }, axe->ExperienceOnUse},
    };
    for (const Case& c : cases) {
        // The total runs on from case to case, so each one is measured as a difference.
        const int before = level->Level().Experience;
        c.raise();
        EXPECT_EQ(level->Level().Experience - before, c.expected) << c.what;
    }
    EXPECT_GT(Table(PlayerActionTypes::Sleep), 0) << "a table without the row would make the cases above trivial";
    EXPECT_EQ(level->Counter(PlayerCounter::CraftAxe), 1);
}

// The tutorial flag stops both the points and the experience event, so the HUD gets no update, not
// even one with an unchanged fraction. Resource counters sit outside that check and grow by the
// amount dropped, here 2.
TEST_F(LevelTest, TheTutorialEarnsNothingButResourceDropsAreStillCounted) {
    Item* wood = Asset<Item>("Wood");
    game->IsTutorial = true;
    std::vector<float> fractions;
    PlayerLevelSystem::OnUpdateExperience.Attach([&](float f) { fractions.push_back(f); });
    Tree::OnHitTree.Raise();
    BreakHandler::OnGetResources.Raise(wood, 2);
    EXPECT_EQ(level->Level().Experience, 0);
    EXPECT_TRUE(fractions.empty());
    EXPECT_EQ(level->Counter(PlayerCounter::CollectWood), 2);
}

TEST_F(LevelTest, AnOvershootRaisesOneLevelAndEveryFurtherGainReportsTheTargetAgain) {
    int reports = 0;
    PlayerLevelSystem::OnGetNewLevel.Attach([&] { ++reports; });
    level->AddExpPoints(1000);
    // A gain of zero still compares the total with the target, so it brings the second report
    // while the level stays at 1.
    level->AddExpPoints(0);
    EXPECT_EQ(reports, 2);
    std::vector<int> levels;
    PlayerLevelSystem::OnUpdateLevel.Attach([&](int l) { levels.push_back(l); });
    // The close event is what raises the level. Of the 1000 points 653 were needed, and the other
    // 347 do not carry over: level 2 starts at 0 of 670 with one point to spend.
    LevelUpWindow::OnCloseWindow.Raise();
    EXPECT_EQ(levels, std::vector<int>{2});
    EXPECT_EQ(level->Level().Experience, 0) << "the overshoot is dropped";
    EXPECT_EQ(level->Level().TargetExperience, 670);
    EXPECT_EQ(level->AvailablePoints(), 1);
}

TEST_F(LevelTest, ANewGameStartsWithTheExtraPointsPreference) {
    // 700 points pass the first target of 653, so the close below leaves level 2 and one point for
    // Clear to wipe.
    level->AddExpPoints(700);
    LevelUpWindow::OnCloseWindow.Raise();
    // Set before Clear, which takes the starting points from it. The result is 5 and not 6, so the
    // point earned earlier is replaced, not added to.
    Services::Prefs().SetInt("ExtraPoints", 5);
    level->Clear();
    EXPECT_EQ(level->Level().Level, 1);
    EXPECT_EQ(level->AvailablePoints(), 5);
}

struct PlaytimeTest : FoundationFixture {};

TEST_F(PlaytimeTest, RatesAreSentOnceAfterFortyMinutesAndExpSecAtMostThreeTimes) {
    auto& level = Spawn<PlayerLevelSystem>();
    level.AddExpPoints(10);
    // Forty minutes are 2400 seconds. The 31 more run after the rates have gone out, so a
    // restarted PlayTime stays under 60, where one that was never reset would be near 2431.
    Seconds(2400 + 31, 1.0f);
    int rates = 0, expSec = 0;
    for (const RecordedEvent& e : events) {
        // rfind with position 0 tests for a prefix. Both kinds are summed, so a second sending
        // would push the total past 20.
        rates += e.name.rfind("Collect:", 0) == 0 || e.name.rfind("Craft:", 0) == 0;
        expSec += e.name == "ExpSec";
    }
    EXPECT_EQ(rates, 20);
    EXPECT_EQ(expSec, 3);
    EXPECT_LT(level.Actions().PlayTime, 60.0f) << "the counters start again after the rates";
}

} // namespace
} // namespace fp::test
