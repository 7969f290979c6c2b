// Frame time and draw calls of the first scene in a 960x540 window: the game's own frame (engine
// step, world and interface drawn, presented). Needs a display; under CI run it as
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/bench/frostpath_bench --benchmark_filter=Window
// The "populated" case adds a forest's worth of trees, rocks, crates and a bonfire under
// snowfall, the load a played scene carries.
#if defined(FROSTPATH_HAS_DESKTOP)
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/desktop/DesktopFrontend.h"
#include "engine/input/InputSystem.h"
#include "engine/runner/Services.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace fp {
namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void RunWindow(benchmark::State& state, bool populated) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a");
        return;
    }
    const bool logWas = Log::Enabled();
    Log::SetEnabled(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "fp-window-bench";
    {
        ScopedServices services(data);
        Engine engine;
        InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>());
        DesktopConfig config = DesktopConfig::Default();
        config.width = 960;
        config.height = 540;
        DesktopFrontend window(config);
        if (!window.Open(engine, input, RunnerOptions{})) {
            state.SkipWithError("the window could not be opened");
            return;
        }
        engine.LoadSceneNow("SCENE_01");
        if (populated) {
            const char* kinds[] = {"TreeModel", "TreeModel", "TreeModel", "RockModel", "CrateModel"};
            for (int i = 0; i < 300; ++i) {
                const float x = static_cast<float>((i * 37) % 120 - 60), z = static_cast<float>((i * 53) % 110 + 5);
                engine.Instantiate(kinds[i % 5], nullptr, {x, 0, z}, math::Euler({0, static_cast<float>(i * 29 % 360), 0}));
            }
            engine.Instantiate("BonfireModel", nullptr, {1.5f, 0, 3}, Quaternion{1, 0, 0, 0});
            engine.Instantiate("Snowfall");
        }
        for (int i = 0; i < 30; ++i) { // warm up: font atlases, the snow filling the air
            engine.Step(1.0f / 60);
            window.Present();
        }
        // The game's step and the drawing apart: on the software renderer drawing is most of it.
        const FrameStats before = window.Stats();
        double stepMs = 0;
        const double cpuBefore = ProcessCpuMs();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            engine.Step(1.0f / 60);
            stepMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            window.Present();
        }
        const auto frames = static_cast<double>(std::max<int64_t>(1, window.Stats().frames - before.frames));
        state.counters["step_ms"] = stepMs / frames;
        // Every thread's time, the driver's raster threads with the game's: what a loaded machine
        // has to find room for each frame.
        state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / frames;
        state.counters["draw_ms"] = (window.Stats().totalDrawMs - before.totalDrawMs) / frames;
        state.counters["draw_calls"] = window.Stats().lastDrawCalls;
        state.counters["instances"] = window.Stats().lastInstances;
        // Work that does not depend on the machine's load: one more frame, counted by the GL.
        window.CountPipeline(true);
        window.Present();
        window.CountPipeline(false);
        state.counters["vertices"] = static_cast<double>(window.Stats().lastVertices);
        state.counters["triangles"] = static_cast<double>(window.Stats().lastTriangles);
        state.counters["fragments"] = static_cast<double>(window.Stats().lastFragments);
        state.counters["pixels_passed"] = static_cast<double>(window.Stats().lastPixelsPassed);
    }
    std::filesystem::remove_all(data);
    Log::SetEnabled(logWas);
}

void BM_WindowFirstScene(benchmark::State& state) { RunWindow(state, false); }
void BM_WindowFirstScenePopulated(benchmark::State& state) { RunWindow(state, true); }
BENCHMARK(BM_WindowFirstScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_WindowFirstScenePopulated)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
} // namespace fp
#endif
