// One frame of the player in the first game scene with every look-ray on: movement, look, touch
// glue, the ray tiers against the scene's physics, needs and the hub.
#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "player/PlayerManager.h"
#include "player/RigidbodyFirstPersonController.h"
#include "player/Vision.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace fp {
namespace {

void BM_PlayerFrameInScene01(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "fp-player-bench";
    std::filesystem::remove_all(folder);
    ScopedServices services{folder};
    Engine engine;
    if (!engine.LoadSceneNow("SCENE_01")) {
        state.SkipWithError("SCENE_01 did not load");
        return;
    }
    engine.RunFrames(30, 1.0f / 60.0f);
    PlayerManager* player = PlayerManager::Instance();
    Vision* vision = player ? player->Vision() : nullptr;
    if (!vision || !player->Controller()) {
        state.SkipWithError("the scene has no player with look-rays");
        return;
    }
    vision->Enable(); // the aim ray too
    player->Controller()->RunAxis = {0.3f, 1.0f};
    for (auto _ : state) engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_PlayerFrameInScene01)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace fp
