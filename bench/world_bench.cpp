// The world objects over time: a scene of 500 breakables and 20 burning bonfires through one
// game minute, and the environment cycle (day and night, snow, outside temperature) per frame.
#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "foundation/TimeSystem.h"
#include "support/TempFolder.h"
#include "world/Bonfire.h"
#include "world/DayNightSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace fp;

GameObject* Clock(Engine& engine) {
    GameObject* g = engine.InstantiateJson(
        {{"name", "Time System"}, {"components", Json::array({{{"type", "TimeSystem"}, {"fields", {{"dayLengthMinutesPart", 24}}}}})}}, "bench");
    g->GetComponent<TimeSystem>()->OnGameStarted();
    return g;
}

// One game minute is 60 frames of a 24-minute day: every frame of it, and the tick that burns.
void BM_FiveHundredBreakablesAndTwentyBonfiresForAGameMinute(benchmark::State& state) {
    test::TempFolder folder{"fp-world-bench"};
    ScopedServices services(folder);
    Engine engine;
    engine.NewEmptyScene("SCENE_01");
    Clock(engine);
    const char* kinds[] = {"TreeModel", "RockModel", "CrateModel"};
    for (int i = 0; i < 500; ++i) {
        GameObject* g = engine.Instantiate(kinds[i % 3]);
        g->GetTransform().SetPosition({static_cast<float>(i % 25) * 4.0f, 0, static_cast<float>(i / 25) * 4.0f});
    }
    for (int i = 0; i < 20; ++i) {
        GameObject* g = engine.Instantiate("BonfireModel");
        g->GetTransform().SetPosition({static_cast<float>(i) * 5.0f, 0, -10});
    }
    engine.RunFrames(2, 1.0f / 60);
    for (auto _ : state) engine.RunFrames(60, 1.0f / 60);
}
BENCHMARK(BM_FiveHundredBreakablesAndTwentyBonfiresForAGameMinute)->Unit(benchmark::kMillisecond);

// The first scene's day-night, snow schedule and outside temperature, frame by frame.
void BM_EnvironmentCyclePerFrame(benchmark::State& state) {
    test::TempFolder folder{"fp-environment-bench"};
    ScopedServices services(folder);
    Engine engine;
    engine.NewEmptyScene("SCENE_01");
    Clock(engine);
    const Json scene = *engine.GetContent().SceneFile("SCENE_01");
    for (const Json& o : scene["objects"]) {
        const std::string name = o.value("name", "");
        if (name == "Sun Pivot" || name == "Day Night" || name == "Snowfall" || name == "Snow Schedule" || name == "Outside Temperature")
            engine.InstantiateJson(o, "SCENE_01");
    }
    engine.RunFrames(2, 1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK(BM_EnvironmentCyclePerFrame);

} // namespace
