// One frame of the first scene with 25 and with 100 animals about: every animal chooses its goal,
// looks and listens on its interval, walks or hops its route or hunts, and the crowd steps the
// walkers. The cost should grow in step with the number of animals.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/runner/Services.h"
#include "foundation/SingletonBehaviour.h"
#include "support/TempFolder.h"
#include "wildlife/AnimalController.h"

#include <benchmark/benchmark.h>

namespace {

using namespace fp;

void BM_WildlifeFrame(benchmark::State& state) {
    const int animals = static_cast<int>(state.range(0));
    test::TempFolder folder("fp-bench-wildlife");
    ScopedServices services(folder);
    Engine engine;
    engine.LoadSceneNow("SCENE_01");
    NavMeshSystem::Get().SetCacheFolder({});
    Random random(11);
    for (int i = 0; i < animals; ++i) {
        // Four wolves to one hare, spread over the open snow.
        const Vector3 at(random.Range(-70.0f, 70.0f), 0, random.Range(-70.0f, 70.0f));
        GameObject* g = engine.Instantiate(i % 5 == 4 ? "RabbitModel" : "WolfModel", nullptr, at, Quaternion(1, 0, 0, 0));
        if (auto* animal = g ? g->GetComponent<AnimalController>() : nullptr) animal->InitOnSpawn();
    }
    engine.RunFrames(120, 1.0f / 60); // wired, on their routes, past the first goals
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["per animal"] = benchmark::Counter(static_cast<double>(animals), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WildlifeFrame)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
