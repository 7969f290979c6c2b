// The task chain, its HUD panel and its reward window: counting across saves, skips and story
// quests, the claims, the interstitial pacing, and a finished task that survives a restart.
#include "ProgressionFixture.h"

#include "economy/AdsSystem.h"
#include "foundation/TimeSystem.h"
#include "items/CollectableResource.h"
#include "items/CraftWindow.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/Item.h"
#include "progression/QuestSystem.h"
#include "progression/TaskPanel.h"
#include "progression/TaskRewardWindow.h"
#include "progression/TaskSystem.h"
#include "progression/TaskTarget.h"
#include "screens/PauseUI.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fp::test {
namespace {

// Runs the task chain in a booted game with tasks made by each test, feeds it through the static
// events that gathering, crafting and time skips raise, and checks the counter, the HUD panel, the
// reward window and what a claim pays. Start stores the maker of the chain, boots, finds the
// window and panel, and waits until the first task is taken up. Relaunch builds the game anew, so
// Find has to follow it before any of the pointers is used. Finishing a task opens the window
// about a second later, which is why many waits are just over one second.
struct TaskTest : ProgressionFixture {
    TaskList list;
    TaskSystem* tasks = nullptr;
    TaskRewardWindow* window = nullptr;
    TaskPanel* panel = nullptr;
    // Counts the chain's completion events, not the window itself; a task finished twice would
    // show as 2.
    int windowsOpened = 0;

    std::function<std::vector<Task>()> chain; // made again on each launch, from that launch's content

    TaskTest() {
        // Set in the constructor because booting calls it: the task system has to be in the scene,
        // with its list, while the game is being built.
        populate = [this] {
            list.Tasks = chain();
            tasks = engine->CreateObject("Task System")->AddComponent<TaskSystem>();
            // The system keeps a pointer to the fixture's list, so the list has to live as long as
            // the system does and is refilled in place.
            tasks->_tasks = &list;
        };
    }
    // Left empty so that nothing boots before the test has chosen its chain; populate would
    // otherwise call an empty function. Tests boot through Start.
    void SetUp() override {}
    // The scene with the chain, its task taken up.
    void Start(std::function<std::vector<Task>()> made) {
        chain = std::move(made);
        Boot();
        Find();
        // The first task is taken up only after this delay; units raised earlier would not be
        // counted.
        Seconds(TaskSystem::InitializeDelay + 0.2f);
    }
    // Called again after each Relaunch, since the window and the panel belong to the game that was
    // just closed.
    void Find() {
        window = engine->FindFirst<TaskRewardWindow>();
        panel = engine->FindFirst<TaskPanel>();
        ASSERT_TRUE(window && panel && tasks);
        TaskSystem::OnQuestComplete.Attach([this](int, std::string) { ++windowsOpened; });
    }
    Item* Find(const char* name) const { return engine->GetContent().Find<Item>(name); }
    Task Make(TaskType type, int count, std::vector<std::pair<const char*, int>> reward = {{"Money", 30}}, const char* item = "Branch") {
        Task t;
        t.Type = type;
        t.Count = count;
        t.Item = Find(item);
        for (auto [name, n] : reward) {
            // Items and Counts are parallel lists: entry i of one belongs to entry i of the other,
            // so both grow together.
            t.Reward.Items.push_back(Find(name));
            t.Reward.Counts.push_back(n);
        }
        return t;
    }
    void Hours(int h) {
        // SkipTime takes minutes. The wait runs half a second past the skip, so its end has been
        // handled when the caller goes on.
        TimeSystem::Instance()->SkipTime(h * 60);
        Seconds(TimeSystem::SkippingProccessTime + 0.5f);
    }
};

TEST_F(TaskTest, UnitsPastTheCountFinishTheTaskOnceAndShowAsCountOverCount) {
    // The second task collects the same item, so surplus units spilling over into it would be seen
    // in the counter.
    Start([&] { return std::vector<Task>{Make(TaskType::Collect, 5), Make(TaskType::Collect, 2)}; });
    Item* branch = Find("Branch");
    CollectableResource::OnCollectItem.Raise(branch, 3);
    // 3 + 3 = 6 passes the count of 5; the panel shows 5/5 and not 6/5.
    CollectableResource::OnCollectItem.Raise(branch, 3);
    Seconds(0.5f);
    // Arrives after the task is done but before its window opens, and must neither finish it again
    // nor count for the next one.
    CollectableResource::OnCollectItem.Raise(branch, 1);
    Seconds(1.5f);
    EXPECT_EQ(windowsOpened, 1);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(panel->CounterText(), "5/5");
    EXPECT_TRUE(panel->IsDone());
    EXPECT_EQ(tasks->Counter(), 0) << "the counters are cleared when the window opens";
}

TEST_F(TaskTest, NothingCountsDuringAStoryQuestATutorialOrForAnotherItem) {
    Start([&] { return std::vector<Task>{Make(TaskType::Collect, 2)}; });
    Item* branch = Find("Branch");
    // Five units would finish a task of two at once, so a single one of these three raises getting
    // through would be noticed.
    CollectableResource::OnCollectItem.Raise(Find("Stone"), 5);
    game->IsTutorial = true;
    CollectableResource::OnCollectItem.Raise(branch, 5);
    // Cleared again before the next raise, so the story quest alone has to hold that one back.
    game->IsTutorial = false;
    // A new story quest puts the tasks on hold until all quests are reported complete.
    QuestSystem::OnNewQuest.Raise(nullptr, 0);
    CollectableResource::OnCollectItem.Raise(branch, 5);
    EXPECT_EQ(tasks->Counter(), 0);
    QuestSystem::OnCompleteAllQuests.Raise();
    // The task is taken up afresh after the hold, with the same delay as at the start.
    Seconds(TaskSystem::InitializeDelay + 0.2f);
    CollectableResource::OnCollectItem.Raise(branch, 2);
    Seconds(1.2f);
    EXPECT_EQ(windowsOpened, 1);
}

TEST_F(TaskTest, LivedHoursCountAcrossASaveAndASleepFinishesTheTaskAfterItsSkip) {
    Start([&] { return std::vector<Task>{Make(TaskType::Live, 10)}; });
    Hours(4);
    EXPECT_EQ(tasks->Counter(), 4);
    SaveSystem::Instance()->Save(false, false);
    Relaunch();
    Find();
    Seconds(TaskSystem::InitializeDelay + 0.2f);
    EXPECT_EQ(tasks->Counter(), 4) << "the start hour is set back by the stored counter";
    EXPECT_EQ(panel->CounterText(), "4/10");
    // Six more hours on top of the 4 kept by the save reach the count of 10 while the skip is
    // still running.
    TimeSystem::Instance()->SkipTime(6 * 60);
    Seconds(TimeSystem::SkippingProccessTime + 0.5f);
    EXPECT_EQ(windowsOpened, 0) << "not during the skip";
    Seconds(1.0f);
    EXPECT_EQ(windowsOpened, 1);
}

TEST_F(TaskTest, ACraftThatEndsInsideItsOwnSkipCounts) {
    Start([&] { return std::vector<Task>{Make(TaskType::Craft, 1, {{"Money", 30}}, "Torch")}; });
    // Raised by hand without a real skip, so the skipping state lasts until the test raises its
    // end.
    TimeSystem::OnStartSkipping.Raise();
    CraftWindow::OnCraftItem.Raise(Find("Torch"), 1);
    EXPECT_EQ(tasks->Counter(), 1);
    // Longer than the wait that otherwise brings the window, so it is the skip and not the usual
    // delay that holds it back.
    Seconds(2);
    EXPECT_EQ(windowsOpened, 0) << "the reward waits for the skip's end";
    TimeSystem::OnFinishSkipping.Raise();
    Seconds(1.2f);
    EXPECT_EQ(windowsOpened, 1);
}

TEST_F(TaskTest, AMovingTaskCountsAtItsTargetAndOneThatNamesNothingIsPassedOver) {
    // Has no Target, so no arrival could ever finish it. The chain steps over it and starts at
    // index 1.
    Task lost = Make(TaskType::Moving, 1);
    Task car = Make(TaskType::Moving, 1);
    car.Target = "Task_Target_Car";
    Start([&] { return std::vector<Task>{lost, car}; });
    EXPECT_EQ(tasks->TaskNumber(), 1);
    TaskTarget::OnReachTarget.Raise("Task_Target_House");
    TaskTarget::OnReachTarget.Raise("Task_Target_Car");
    Seconds(1.2f);
    EXPECT_EQ(windowsOpened, 1);
}

TEST_F(TaskTest, ThePanelTakesUpTheNextTaskWhileItIsStillShowingTheLast) {
    // An empty chain keeps the task system from driving the panel, so the calls below are the only
    // ones it gets.
    Start([&] { return std::vector<Task>{}; });
    const Task done = Make(TaskType::Collect, 1);
    const Task next = Make(TaskType::Collect, 4, {{"Money", 10}}, "Stone");
    panel->Init(done);
    // 1 of 1 marks the task done and starts the panel's delayed hide, which is still pending when
    // the next task arrives.
    panel->UpdateTask(1, done);
    ASSERT_TRUE(panel->IsShowing() && panel->IsDone());
    panel->Init(next);
    EXPECT_EQ(panel->CounterText(), "0/4");
    EXPECT_EQ(panel->DescriptionText(), TaskPanel::Description(next));
    EXPECT_FALSE(panel->IsDone());
    // Long enough for the old hide to have come due; taking up a new task has to cancel it.
    Seconds(1.5f);
    EXPECT_TRUE(panel->IsShowing()) << "the last task's hide does not take the new one away";
}

// A task taken up while the player has the inventory open would lie over the window's money and
// temperature lines: it waits for the window to close.
TEST_F(TaskTest, ATaskTakenUpWithTheInventoryOpenShowsWhenTheWindowCloses) {
    Start([&] { return std::vector<Task>{}; });
    InventoryView::OnOpenInventory.Raise();
    panel->Init(Make(TaskType::Collect, 3));
    Seconds(1);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_EQ(panel->CounterText(), "0/3") << "filled all the same";
    InventoryView::OnCloseInventory.Raise();
    Seconds(1);
    EXPECT_TRUE(panel->IsShowing());
    // Opening the inventory hides the panel at once, so no time passes before the check.
    InventoryView::OnOpenInventory.Raise();
    EXPECT_FALSE(panel->IsShowing());
}

TEST_F(TaskTest, ClaimsPayPlainOrDoubledWithoutAnAdvertForTheFirstTask) {
    Start([&] { return std::vector<Task>{Make(TaskType::Collect, 1, {{"Money", 40}}), Make(TaskType::Collect, 1, {{"Money", 40}, {"Arrow", 3}}),
           Make(TaskType::Collect, 1, {{"Money", 40}})}; });
    InventoryManager* backpack = hub->Inventory();
    Item* arrow = Find("Arrow");
    struct Case {
        const char* what;
        bool advertReady;
        int plain, doubled, arrows;
    };
    const Case cases[] = {{"task 0: doubled at once", true, 0, 80, 0}, {"task 1: doubled after the advert", true, 0, 80, 6},
                          {"task 2: no advert, plain at once", false, 40, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Says whether the advert service has an advert ready, which decides between the doubled
        // and the plain payment.
        ads->loaded = c.advertReady;
        int plain = 0, doubled = 0;
        // Plain and doubled coins are paid through separate events, so the test sees which way a
        // claim went and not just the sum.
        auto p = TaskRewardWindow::AddTaskRewardMoney.Attach([&](int n) { plain += n; });
        auto d = TaskRewardWindow::AddTaskRewardRVMoney.Attach([&](int n) { doubled += n; });
        const int arrowsBefore = backpack->GetItemCount(arrow);
        CollectableResource::OnCollectItem.Raise(Find("Branch"), 1);
        Seconds(1.1f);
        ASSERT_TRUE(window->IsOpen());
        // The same button is pressed in all three cases; the task's number and the advert's
        // readiness alone change the result.
        window->OnClaimRVClicked();
        EXPECT_FALSE(window->IsOpen());
        // Ends the advert as watched to the finish. For task 1 this is what pays: 2 x 40 = 80
        // coins and 2 x 3 = 6 arrows.
        ads->End(AdOutcome::Finished);
        Seconds(0.1f);
        EXPECT_EQ(plain, c.plain);
        EXPECT_EQ(doubled, c.doubled);
        EXPECT_EQ(backpack->GetItemCount(arrow) - arrowsBefore, c.arrows);
        // The handlers refer to plain and doubled of this round, so they must be gone before those
        // variables are.
        TaskRewardWindow::AddTaskRewardMoney.Detach(p);
        TaskRewardWindow::AddTaskRewardRVMoney.Detach(d);
        Seconds(1.2f);
    }
    // One entry for three claims: the first task paid double without asking for an advert, and the
    // third had none to show.
    EXPECT_EQ(ads->placements, std::vector<std::string>{"ClaimTaskRewardX3"});
}

TEST_F(TaskTest, TheWindowScalesALoneRewardHidesTheFirstTasksAdvertIconAndOffersBuyersNoAdvertForCoins) {
    Start([&] { return std::vector<Task>{Make(TaskType::Collect, 1)}; });
    // Arrow stands before Money here. The order matters further down, where the same two items are
    // given the other way round.
    TaskReward two = Make(TaskType::Collect, 1, {{"Arrow", 1}, {"Money", 5}}).Reward;
    TaskReward one = Make(TaskType::Collect, 1, {{"Arrow", 1}}).Reward;
    // Number 0 is the first task, whose doubled claim needs no advert, so the icon is hidden. The
    // single reward fills one panel at 1.4 times its size.
    window->Init(one, 0);
    EXPECT_FLOAT_EQ(window->_rewardPanels[0]->GetTransform().LocalScale().x, 1.4f);
    EXPECT_FALSE(window->_rvIcon->ActiveSelf());
    EXPECT_FALSE(window->_rewardPanels[1]->ActiveSelf());
    window->Hide();
    window->Init(two, 3);
    EXPECT_FLOAT_EQ(window->_rewardPanels[0]->GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(window->_rvIcon->ActiveSelf());
    EXPECT_TRUE(window->IsRewardedClaimShown());
    window->Hide();

    // A buyer is offered no advert for coins, but still for items.
    AdsSystem* adverts = AdsSystem::Instance();
    ASSERT_TRUE(adverts && adverts->Data);
    adverts->Data->IsDoneSomePurchase = true;
    // The same items with Money first: a buyer then gets no advert claim, while the list with
    // Arrow first still offers it. The first reward decides.
    TaskReward coins = Make(TaskType::Collect, 1, {{"Money", 5}, {"Arrow", 1}}).Reward;
    window->Init(coins, 3);
    EXPECT_FALSE(window->IsRewardedClaimShown());
    window->Hide();
    window->Init(two, 3);
    EXPECT_TRUE(window->IsRewardedClaimShown());
}

TEST_F(TaskTest, TheAdvertsClaimSaysWhatItPaysAndALoneRewardStandsInTheMiddle) {
    Start([&] { return std::vector<Task>{Make(TaskType::Collect, 1, {{"Money", 40}})}; });
    int doubled = 0;
    auto d = TaskRewardWindow::AddTaskRewardRVMoney.Attach([&](int n) { doubled += n; });
    CollectableResource::OnCollectItem.Raise(Find("Branch"), 1);
    Seconds(1.1f);
    ASSERT_TRUE(window->IsOpen());
    // The window moves or scales while it opens, so the rectangles are measured only after the
    // animation.
    Seconds(Window::AnimationTime);
    const Rect lone = window->_rewardPanels[0]->GetComponent<RectTransform>()->ScreenRect();
    const Rect whole = window->_panel->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(lone.Center().x, whole.Center().x, 1.0f);
    window->OnClaimRVClicked();
    TaskRewardWindow::AddTaskRewardRVMoney.Detach(d);
    // The payment has to be a whole multiple of 40, so the division below gives the true factor:
    // 80 coins make it 2 and the key Tasks_ClaimX2.
    ASSERT_EQ(doubled % 40, 0);
    EXPECT_EQ(window->_claimRVText->key, "Tasks_ClaimX" + std::to_string(doubled / 40));
}

TEST(TaskInterstitial, FollowsEveryNthPlainClaimAndNeverWithACounterOfZero) {
    // Due at 3, 6 and 9. At 0 nothing is due, although 0 divides by 3 as well.
    const int counter3[] = {0, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    for (int n = 0; n < 10; ++n) EXPECT_EQ(TaskRewardWindow::IsInterstitialDue(n, 3), counter3[n] == 1) << n;
    // A counter of 0 turns the interstitials off, and it must be caught before it is used as a
    // divisor.
    for (int n = 0; n < 10; ++n) EXPECT_FALSE(TaskRewardWindow::IsInterstitialDue(n, 0)) << n;
}

TEST_F(TaskTest, APlainClaimBringsAnInterstitialTwoSecondsLaterOnlyAsThePacingAllows) {
    Start([&] { return std::vector<Task>(4, Make(TaskType::Collect, 1)); });
    AdsSystem* adverts = AdsSystem::Instance();
    ASSERT_TRUE(adverts && adverts->Data && adverts->_settings);
    AdsSettings& pacing = *adverts->_settings; // this launch's own copy of the designer's asset
    // With a counter of 1 the number of claims holds nothing back, so only the gap of 10 seconds
    // and the kind of claim decide.
    pacing.TaskCounter = 1;
    pacing.StartDelayBeforeShowingInter = 0;
    pacing.MinDelayBetweenShowAdsInter = 10;
    pacing.InterPauseAfterAnyRewarded = 0;
    // The system works from values taken out of the settings, so the changes above count only
    // after this call; the next check proves that they arrived.
    adverts->UpdateFrequencyConfig();
    ASSERT_FLOAT_EQ(adverts->InterstitialGap(), 10);
    adverts->Data->IsAdsDisabledOnTutorial = false;

    struct Claim {
        const char* what;
        float after; // seconds since the last claim's advert
        bool doubled;
        bool interstitial;
    };
    const Claim claims[] = {
        {"a plain claim", 0, false, true},
        {"a plain claim inside the gap", 0, false, false},
        {"a doubled claim past the gap", 10, true, false},
        {"a plain claim past the gap", 0, false, true},
    };
    // Counts only the adverts placed for a finished task; the rewarded advert of the doubled claim
    // is recorded under another name.
    const auto interstitials = [&] { return std::count(ads->placements.begin(), ads->placements.end(), "OnTaskComplete"); };
    for (const Claim& c : claims) {
        SCOPED_TRACE(c.what);
        // A round takes about 3.8 s by itself with the delay of two seconds, which keeps the
        // second claim inside the gap. The third waits 10 s more, so only its doubling can hold
        // the advert back.
        Seconds(c.after);
        CollectableResource::OnCollectItem.Raise(Find("Branch"), 1);
        Seconds(1.1f);
        ASSERT_TRUE(window->IsOpen());
        // Taken anew each round, since the recorded placements pile up over all four claims.
        const auto before = interstitials();
        c.doubled ? window->OnClaimRVClicked() : window->OnClaimClicked();
        if (c.doubled) ads->End(AdOutcome::Finished);
        // This wait stops 0.1 s before the delay ends and the next one goes 0.1 s past it, so the
        // advert is pinned to that moment.
        Seconds(TaskRewardWindow::InterstitialDelay - 0.1f);
        EXPECT_EQ(interstitials(), before) << "not before its delay";
        Seconds(0.2f);
        EXPECT_EQ(interstitials() - before, c.interstitial ? 1 : 0);
        ads->End(AdOutcome::Finished);
        // If the pause menu is open after the advert it is closed here, so that the next round's
        // task can run.
        if (PauseUI* pause = hub->PauseUI(); pause && pause->IsActive()) pause->ContinueButtonClick();
        Seconds(0.6f);
    }
}

TEST_F(TaskTest, AFinishedAndClaimedTaskIsStillDoneAfterARestartAndTheNextOneIsUp) {
    // The two tasks differ in type, item and count, so the one found after the restart cannot be
    // mistaken for the first.
    Start([&] { return std::vector<Task>{Make(TaskType::Collect, 2, {{"Money", 25}, {"Arrow", 4}}), Make(TaskType::Mine, 3, {{"Money", 10}}, "Wood")}; });
    // Taken before the task is finished; the totals after the restart are compared with these,
    // since a new game may already hold money and arrows.
    const int moneyBefore = SaveSystem::Instance()->Progress().Money();
    const int arrowsBefore = hub->Inventory()->GetItemCount(Find("Arrow"));
    CollectableResource::OnCollectItem.Raise(Find("Branch"), 2);
    Seconds(1.1f);
    ASSERT_TRUE(window->IsOpen());
    window->OnClaimClicked();

    Relaunch(); // the game ends here; nothing saved it after the claim but the claim itself
    Find();
    Seconds(TaskSystem::InitializeDelay + 0.2f);
    // Tasks are numbered from 0, so 1 is the second task.
    EXPECT_EQ(tasks->TaskNumber(), 1);
    ASSERT_NE(tasks->CurrentTask(), nullptr);
    EXPECT_EQ(tasks->CurrentTask()->Type, TaskType::Mine);
    EXPECT_EQ(panel->CounterText(), "0/3");
    // Exactly 25 more: the reward was saved together with the step to the next task, and is
    // neither lost nor paid a second time.
    EXPECT_EQ(SaveSystem::Instance()->Progress().Money(), moneyBefore + 25);
    EXPECT_EQ(hub->Inventory()->GetItemCount(Find("Arrow")), arrowsBefore + 4);
}

} // namespace
} // namespace fp::test
