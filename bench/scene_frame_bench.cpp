// A frame of the first game scene as a player reaches it (boot, consent answered, the scene),
// measured once the scene is active and settled: its game logic, and the heap allocations a
// steady frame makes (none is the aim). The "busy" case adds 2,000 static props and 100 trigger
// zones, whose cost must stay small against the plain frame; its spread stacks seven props where
// the player stands, so the "clear" case keeps them 5 m from the player's start, for the cost
// of props the player does not touch.
#include "BenchScene.h"

#include "engine/navigation/NavMeshSystem.h"
#include "engine/runner/Services.h"
#include "support/AllocationCounter.h"
#include "support/BootedGame.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace fp::bench {
namespace {

using test::AllocationCount;
using test::BootedGame;
using test::TempFolder;
using test::ThreadAllocationCount;

constexpr float kDt = 1.0f / 60;
constexpr int kSettleFrames = 60 * 12; // past the boot's one-off work (first saves, adverts' start, notifications planned at 10 s)
// Four minutes of the scene, whatever the machine's speed: the periodic work (the connectivity
// probe every five seconds, the offers' checks) falls in the measured frames many times over.
constexpr int kMeasuredFrames = 60 * 240;

enum class Load { None, Props, PropsClearOfPlayer };

void RunSceneFrame(benchmark::State& state, Load load) {
    BootedGame game;
    if (!game.ReachFirstScene(kDt)) {
        state.SkipWithError("SCENE_01 was not reached");
        return;
    }
    Engine& engine = game.GetEngine();
    if (load != Load::None) AddStaticPropsAndZones(engine, 2000, 100, load == Load::PropsClearOfPlayer ? 5.0f : 0.0f);
    engine.RunFrames(kSettleFrames, kDt);
    const uint64_t before = AllocationCount();
    int64_t allocatingFrames = 0;
    for (auto _ : state) {
        const uint64_t frameStart = ThreadAllocationCount();
        engine.Step(kDt);
        allocatingFrames += ThreadAllocationCount() != frameStart;
    }
    const auto frames = static_cast<double>(state.iterations());
    // Every thread's allocations, and the share of frames whose own work allocated at all.
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / frames;
}

void BM_Scene01Frame(benchmark::State& state) { RunSceneFrame(state, Load::None); }
void BM_Scene01FrameBusy(benchmark::State& state) { RunSceneFrame(state, Load::Props); }
void BM_Scene01FrameBusyClear(benchmark::State& state) { RunSceneFrame(state, Load::PropsClearOfPlayer); }
BENCHMARK(BM_Scene01Frame)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);
BENCHMARK(BM_Scene01FrameBusy)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);
BENCHMARK(BM_Scene01FrameBusyClear)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

// The slowest frame of the boot's first seconds in the scene, where one-off work lands: the time
// per iteration is a whole boot; the counters are the worst frame, when it came, the worst frame
// after the scene's first (which sets up the navigation mesh), and the worst frame around 2.5 s,
// when the purchase state makes its first records. Argument 0 is a fresh
// install, whose first frame in the scene bakes the navigation mesh; 1 a later launch on a
// fresh folder whose navigation cache is already warm (copied in from an earlier boot).
void BM_Scene01WorstEarlyFrame(benchmark::State& state) {
    const bool warmCache = state.range(0) == 1;
    const TempFolder cache("fp-bench-navcache");
    if (warmCache) {
        BootedGame first;
        if (!first.ReachFirstScene(kDt)) {
            state.SkipWithError("SCENE_01 was not reached");
            return;
        }
        first.GetEngine().RunFrames(10, kDt);
        if (auto* nav = first.GetEngine().GetSystem<NavMeshSystem>()) nav->FinishCacheWrite();
        std::filesystem::copy(Services::DataFolder() / "cache", cache.Path(), std::filesystem::copy_options::recursive);
    }
    double worst = 0, worstAt = 0, worstAfterFirst = 0, worstNearSave = 0;
    for (auto _ : state) {
        BootedGame game;
        if (warmCache) std::filesystem::copy(cache.Path(), Services::DataFolder() / "cache", std::filesystem::copy_options::recursive);
        if (!game.ReachFirstScene(kDt)) {
            state.SkipWithError("SCENE_01 was not reached");
            return;
        }
        Engine& engine = game.GetEngine();
        for (int i = 0; i < 60 * 5; ++i) {
            const auto start = std::chrono::steady_clock::now();
            engine.Step(kDt);
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            const double at = engine.GetClock().unscaledTime;
            if (us > worst) {
                worst = us;
                worstAt = at;
            }
            if (i > 0) worstAfterFirst = std::max(worstAfterFirst, us);
            if (at > 2.4 && at < 2.6) worstNearSave = std::max(worstNearSave, us);
        }
    }
    state.counters["worst_frame_us"] = worst;
    state.counters["worst_at_s"] = worstAt;
    state.counters["worst_after_first_frame_us"] = worstAfterFirst;
    state.counters["worst_near_2_5s_us"] = worstNearSave;
}
BENCHMARK(BM_Scene01WorstEarlyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace fp::bench
