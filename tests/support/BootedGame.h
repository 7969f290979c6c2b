// The game booted as a player has it, in-process: a fresh data folder, the boot scene, the
// consent panel answered through the input script, then the first tutorial scene.
#pragma once

#include "engine/core/Engine.h"
#include "engine/runner/Services.h"

#include "support/TempFolder.h"

#include <memory>

namespace fp::test {

class BootedGame {
public:
    BootedGame();
    ~BootedGame();
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    // Steps frames of dt until "SCENE_01" is the active scene; false if it never became so.
    bool ReachFirstScene(float dt = 1.0f / 60);
    Engine& GetEngine() { return *_engine; }

private:
    TempFolder _folder{"fp-boot"};
    ScopedServices _services{_folder};
    std::unique_ptr<Engine> _engine;
};

} // namespace fp::test
