// The navigation mesh of the largest location scene, baked afresh and read back from its cache,
// and one crowd step of 25 and of 100 walkers criss-crossing it (the cost should grow in step
// with the number of walkers).
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/runner/Services.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace fp;

constexpr const char* kLargestScene = "SCENE_01";

void BM_NavMeshBakeLargestScene(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    test::TempFolder folder("fp-bench-navmesh");
    ScopedServices services(folder);
    Engine engine;
    engine.LoadSceneNow(kLargestScene);
    NavMeshSystem& nav = NavMeshSystem::Get();
    nav.SetCacheFolder(cached ? folder.Path() : std::filesystem::path());
    nav.Bake(); // fills the cache for the cached run
    for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
    state.counters["tiles"] = nav.TileCount();
    state.SetLabel(cached ? "cached" : "first bake");
}
BENCHMARK(BM_NavMeshBakeLargestScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_NavMeshCrowdStep(benchmark::State& state) {
    const int walkers = static_cast<int>(state.range(0));
    test::TempFolder folder("fp-bench-crowd");
    ScopedServices services(folder);
    Engine engine;
    engine.LoadSceneNow(kLargestScene);
    NavMeshSystem::Get().Bake();
    std::vector<NavMeshAgent*> agents;
    Random random(7);
    auto anywhere = [&] { return Vector3(random.Range(-60.0f, 60.0f), 0, random.Range(-60.0f, 60.0f)); };
    for (int i = 0; i < walkers; ++i) {
        GameObject* g = engine.CreateObject("Walker " + std::to_string(i));
        g->GetTransform().SetPosition(anywhere());
        agents.push_back(g->AddComponent<NavMeshAgent>());
    }
    for (auto _ : state) {
        for (NavMeshAgent* a : agents)
            if (!a->HasPath() && !a->PathPending()) a->SetDestination(anywhere());
        engine.Step(1.0f / 60);
    }
    state.counters["per walker"] = benchmark::Counter(static_cast<double>(walkers), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavMeshCrowdStep)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
