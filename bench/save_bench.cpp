// One full save of the game with its encrypted records: the clock, the level system, tasks,
// quests, the daily reward, the location, money and tutorial records, put in place together.
#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "foundation/SaveSystem.h"
#include "foundation/Settings.h"
#include "foundation/TimeSystem.h"
#include "progression/PlayerLevelSystem.h"
#include "progression/QuestSystem.h"
#include "progression/TaskSystem.h"

#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void BM_FullSaveWithEncoding(benchmark::State& state) {
    using namespace fp;
    const test::TempFolder folder("fp-save-bench");
    {
        ScopedServices services(folder);
        Engine engine;
        GameObject* systems = engine.CreateObject("Systems");
        engine.MoveToPersistent(*systems);
        SaveSystem* save = systems->AddComponent<SaveSystem>();
        systems->AddComponent<Settings>();
        systems->AddComponent<TimeSystem>();
        systems->AddComponent<PlayerLevelSystem>();
        engine.NewEmptyScene("SCENE_03_1");
        engine.CreateObject("Tasks")->AddComponent<TaskSystem>();
        engine.CreateObject("Quests")->AddComponent<QuestSystem>();
        save->Save(false, false); // the first save has no backups to keep yet
        for (auto _ : state) save->Save(false, false);
    }
}
BENCHMARK(BM_FullSaveWithEncoding)->Unit(benchmark::kMillisecond);

} // namespace
