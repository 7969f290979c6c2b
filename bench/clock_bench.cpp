// One clock frame that counts a game minute, heard by 100 minute listeners (needs, fires, light...).
#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "foundation/TimeSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_ClockFrameWith100MinuteListeners(benchmark::State& state) {
    using namespace fp;
    const auto folder = std::filesystem::temp_directory_path() / "fp_clock_bench";
    std::filesystem::create_directories(folder);
    {
        ScopedServices services(folder);
        Engine engine;
        engine.NewEmptyScene("Bench");
        GameObject* g = engine.InstantiateJson(
            {{"name", "Time System"}, {"components", Json::array({{{"type", "TimeSystem"}, {"fields", {{"dayLengthMinutesPart", 24}}}}})}},
            "bench");
        TimeSystem& clock = *g->GetComponent<TimeSystem>();
        clock.OnGameStarted();
        long heard = 0;
        // Left attached: no frame runs once `heard` is gone, and the engine's teardown clears them.
        for (int i = 0; i < 100; ++i) TimeSystem::NewMinute.Attach([&heard](int m) { heard += m; });
        for (auto _ : state) engine.Step(1.001f); // one minute a frame
        benchmark::DoNotOptimize(heard);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ClockFrameWith100MinuteListeners);

} // namespace
