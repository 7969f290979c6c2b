/*
 * Builds a headless engine whose input script accepts the consent panel, then loads the boot
 * scene. ReachFirstScene steps frames from there, so the script can play and the first scene come
 * up.
 */
#include "support/BootedGame.h"

#include "engine/input/InputSystem.h"
#include "engine/runner/LaunchOptions.h"
#include "engine/runner/Runner.h"
#include "engine/runner/Script.h"
#include "engine/runner/UiBridge.h"

#include <filesystem>

namespace fp::test {

namespace {
constexpr const char* kConsentScript = "wait 0.5\n"
                                       "click \"UI/FTUE Panel/Accept Button\"\n"
                                       "wait 1.5\n";
// At the default dt of 1/60 these 1200 frames are 20 seconds of game time; a smaller dt covers
// less.
constexpr int kMaxBootFrames = 60 * 20;
} // namespace

BootedGame::BootedGame() {
    LaunchOptions::SetHeadless(true);
    _engine = std::make_unique<Engine>();
    Engine& engine = *_engine;
    const std::filesystem::path table = engine.GetContent().Root() / "Localization.csv";
    if (std::filesystem::exists(table)) Services::Localization().LoadCsv(table);
    InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>());
    ConnectPointerInput(engine, input);
    input.AddBackend(std::make_unique<ScriptPlayer>(engine, ParseScript(kConsentScript, "consent"), MakeWidgetLocator(engine)));
    engine.LoadSceneNow(Runner::BootScene);
}

// The engine goes first, while the services and data folder it ran on still exist.
BootedGame::~BootedGame() { _engine.reset(); }

bool BootedGame::ReachFirstScene(float dt) {
    for (int i = 0; i < kMaxBootFrames; ++i) {
        if (_engine->ActiveScene() && _engine->ActiveScene()->Name() == "SCENE_01") return true;
        _engine->Step(dt);
    }
    return false;
}

} // namespace fp::test
