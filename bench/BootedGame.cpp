/*
 * Boots the game headless and steps it until the first scene is active. The constructor creates
 * the engine, adds input with a scripted player that accepts the consent panel, and loads the boot
 * scene. ReachFirstScene then runs the frames in which that script plays, so it has to come before
 * anything that needs the first scene.
 */
#include "BootedGame.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runner/LaunchOptions.h"
#include "engine/runner/Runner.h"
#include "engine/runner/Script.h"
#include "engine/runner/UiBridge.h"

#include <filesystem>

namespace fp::bench {

namespace {
constexpr const char* kConsentScript = "wait 0.5\n"
                                       "click \"UI/FTUE Panel/Accept Button\"\n"
                                       "wait 1.5\n";
// A limit in frames, not seconds: 1200 steps are 20 seconds at a dt of 1/60 and 10 at 1/120.
constexpr int kMaxBootFrames = 60 * 20;
} // namespace

BootedGame::BootedGame() {
    // Set before the engine is constructed, so the option is already in place while that happens.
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

// The body runs before the members are destroyed, so the engine goes first whatever the order of
// their declaration.
BootedGame::~BootedGame() { _engine.reset(); }

bool BootedGame::ReachFirstScene(float dt) {
    for (int i = 0; i < kMaxBootFrames; ++i) {
        if (_engine->ActiveScene() && _engine->ActiveScene()->Name() == "SCENE_01") return true;
        _engine->Step(dt);
    }
    return false;
}

void AddStaticPropsAndZones(Engine& engine, int props, int zones) {
    GameObject* root = engine.CreateObject("Bench Props");
    for (int i = 0; i < props; ++i) {
        GameObject* g = engine.CreateObject("Prop", &root->GetTransform());
        // Prop 1 lands at x -113, z -97; the pattern repeats after 300 props.
        g->GetTransform().SetPosition({static_cast<float>((i * 37) % 300 - 150), 0.5f, static_cast<float>((i * 53) % 300 - 150)});
        g->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    }
    for (int i = 0; i < zones; ++i) {
        GameObject* g = engine.CreateObject("Zone", &root->GetTransform());
        g->GetTransform().SetPosition({static_cast<float>((i * 41) % 280 - 140), 1, static_cast<float>((i * 67) % 280 - 140)});
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize({4, 3, 4});
        box->SetIsTrigger(true);
    }
}

} // namespace fp::bench
