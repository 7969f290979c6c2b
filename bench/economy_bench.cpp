// The economy's share of a frame: a first scene booted with every economy system alive (adverts,
// purchases, analytics, the shop with its kit countdown and pick-up box), and 1,000 analytics
// events sent by the hub in one frame to the local services, which write them to the data folder.
#include "support/BootedGame.h"

#include "economy/AnalyticsSystem.h"
#include "economy/Shop.h"
#include "foundation/InternetConnectionSystem.h"
#include "player/PlayerManager.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EconomyFrameInTheFirstScene(benchmark::State& state) {
    fp::test::BootedGame game;
    if (!game.ReachFirstScene()) {
        state.SkipWithError("the first scene did not load");
        return;
    }
    fp::Engine& engine = game.GetEngine();
    engine.RunFrames(300, 1.0f / 60); // the store and the records are ready, the scene wired
    if (fp::PlayerManager* player = fp::PlayerManager::Instance()) player->TryOpenShop();
    for (auto _ : state) engine.Step(1.0f / 60);
    benchmark::DoNotOptimize(fp::AnalyticsSystem::Instance());
}
BENCHMARK(BM_EconomyFrameInTheFirstScene)->Unit(benchmark::kMicrosecond);

void BM_ThousandAnalyticsEventsInOneFrame(benchmark::State& state) {
    fp::test::BootedGame game;
    if (!game.ReachFirstScene()) {
        state.SkipWithError("the first scene did not load");
        return;
    }
    fp::Engine& engine = game.GetEngine();
    engine.RunFrames(120, 1.0f / 60);
    fp::AnalyticsSystem* hub = fp::AnalyticsSystem::Instance();
    if (fp::InternetConnectionSystem* net = fp::InternetConnectionSystem::Instance()) {
        net->SetEnabled(false); // the line stays up for the whole run
        net->_internetEnabled = true;
    }
    if (!hub) {
        state.SkipWithError("no analytics hub");
        return;
    }
    hub->SetEvents();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) fp::Shop::OnAddRVMoney.Raise(i);
        engine.Step(1.0f / 60);
    }
}
BENCHMARK(BM_ThousandAnalyticsEventsInOneFrame)->Unit(benchmark::kMillisecond);

} // namespace
