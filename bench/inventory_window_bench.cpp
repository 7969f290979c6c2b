// Opening the inventory window on a full backpack of 130 cells in the first scene: the open
// (every cell drawn with its icon, count and condition, the craft panel's conditions) and the
// frame that follows, then the close and its frame.
#include "support/BootedGame.h"

#include "engine/core/Log.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/Item.h"
#include "player/PlayerManager.h"

#include <benchmark/benchmark.h>

namespace {

void BM_InventoryWindowOpen130Cells(benchmark::State& state) {
    using namespace fp;
    const bool logWas = Log::Enabled();
    Log::SetEnabled(false);
    {
        test::BootedGame game;
        Engine& engine = game.GetEngine();
        PlayerManager* player = game.ReachFirstScene() ? PlayerManager::Instance() : nullptr;
        InventoryManager* inventory = player ? player->Inventory() : nullptr;
        if (!inventory || !inventory->View()) {
            state.SkipWithError("the first scene has no inventory window");
            Log::SetEnabled(logWas);
            return;
        }
        inventory->Weight().SetMaxWeight(1000);
        Item* knife = engine.GetContent().Find<Item>("Knife");
        while (inventory->Add(knife, 1)) {
        }
        engine.RunFrames(120, 1.0f / 60); // the scene settles: the navigation mesh, the starting contents
        int filled = 0;
        for (const SlotPtr& cell : inventory->Items()) filled += cell && cell->HasItem() ? 1 : 0;
        for (auto _ : state) {
            inventory->View()->OpenInventoryButtonPressed();
            engine.Step(1.0f / 60);
            inventory->View()->CloseInventoryButtonPressed();
            engine.Step(1.0f / 60);
        }
        state.counters["cells"] = filled;
    }
    Log::SetEnabled(logWas);
}
BENCHMARK(BM_InventoryWindowOpen130Cells)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
