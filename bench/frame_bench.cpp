// One engine frame at the scale of a busy game scene: 10,000 components with an Update,
// 1,000 delayed calls waiting their turn, and an event with 1,000 handlers raised every frame.
// The time per iteration is the time per frame.
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

#include <benchmark/benchmark.h>

namespace {

using namespace fp;

Event<int> g_tick;

class Ticker : public Component {
    FP_TYPE(Ticker, Component)
public:
    long updates = 0;
    void Update() override { ++updates; }
};

// Raises the shared event once a frame, as a clock's tick would.
class TickSource : public Component {
    FP_TYPE(TickSource, Component)
public:
    void Update() override { g_tick.Raise(1); }
};

struct Listener {
    long heard = 0;
    void OnTick(int n) { heard += n; }
};

void BM_FrameWith10kUpdates1kInvokes1kHandlers(benchmark::State& state) {
    Engine engine;
    engine.NewEmptyScene("Bench");
    for (int i = 0; i < 100; ++i) {
        GameObject* group = engine.CreateObject("Group " + std::to_string(i));
        for (int j = 0; j < 100; ++j) engine.CreateObject("Ticker", &group->GetTransform())->AddComponent<Ticker>();
    }
    GameObject* timers = engine.CreateObject("Timers");
    auto* source = timers->AddComponent<TickSource>();
    // Far in the future, so they stay pending for the whole run: the cost of carrying them.
    for (int i = 0; i < 1000; ++i) source->Invoke("Later " + std::to_string(i % 10), 1e6f + i, [] {});
    std::vector<Listener> listeners(1000);
    for (auto& l : listeners) g_tick.Attach(&l, &Listener::OnTick);

    engine.Step(1.0f / 60); // the Starts are not part of a steady frame
    for (auto _ : state) engine.Step(1.0f / 60);

    state.counters["pending_invokes"] = engine.PendingInvokeCount();
    benchmark::DoNotOptimize(listeners[0].heard);
    for (auto& l : listeners) g_tick.Detach(&l, &Listener::OnTick);
}
BENCHMARK(BM_FrameWith10kUpdates1kInvokes1kHandlers); // ns per frame

} // namespace
