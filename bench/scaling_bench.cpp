// Costs that must grow no faster than the work: attaching and detaching many handlers, creating
// and destroying many animators, destroying many root objects at once (a scene unload). Each runs
// at a quarter and at the full size; the full size must cost at most four times the quarter. The
// "Paired" forms time both sizes in turn and report the ratio within each pair.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// Paired runs: the quarter and the full size in turn, in one process, a pair per iteration. A
// shared machine's speed can drift by half from one minute to the next, so two sizes timed in separate
// benches compare two different machines; a pair shares its minute, and the ratio of each pair
// (its median over all pairs is "ratio") shows the growth itself. The pair's time is the one
// Google Benchmark reports.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// work(n) does the work at size n and returns the seconds of its measured part.
template <class Work>
void RunPaired(benchmark::State& state, int quarter, Work work) {
    std::vector<double> quarters, fulls, ratios;
    for (auto _ : state) {
        const double q = work(quarter);
        const double f = work(4 * quarter);
        state.SetIterationTime(q + f);
        quarters.push_back(q);
        fulls.push_back(f);
        ratios.push_back(f / q);
    }
    state.counters["quarter_us"] = Median(quarters) * 1e6;
    state.counters["full_us"] = Median(fulls) * 1e6;
    state.counters["ratio"] = Median(ratios);
}

template <class Body>
double SecondsOf(Body body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_EventAttachDetachPaired(benchmark::State& state) {
    std::vector<Handler> handlers(4000);
    Event<int> event;
    RunPaired(state, 1000, [&](int n) {
        return SecondsOf([&] {
            for (int i = 0; i < n; ++i) event.Attach(&handlers[i], &Handler::OnRaise);
            for (int i = 0; i < n; ++i) event.Detach(&handlers[i], &Handler::OnRaise);
        });
    });
    benchmark::DoNotOptimize(event.Count());
}
BENCHMARK(BM_EventAttachDetachPaired)->UseManualTime()->Unit(benchmark::kMicrosecond);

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

void CreateAndDestroyAnimators(Engine& engine, std::vector<GameObject*>& objects, int n) {
    objects.clear();
    for (int i = 0; i < n; ++i) {
        GameObject* g = engine.CreateObject("Animated");
        g->AddComponent<Animator>();
        objects.push_back(g);
    }
    for (GameObject* g : objects) Object::Destroy(g);
    engine.Step(1.0f / 60);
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
        CreateAndDestroyAnimators(engine, objects, n);
    }
    ReportAllocationsPerObject(state, test::AllocationCount() - before, n);
}
void BM_AnimatorsCreateDestroy(benchmark::State& state) { AnimatorsCreateDestroy(state, false); }
BENCHMARK(BM_AnimatorsCreateDestroy)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
void BM_AnimatorsCreateDestroyColdCache(benchmark::State& state) { AnimatorsCreateDestroy(state, true); }
BENCHMARK(BM_AnimatorsCreateDestroyColdCache)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
void BM_AnimatorsCreateDestroyPaired(benchmark::State& state) {
    Engine engine;
    engine.NewEmptyScene("Bench");
    std::vector<GameObject*> objects;
    objects.reserve(8000);
    RunPaired(state, 2000, [&](int n) { return SecondsOf([&] { CreateAndDestroyAnimators(engine, objects, n); }); });
}
BENCHMARK(BM_AnimatorsCreateDestroyPaired)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each root also carries a pending delayed call, as many game objects do.
void MakeRoots(Engine& engine, std::vector<GameObject*>& objects, int n) {
    objects.clear();
    for (int i = 0; i < n; ++i) {
        GameObject* g = engine.CreateObject("Root");
        g->GetTransform().Invoke("Later", 1e6f, [] {});
        objects.push_back(g);
    }
}

void DestroyAll(Engine& engine, const std::vector<GameObject*>& objects) {
    for (GameObject* g : objects) Object::Destroy(g);
    engine.Step(1.0f / 60);
}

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
        MakeRoots(engine, objects, n);
        if (coldCache) EvictCaches();
        before = test::AllocationCount();
        state.ResumeTiming();
        DestroyAll(engine, objects);
    }
    ReportAllocationsPerObject(state, destroyAllocations + test::AllocationCount() - before, n);
}
void BM_DestroyRootObjects(benchmark::State& state) { DestroyRootObjects(state, false); }
BENCHMARK(BM_DestroyRootObjects)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
void BM_DestroyRootObjectsColdCache(benchmark::State& state) { DestroyRootObjects(state, true); }
BENCHMARK(BM_DestroyRootObjectsColdCache)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
void BM_DestroyRootObjectsPaired(benchmark::State& state) {
    Engine engine;
    engine.NewEmptyScene("Bench");
    std::vector<GameObject*> objects;
    RunPaired(state, 4000, [&](int n) {
        MakeRoots(engine, objects, n);
        return SecondsOf([&] { DestroyAll(engine, objects); });
    });
}
BENCHMARK(BM_DestroyRootObjectsPaired)->UseManualTime()->Unit(benchmark::kMillisecond);

// What this machine makes of work that is linear by construction: the bytes a root object, its
// transform and its delayed call hold, laid out in one block and read in order three times (the
// unload's three passes), at the same two sizes. Its "ratio" is the floor the memory sets for
// the growth of any work that reads that much; above four, the unload's own growth is read
// against it.
void BM_MemoryWalkPaired(benchmark::State& state) {
    constexpr size_t kBytesPerObject = 448, kLine = 64;
    std::vector<char> memory(16000 * kBytesPerObject, 1);
    RunPaired(state, 4000, [&](int n) {
        return SecondsOf([&] {
            const size_t end = static_cast<size_t>(n) * kBytesPerObject;
            for (int pass = 0; pass < 3; ++pass)
                for (size_t at = 0; at < end; at += kLine) memory[at] = static_cast<char>(memory[at] + 1);
            benchmark::ClobberMemory();
        });
    });
}
BENCHMARK(BM_MemoryWalkPaired)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace fp
