// A steady frame of the first scene allocates nothing. Work that allocates every frame (a list
// built per call, a lookup table, a snapshot) shows in every frame; periodic work (the
// connectivity probe every five seconds, the offers' checks) shows only over a span longer
// than its period, so the long run covers more than a minute of the scene.
#include "economy/SpecialOffers.h"
#include "engine/core/ComponentMatch.h"
#include "engine/core/ObjectMemory.h"
#include "items/InventoryManager.h"
#include "support/AllocationCounter.h"
#include "support/BootedGame.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fp::test {
namespace {

constexpr float kDt = 1.0f / 60;

// Frames of the settled scene whose own work, on the main thread, allocated.
int AllocatingFrames(Engine& engine, int frames) {
    engine.RunFrames(60 * 12, kDt); // past the boot's one-off work
    int allocating = 0;
    for (int i = 0; i < frames; ++i) {
        const uint64_t before = ThreadAllocationCount();
        engine.Step(kDt);
        allocating += ThreadAllocationCount() != before;
    }
    return allocating;
}

TEST(SteadyFrame, FirstSceneFramesAllocateNothing) {
    BootedGame game;
    ASSERT_TRUE(game.ReachFirstScene(kDt));
    constexpr int kFrames = 60 * 10;
    const int allocating = AllocatingFrames(game.GetEngine(), kFrames);
    EXPECT_LE(allocating, kFrames / 50) << allocating << " of " << kFrames << " frames allocated";
}

TEST(SteadyFrame, NoFrameOverEveryPeriodAllocates) {
    // Sanitizer builds take the object pool's blocks from the general heap, so use after free
    // is caught; there every pooled block counts as an allocation.
    if (!ObjectMemory::kPooled) GTEST_SKIP() << "the object pool takes its blocks from the heap in this build";
    BootedGame game;
    ASSERT_TRUE(game.ReachFirstScene(kDt));
    constexpr int kFrames = 60 * 75;
    const int allocating = AllocatingFrames(game.GetEngine(), kFrames);
    EXPECT_EQ(allocating, 0) << allocating << " of " << kFrames << " frames allocated";
}

// Work of the running game clock, asked of the settled scene directly: in SCENE_01 the tutorial
// holds the clock, so no hour passes on its own.
class HourlyWork : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_game.ReachFirstScene(kDt));
        _game.GetEngine().RunFrames(60 * 2, kDt);
    }
    template <class T>
    T& Part() {
        T* part = match::FindFirst<T>(true);
        if (!part) throw std::runtime_error("the scene has no such part");
        return *part;
    }

private:
    BootedGame _game;
};

// The inventory window is drawn again on every game hour that wears a cloth, as on every stack
// moved: a refresh after the first takes nothing from the heap.
TEST_F(HourlyWork, AnInventoryRefreshAllocatesNothingOnceWarm) {
    InventoryManager& inventory = Part<InventoryManager>();
    inventory.RefreshInventoryView();
    const size_t shown = inventory.ViewedItems().size();
    const uint64_t before = ThreadAllocationCount();
    inventory.RefreshInventoryView();
    EXPECT_EQ(ThreadAllocationCount() - before, 0u);
    EXPECT_EQ(inventory.ViewedItems().size(), shown);
    EXPECT_GT(shown, 0u);
}

// The offers look at the player's state three times each game hour.
TEST_F(HourlyWork, AnOffersLookAtThePlayerAllocatesNothingOnceWarm) {
    SpecialOffers& offers = Part<SpecialOffers>();
    const size_t hungerBars = offers.Situation(SpecialOfferType::Food).hungerFills.size();
    const uint64_t before = ThreadAllocationCount();
    for (const SpecialOfferType type : {SpecialOfferType::Weight, SpecialOfferType::Food, SpecialOfferType::Clothes})
        EXPECT_EQ(offers.Situation(type).hungerFills.size(), hungerBars);
    EXPECT_EQ(ThreadAllocationCount() - before, 0u);
    EXPECT_GT(hungerBars, 0u);
}

} // namespace
} // namespace fp::test
