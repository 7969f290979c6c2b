// A steady frame of the first scene allocates nothing. Work that allocates every frame (a list
// built per call, a lookup table, a snapshot) shows in every frame; periodic work (the
// connectivity probe every five seconds, the offers' checks) shows only over a span longer
// than its period, so the long run covers more than a minute of the scene.
#include "support/AllocationCounter.h"
#include "support/BootedGame.h"

#include <gtest/gtest.h>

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
    BootedGame game;
    ASSERT_TRUE(game.ReachFirstScene(kDt));
    constexpr int kFrames = 60 * 75;
    const int allocating = AllocatingFrames(game.GetEngine(), kFrames);
    EXPECT_EQ(allocating, 0) << allocating << " of " << kFrames << " frames allocated";
}

} // namespace
} // namespace fp::test
