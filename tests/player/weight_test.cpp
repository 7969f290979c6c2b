// Carried weight: maximum with bonuses, load, the negative-value guards and the bar it drives.
#include "player/WeightHandler.h"
#include "screens/WeightView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// Checks the carried-weight model directly, then through the bar that displays it. The first three
// cases drive a handler and read back its maximum, its load and the values it reports to
// subscribers, while the last connects handlers to a view inside an engine scene. Load is the
// carried weight divided by base plus bonuses: 36 / (30 + 5 + 10) is 0.8, and losing the bonus of
// 10 gives 36 / 35, which is left above one.
TEST(WeightHandler, LoadIsCarriedWeightOverTheMaximumWithEveryBonus) {
    WeightHandler weight(30);
    weight.ChangeWeightBonus(5);
    weight.OnRVWeightBonus(10);
    weight.OnPermanentWeightBonus(0);
    weight.UpdateWeight(36);
    EXPECT_FLOAT_EQ(weight.MaxWeight(), 45);
    EXPECT_FLOAT_EQ(weight.WeightLoad(), 0.8f);
    weight.OnFinishRVWeightBonus();
    EXPECT_FLOAT_EQ(weight.WeightLoad(), 36.0f / 35.0f);
}

TEST(WeightHandler, EveryChangeReportsTheLoadAndNegativeValuesAreLoggedButApplied) {
    WeightHandler weight(10);
    std::vector<float> loads;
    weight.OnChangeWeight.Attach([&](float load) { loads.push_back(load); });
    LogCapture log;
    weight.AddWeight(4);
    // The negative amount is still subtracted, so 4 - (-2) gives 6.
    weight.RemoveWeight(-2);
    EXPECT_TRUE(log.Contains("Try to remove negative weight", LogLevel::Error));
    EXPECT_FLOAT_EQ(weight.CurrentWeight(), 6);
    log.Clear();
    weight.RemoveWeight(0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    weight.AddWeight(-1);
    EXPECT_TRUE(log.Contains("Try to add negative weight", LogLevel::Error));
    weight.ChangeWeightBonus(10); // no notification
    weight.OnPermanentWeightBonus(5); // none either
    // The reports are 0.4, 0.6, 0.6 and 0.5: removing zero also notifies, and adding -1 takes 6
    // down to 5.
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_FLOAT_EQ(loads[0], 0.4f);
    EXPECT_FLOAT_EQ(loads[3], 0.5f);
}

TEST(WeightHandler, AZeroMaximumReadsAsFullyLoadedInsteadOfDividingByZero) {
    LogCapture log;
    WeightHandler weight;
    weight.AddWeight(3);
    EXPECT_EQ(weight.WeightLoad(), 1.0f);
    EXPECT_TRUE(log.Contains("fully loaded", LogLevel::Warning));
}

TEST(WeightView, TheInventoryBarShowsKilogramsAndTellsWhenOverloaded) {
    Engine engine;
    engine.NewEmptyScene("Bar");
    auto* bar = engine.CreateObject("Weight")->AddComponent<WeightView>();
    int overhead = 0, normal = 0;
    auto a = WeightView::OnOverheadWeight.Attach([&] { ++overhead; });
    auto b = WeightView::OnNormalWeight.Attach([&] { ++normal; });
    {
        WeightHandler weight(bar, 40);
        weight.UpdateWeight(12.5f);
        EXPECT_EQ(bar->Label(), "12.5/40.0 kg");
        EXPECT_EQ(normal, 1);
        weight.AddWeight(24);  // 36.5 / 40 > 0.9
        weight.AddWeight(10);  // over the maximum
        EXPECT_EQ(overhead, 2);
        EXPECT_GT(bar->Fill(), 1.0f);

        WeightHandler shop(20);
        shop.SetWeightView(bar, false); // the shop's container shows nothing
        // The last handler attached takes the bar over, so later changes to the first one stay
        // unseen until it is attached again.
        EXPECT_EQ(bar->Label(), "");
        weight.AddWeight(1);
        EXPECT_EQ(bar->Label(), "");
        weight.SetWeightView(bar, true);
        EXPECT_EQ(bar->Label(), "47.5/40.0 kg");
    }
    // The model is gone: the bar must not reach for it.
    bar->ClearEvents();
    // These events are static and the handlers capture local counters by reference, so they must
    // be detached before the test returns.
    WeightView::OnOverheadWeight.Detach(a);
    WeightView::OnNormalWeight.Detach(b);
}

} // namespace
} // namespace fp
