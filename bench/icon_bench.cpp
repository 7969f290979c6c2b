// The interface's icons: building the icon atlas on a first start (rasterising every icon content
// names) and on a later one (read back from the data folder's cache), and building the HUD's
// triangles with every icon on screen at once, as a full inventory would show them.
#if defined(FROSTPATH_HAS_DESKTOP)
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/desktop/IconAtlas.h"
#include "engine/desktop/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace fp {
namespace {

namespace fs = std::filesystem;

IconSource Source(const fs::path& cache) {
    IconSource s;
    s.iconSet = IconSource::DefaultIconSet();
    s.table = fs::path(FROSTPATH_SOURCE_CONTENT) / "icons.json";
    s.cacheDir = cache;
    return s;
}

void BM_IconAtlasFirstStart(benchmark::State& state) {
    const IconSource source = Source({});
    // The run ends with an error before the timed loop, so a machine without the icon set reports
    // no time at all rather than a misleading one.
    if (!fs::is_regular_file(source.iconSet)) return state.SkipWithError("the icon set is not installed (scripts/setup)");
    for (auto _ : state) {
        // A fresh atlas in each pass, so no pass can reuse what an earlier one built in memory.
        IconAtlas atlas;
        benchmark::DoNotOptimize(atlas.Build(source));
    }
}
BENCHMARK(BM_IconAtlasFirstStart)->Unit(benchmark::kMillisecond);

void BM_IconAtlasCached(benchmark::State& state) {
    const fs::path cache = fs::temp_directory_path() / "fp-icon-bench";
    const IconSource source = Source(cache);
    if (!fs::is_regular_file(source.iconSet)) return state.SkipWithError("the icon set is not installed (scripts/setup)");
    // Fills the cache before the timing starts. The benchmark library may call this function
    // several times with different iteration counts, and the folder is removed after the loop, so
    // each call has to warm it again.
    IconAtlas warm;
    warm.Build(source);
    for (auto _ : state) {
        IconAtlas atlas;
        atlas.Build(source);
        // A pass that built the icons afresh would time the wrong work, so it ends the benchmark
        // as an error.
        if (!atlas.FromCache()) return state.SkipWithError("the cache was not used");
    }
    fs::remove_all(cache);
}
BENCHMARK(BM_IconAtlasCached)->Unit(benchmark::kMillisecond);

void BM_HudWithEveryIcon(benchmark::State& state) {
    const IconSource source = Source({});
    if (!fs::is_regular_file(source.iconSet)) return state.SkipWithError("the icon set is not installed (scripts/setup)");
    // The log switch outlives this benchmark, so the earlier setting is kept and put back at the
    // end.
    const bool logWas = Log::Enabled();
    Log::SetEnabled(false);
    Screen::SetSize(1920, 1080);
    Engine engine;
    engine.NewEmptyScene("hud");
    UiRenderer renderer;
    renderer.Init("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", engine.GetContent());
    renderer.LoadIcons(source);
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    const Json table = Json::parse(std::ifstream(source.table));
    int i = 0;
    for (const auto& [sprite, entry] : table.items()) {
        GameObject* g = engine.CreateObject(sprite, &canvas->GetTransform());
        auto* rect = g->AddComponent<RectTransform>();
        // Rows of 12 icons, 140 apart, which leaves 20 between their edges. Integer division gives
        // the row: icon 13 is in column 1 of row 1, at x -660 and y -310.
        rect->anchoredPosition = {static_cast<float>(i % 12) * 140 - 800, static_cast<float>(i / 12) * 140 - 450};
        rect->sizeDelta = {120, 120};
        g->AddComponent<Image>()->sprite = sprite;
        GameObject* label = engine.CreateObject("Count", &g->GetTransform());
        label->AddComponent<RectTransform>()->sizeDelta = {120, 30};
        label->AddComponent<Text>()->text = "x" + std::to_string(i + 1);
        ++i;
    }
    // One step lets the new objects start before the timing; the loop then repeats only the
    // building of the triangles, for a scene that no longer changes.
    engine.Step(1.0f / 60);
    for (auto _ : state) {
        renderer.Build(engine);
        benchmark::DoNotOptimize(renderer.Vertices().data());
    }
    state.counters["icons"] = static_cast<double>(renderer.Icons().Count());
    state.counters["batches"] = static_cast<double>(renderer.Batches().size());
    Log::SetEnabled(logWas);
}
BENCHMARK(BM_HudWithEveryIcon)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace fp
#endif
