// Running and its stamina bar: the arithmetic as tables, then the run button on a walking body.
#include "MovementFixture.h"

#include "items/InventoryManager.h"
#include "player/RunController.h"
#include "player/StaminaCalculations.h"

#include <string>
#include <vector>

namespace fp::test {
namespace {

// The table probes both sides of each threshold: the factor is 1.5 below 0.5, 1 up to and
// including 1.0, 0.5 up to and including 1.25, and 0 above that. A 10-point bar becomes 15, 10, 5
// or 0 points, and factor 0 goes with running being disabled.
TEST(StaminaCalculations, WeightLoadSetsTheBarSize) {
    struct Case { float load; float factor; };
    for (const Case& c : {Case{0.0f, 1.5f}, Case{0.49f, 1.5f}, Case{0.5f, 1.0f}, Case{1.0f, 1.0f}, Case{1.01f, 0.5f},
                          Case{1.25f, 0.5f}, Case{1.26f, 0.0f}, Case{3.0f, 0.0f}}) {
        StaminaCalculations s(10, 5, 5);
        s.UpdateWeightKoefficient(c.load);
        EXPECT_FLOAT_EQ(s.MaxStamina(), 10 * c.factor) << c.load;
        EXPECT_EQ(s.IsRunDisabled(), c.factor == 0.0f) << c.load;
    }
}

TEST(StaminaCalculations, RunningDrainsRestingRefillsAndAShrunkBarPullsTheValueDown) {
    StaminaCalculations s(10, 5, 20); // 2 a second out, 0.5 a second back
    s.CalculateSprint(true, 1.0f);
    EXPECT_FLOAT_EQ(s.CurrentStamina(), 8);
    // Ten seconds would cost 20 points with 8 left; the value stops at 0 instead of going
    // negative.
    s.CalculateSprint(true, 10.0f);
    EXPECT_FLOAT_EQ(s.CurrentStamina(), 0);
    s.CalculateSprint(false, 2.0f);
    EXPECT_FLOAT_EQ(s.CurrentStamina(), 1);

    // A factor change keeps the value; the larger bar then refills from there.
    s.ChangeStaminaKoefficient(1.0f);
    // The change is added to the factor rather than replacing it: 1 + 1 gives 2, so 10 points
    // become 20.
    EXPECT_FLOAT_EQ(s.MaxStamina(), 20);
    EXPECT_FLOAT_EQ(s.CurrentStamina(), 1);
    // Refill speed follows the present bar size: 20 points over 20 seconds is 1 a second, twice
    // the earlier 0.5, so 1 becomes 2.
    s.CalculateSprint(false, 1.0f);
    EXPECT_FLOAT_EQ(s.CurrentStamina(), 2);

    // Over-full after the bar shrinks: the next rest step sets the new size at once.
    s.ChangeStaminaKoefficient(-1.0f);
    s.CalculateSprint(false, 100.0f);
    EXPECT_FLOAT_EQ(s.CurrentStamina(), 10);
    s.UpdateWeightKoefficient(1.1f);
    s.CalculateSprint(false, 0.01f);
    EXPECT_FLOAT_EQ(s.CurrentStamina(), 5);

    // An effect that forbids running empties the bar; reverting it refills from 0.
    s.DisableStamina();
    EXPECT_TRUE(s.IsRunDisabled());
    s.CalculateSprint(false, 1.0f);
    EXPECT_FLOAT_EQ(s.CurrentStamina(), 0);
    s.EnableStamina();
    EXPECT_FLOAT_EQ(s.CurrentStamina(), 0);
    // The load factor of 0.5 outlived the ban, so the bar is 5 points again and 4 seconds return 4
    // x 0.25 = 1.
    s.CalculateSprint(false, 4.0f);
    EXPECT_FLOAT_EQ(s.CurrentStamina(), 1); // 5 / 20 a second
}

// Puts a RunController next to a walking body and records its run, walk and idle events in order.
// The events are static, so the handlers belong to the class and not to this controller; TearDown
// has to drop them before the journal they write to is gone.
class RunButton : public MovementFixture {
protected:
    void SetUp() override {
        FlatFloor();
        Spawn({0, 0.62f, 0});
        // With 10 points, 2 seconds to empty and 4 to refill, running costs 5 points a second and
        // rest returns 2.5. The button starts inactive, so when a test sees it visible, the
        // controller has shown it.
        const Json json = {{"name", "Run"},
                           {"components", {{{"type", "RunController"},
                                            {"fields", {{"_runButton", "Run Button"}, {"_maxStamina", 10}, {"_lossTime", 2}, {"_regenerationTime", 4}}}}}},
                           {"children", {{{"name", "Run Button"}, {"active", false}}}}};
        run = engine.InstantiateJson(json, "run test")->GetComponent<RunController>();
        run->SetMovementController(controller);
        run->SetEvents();
        wiring.Add(RunController::OnRun, [this] { journal.push_back("run"); });
        wiring.Add(RunController::OnWalk, [this] { journal.push_back("walk"); });
        wiring.Add(RunController::OnIdle, [this] { journal.push_back("idle"); });
        Run(0.1f);
    }
    void TearDown() override {
        run->ClearEvents();
        wiring.Reset();
    }
    float Stamina() { return run->Stamina().CurrentStamina(); }

    RunController* run = nullptr;
    std::vector<std::string> journal;
    EventConnections wiring;
};

TEST_P(RunButton, RunsOnTheBarUntilItIsEmptyAndTheButtonStaysWhileItRefills) {
    run->SprintButtonPressed(); // standing still: nothing
    EXPECT_FALSE(run->IsRun());
    EXPECT_FALSE(run->IsVisible());

    controller->RunAxis = {0, 1};
    Run(0.5f);
    EXPECT_TRUE(run->IsVisible());
    run->SprintButtonPressed();
    EXPECT_TRUE(run->IsRun());
    EXPECT_EQ(RunController::CurrentMovementType, ActivityType::Run);
    Run(1.0f);
    EXPECT_NEAR(Stamina(), 5, 0.3f);
    Run(1.5f);
    // Empty: back to walking, and the button stays up while the bar refills.
    EXPECT_FALSE(run->IsRun());
    EXPECT_EQ(RunController::CurrentMovementType, ActivityType::Walk);
    controller->RunAxis = {0, 0};
    Run(1.0f);
    EXPECT_TRUE(run->IsVisible());
    EXPECT_GT(Stamina(), 1.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"walk", "run", "walk", "idle"}));
    // A full refill takes 4 seconds at most, so 5 reach the top, where the button is hidden.
    Run(5.0f);
    EXPECT_FLOAT_EQ(Stamina(), 10);
    EXPECT_FALSE(run->IsVisible());
}

TEST_P(RunButton, AnOverloadStopsTheRunAndKeepsTheButtonHidden) {
    controller->RunAxis = {0, 1};
    Run(0.3f);
    run->SprintButtonPressed();
    ASSERT_TRUE(run->IsRun());
    // 1.3 is above the 1.25 limit, so the factor is 0 and the bar has no size: the value drops to
    // 0 and the run ends within the next 0.1 seconds.
    InventoryManager::OnChangeWeight.Raise(1.3f);
    Run(0.1f);
    EXPECT_FALSE(run->IsRun());
    EXPECT_FALSE(run->IsVisible());
    EXPECT_FLOAT_EQ(Stamina(), 0);
    run->SprintButtonPressed(); // empty bar: stays hidden
    EXPECT_FALSE(run->IsRun());
    EXPECT_FALSE(run->IsVisible());
}

// A pause changes what is reported, not the run itself: IsRun stays true, which lets Resume go
// back to running without another press.
TEST_P(RunButton, APauseWhileRunningTellsIdleAndTheResumeTellsRunAgain) {
    controller->RunAxis = {0, 1};
    Run(0.3f);
    run->SprintButtonPressed();
    journal.clear();
    run->Pause();
    EXPECT_EQ(RunController::CurrentMovementType, ActivityType::Idle);
    EXPECT_TRUE(run->IsRun());
    run->Resume();
    EXPECT_EQ(RunController::CurrentMovementType, ActivityType::Run);
    EXPECT_EQ(journal, (std::vector<std::string>{"idle", "run"}));
}

INSTANTIATE_TEST_SUITE_P(AtSixty, RunButton, ::testing::Values(60), FpsName);

} // namespace
} // namespace fp::test
