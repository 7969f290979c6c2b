// Frostpath: the pause window the player hub creates (the game-over and sleep windows have
// headers of their own). It is filled in with the screens; the hub only needs it to exist and to
// know the HUD.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class GameUI;

class PauseUI : public Component {
    FP_TYPE(PauseUI, Component)
public:
    void SetGameUI(GameUI* gameUI) { _gameUI = gameUI; }
    GameUI* HUD() const { return _gameUI; }
    static void Describe(TypeBuilder<PauseUI>&) {}

    // Leaving the window may have changed the look sensitivity setting.
    static inline Event<> OnChangeSensitivity;
    // The player confirmed the stuck rescue; the window has closed.
    static inline Event<> OnStuckedTeleport;
    // The window closed and play goes on.
    static inline Event<> OnClosePauseWindow;

private:
    GameUI* _gameUI = nullptr;
};

} // namespace fp
