// Mouse motion a scenario hands to the game's input at the next frame, as a player's hand would.
#pragma once

#include "engine/input/InputSystem.h"

namespace fp::test {

struct ScriptedMouse : IInputBackend {
    Vector2 pending{0, 0};
    void Poll(InputSystem& in) override {
        if (pending.x != 0 || pending.y != 0) in.MouseMotion(pending);
        pending = {0, 0};
    }
};

} // namespace fp::test
