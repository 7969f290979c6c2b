// A steady frame of the first scene allocates nothing. Work that allocates every frame (a list
// built per call, a lookup table, a snapshot) shows in every frame, so only the frames of the
// game's periodic work may allocate: the connectivity probe every five seconds, an hourly refresh
// of the inventory view, a sound the silent backend records.
#include "support/AllocationCounter.h"
#include "support/BootedGame.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

constexpr float kDt = 1.0f / 60;

TEST(SteadyFrame, FirstSceneFramesAllocateNothing) {
    BootedGame game;
    ASSERT_TRUE(game.ReachFirstScene(kDt));
    Engine& engine = game.GetEngine();
    engine.RunFrames(60 * 12, kDt); // past the boot's one-off work
    constexpr int kFrames = 60 * 10;
    int allocating = 0;
    for (int i = 0; i < kFrames; ++i) {
        const uint64_t before = ThreadAllocationCount();
        engine.Step(kDt);
        allocating += ThreadAllocationCount() != before;
    }
    EXPECT_LE(allocating, kFrames / 50) << allocating << " of " << kFrames << " frames allocated";
}

} // namespace
} // namespace fp::test
