// Costs that must grow no faster than the work: attaching and detaching many handlers, creating
// and destroying many animators, destroying many root objects at once (a scene unload). Each runs
// at a quarter and at the full size; the full size must cost at most four times the quarter.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace fp {
namespace {

// Heap allocations per object over the measured repetitions: a count the machine's load does
// not change, so growth shows even when the times are noisy.
void ReportAllocationsPerObject(benchmark::State& state, uint64_t allocations, int n) {
    state.counters["allocs/object"] = static_cast<double>(allocations) / static_cast<double>(state.iterations() * n);
}

struct Handler {
    long heard = 0;
    void OnRaise(int n) { heard += n; }
};

// Attached one by one, then detached in the order attached (each detach finds the oldest match).
void BM_EventAttachDetach(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<Handler> handlers(n);
    Event<int> event;
    for (auto _ : state) {
        for (auto& h : handlers) event.Attach(&h, &Handler::OnRaise);
        for (auto& h : handlers) event.Detach(&h, &Handler::OnRaise);
    }
    benchmark::DoNotOptimize(event.Count());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EventAttachDetach)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The owned-connections way: every handler detached through the token it was given.
void BM_EventConnectionsReset(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<Handler> handlers(n);
    Event<int> event;
    for (auto _ : state) {
        std::vector<EventConnections> wiring(n);
        for (size_t i = 0; i < n; ++i) wiring[i].Add(event, &handlers[i], &Handler::OnRaise);
        for (auto& w : wiring) w.Reset();
    }
    benchmark::DoNotOptimize(event.Count());
}
BENCHMARK(BM_EventConnectionsReset)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Reads a buffer larger than the last-level cache, so the measured work that follows finds
// none of its objects cached. At the quarter size the objects made just before fit in the
// cache and at the full size they do not; from a cold cache both sizes start alike, so the
// ratio of the two shows more of how the work grows and less of where the cache ends. Read,
// not written: the buffer's own lines then need no writing back during the measured work.
void EvictCaches() {
    static const std::vector<char> buffer(64u << 20, 1);
    long sum = 0;
    for (size_t i = 0; i < buffer.size(); i += 64) sum += buffer[i];
    benchmark::DoNotOptimize(sum);
}

// The bench's own list of objects is kept across repetitions: a fresh one per repetition is
// freed in the measured region, and at the larger size that free alone makes the allocator
// consolidate the whole heap, which the smaller size never pays.
void AnimatorsCreateDestroy(benchmark::State& state, bool coldCache) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.NewEmptyScene("Bench");
    std::vector<GameObject*> objects;
    objects.reserve(n);
    const uint64_t before = test::AllocationCount();
    for (auto _ : state) {
        if (coldCache) {
            state.PauseTiming();
            EvictCaches();
            state.ResumeTiming();
        }
        objects.clear();
        for (int i = 0; i < n; ++i) {
            GameObject* g = engine.CreateObject("Animated");
            g->AddComponent<Animator>();
            objects.push_back(g);
        }
        for (GameObject* g : objects) Object::Destroy(g);
        engine.Step(1.0f / 60);
    }
    ReportAllocationsPerObject(state, test::AllocationCount() - before, n);
}
void BM_AnimatorsCreateDestroy(benchmark::State& state) { AnimatorsCreateDestroy(state, false); }
BENCHMARK(BM_AnimatorsCreateDestroy)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
void BM_AnimatorsCreateDestroyColdCache(benchmark::State& state) { AnimatorsCreateDestroy(state, true); }
BENCHMARK(BM_AnimatorsCreateDestroyColdCache)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Each root also carries a pending delayed call, as many game objects do.
void DestroyRootObjects(benchmark::State& state, bool coldCache) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.NewEmptyScene("Bench");
    std::vector<GameObject*> objects;
    uint64_t before = test::AllocationCount();
    uint64_t destroyAllocations = 0; // the measured part's only, not the setup's
    for (auto _ : state) {
        state.PauseTiming();
        destroyAllocations += test::AllocationCount() - before;
        objects.clear();
        for (int i = 0; i < n; ++i) {
            GameObject* g = engine.CreateObject("Root");
            g->GetTransform().Invoke("Later", 1e6f, [] {});
            objects.push_back(g);
        }
        if (coldCache) EvictCaches();
        before = test::AllocationCount();
        state.ResumeTiming();
        for (GameObject* g : objects) Object::Destroy(g);
        engine.Step(1.0f / 60);
    }
    ReportAllocationsPerObject(state, destroyAllocations + test::AllocationCount() - before, n);
}
void BM_DestroyRootObjects(benchmark::State& state) { DestroyRootObjects(state, false); }
BENCHMARK(BM_DestroyRootObjects)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
void BM_DestroyRootObjectsColdCache(benchmark::State& state) { DestroyRootObjects(state, true); }
BENCHMARK(BM_DestroyRootObjectsColdCache)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace fp
