// The inventory's records for a full backpack of 130 cells: one save and one load, the load
// linking the hotbar and taking the hand again.
#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "items/InventoryManager.h"
#include "items/ItemsList.h"

#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>

namespace {

void BM_InventorySaveAndLoad130Cells(benchmark::State& state) {
    using namespace fp;
    // Declared outside the inner block, so the engine and the services are gone before the folder
    // object is destroyed.
    const test::TempFolder folder("fp-inventory-bench");
    {
        ScopedServices services(folder);
        Engine engine;
        engine.NewEmptyScene("Inventory");
        engine.Instantiate("ItemsList");
        Json cells = Json::array(), hotbar = Json::array();
        for (int i = 0; i < 130; ++i) cells.push_back(Json{{"name", fmt::format("Cell {}", i)}});
        for (int i = 0; i < 4; ++i) hotbar.push_back(Json{{"name", fmt::format("Hotbar {}", i)}});
        // The holder names in the fields have to match the names of the two children, Slots with
        // the 130 cells and Hotbar with its 4.
        const Json json = {
            {"name", "Inventory"},
            {"components", {{{"type", "InventoryManager"}, {"fields", {{"_maxWeight", 1000.0}, {"_hotbarSlotHolder", "Hotbar"}}}},
                            {{"type", "InventorySlotView"}, {"fields", {{"_slotHolder", "Slots"}}}}}},
            {"children", {{{"name", "Slots"}, {"children", cells}}, {{"name", "Hotbar"}, {"children", hotbar}}}},
        };
        auto* inventory = engine.InstantiateJson(json, "bench")->GetComponent<InventoryManager>();
        engine.RunFrames(20, 1.0f / 60);
        Item* knife = engine.GetContent().Find<Item>("Knife");
        // Adds one knife at a time until Add returns false, which is the only way out of the loop.
        while (inventory->Add(knife, 1)) {
        }
        for (auto _ : state) {
            // Saving first gives the load a record of the contents just held, so each pass starts
            // from the same backpack.
            inventory->SaveInventoryData();
            inventory->LoadInventoryData();
        }
        // This counts knives, which equals the number of filled cells when each cell holds one.
        state.counters["cells"] = static_cast<double>(inventory->GetItemCount(knife));
    }
}
BENCHMARK(BM_InventorySaveAndLoad130Cells)->Unit(benchmark::kMillisecond);

} // namespace
