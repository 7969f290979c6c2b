// Frostpath engine: the desktop's input: SDL2 keyboard, mouse, wheel and touch events turned
// into the input system's, and the window's focus and minimise turned into the application's
// focus and pause notifications.
//
// Use from the window loop:
//     SdlInput& sdlInput = SdlInput::Attach(engine, input, window);   // once, after the window opens
//     while (SDL_PollEvent(&e)) if (!sdlInput.Handle(e)) { ...window events, quit... }
// and step the engine as usual: events handled between frames are queued and pushed at the
// start of the next frame (when the input system polls its backends), so a press is seen for
// exactly one frame as "down" however the loop is timed. Nothing else is needed per frame.
//
// The cursor follows Cursor.lockState: Locked is SDL's relative mouse mode (motion is reported
// unscaled, the cursor hidden and held), Confined grabs the mouse in the window, None frees it.
// Relative mode is dropped while the window is out of focus and taken up again when it returns.
#pragma once

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fp {

class SdlInput final : public IInputBackend {
public:
    // window may be null (tests): sizes then come from the event's window, else the Screen.
    SdlInput(Engine& engine, SDL_Window* window);
    ~SdlInput() override;

    // Creates one and adds it to input, which owns it; it lives as long as the engine.
    static SdlInput& Attach(Engine& engine, InputSystem& input, SDL_Window* window);

    // Takes one SDL event. True when it was input and is fully dealt with here. Window events
    // return false even when focus or minimise was taken from them, so the caller still sees
    // resizes and the like; quit and everything else are the caller's too.
    bool Handle(const SDL_Event& event);

    void Poll(InputSystem& input) override;
    void OnCursorChanged(CursorLockMode mode, bool visible) override;

private:
    using Action = std::function<void(InputSystem&)>;
    // SDL window coordinates (top-left origin) as interface pixels (bottom-left, y up).
    Vector2 ToScreen(float x, float y, uint32_t windowId) const;
    Vector2 ScaleDelta(float dx, float dy, uint32_t windowId) const;
    std::pair<int, int> WindowSize(uint32_t windowId) const;
    int FingerFor(SDL_TouchID touch, SDL_FingerID finger, bool create);
    void ApplyCursor();
    void OnFocus(bool focused);

    Engine& _engine;
    SDL_Window* _window;
    std::vector<Action> _queue;
    std::map<SDL_Scancode, std::string> _heldKeys; // the name a key went down with, for its up
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> _fingers;
    CursorLockMode _lockMode = CursorLockMode::None;
    bool _cursorVisible = true;
    bool _focused = true;
    bool _minimised = false;
    bool _resyncMouse = false;
    bool _warnedRelative = false;
};

} // namespace fp
