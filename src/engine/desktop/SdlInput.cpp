#include "engine/desktop/SdlInput.h"

#include "engine/core/Log.h"
#include "engine/ui/Screen.h"

namespace fp {

SdlInput::SdlInput(Engine& engine, SDL_Window* window) : _engine(engine), _window(window) {
    // Mouse look wants raw counts: with scaling on, SDL multiplies relative motion by the
    // desktop's pointer speed and the look sensitivity setting stops meaning one thing.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
}

SdlInput::~SdlInput() {
    // Leave the desktop its cursor even if the game ends while looking around.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        if (_window) SDL_SetWindowGrab(_window, SDL_FALSE);
        SDL_ShowCursor(SDL_ENABLE);
    }
}

SdlInput& SdlInput::Attach(Engine& engine, InputSystem& input, SDL_Window* window) {
    return static_cast<SdlInput&>(input.AddBackend(std::make_unique<SdlInput>(engine, window)));
}

std::pair<int, int> SdlInput::WindowSize(uint32_t windowId) const {
    SDL_Window* w = _window;
    if (!w && windowId != 0 && SDL_WasInit(SDL_INIT_VIDEO)) w = SDL_GetWindowFromID(windowId);
    int width = 0, height = 0;
    if (w) SDL_GetWindowSize(w, &width, &height);
    if (width <= 0 || height <= 0) return {Screen::Width(), Screen::Height()};
    return {width, height};
}

Vector2 SdlInput::ToScreen(float x, float y, uint32_t windowId) const {
    const auto [w, h] = WindowSize(windowId);
    const Vector2 screen = Screen::Size();
    // The interface may be laid out at another size than the window's points (high-DPI).
    return {x * screen.x / static_cast<float>(w), screen.y - y * screen.y / static_cast<float>(h)};
}

Vector2 SdlInput::ScaleDelta(float dx, float dy, uint32_t windowId) const {
    const auto [w, h] = WindowSize(windowId);
    const Vector2 screen = Screen::Size();
    return {dx * screen.x / static_cast<float>(w), -dy * screen.y / static_cast<float>(h)};
}

int SdlInput::FingerFor(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    const auto key = std::make_pair(touch, finger);
    if (auto it = _fingers.find(key); it != _fingers.end()) return it->second;
    if (!create) return -1;
    // SDL's finger ids are large and device-made; game code expects small ones that are reused,
    // the lowest free first.
    int id = 0;
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& [k, v] : _fingers)
            if (v == id) { taken = true; ++id; break; }
    }
    _fingers[key] = id;
    return id;
}

namespace {
bool ToMouseButton(uint8_t sdlButton, MouseButton& out) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
    default: return false; // side buttons: the game has no use for them
    }
}
} // namespace

bool SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: {
        if (event.key.repeat) return true;
        std::string name = SDL_GetKeyName(event.key.keysym.sym);
        if (name.empty()) name = SDL_GetScancodeName(event.key.keysym.scancode);
        if (name.empty()) return true;
        _heldKeys[event.key.keysym.scancode] = name;
        _queue.push_back([name](InputSystem& in) { in.KeyDown(name); });
        return true;
    }
    case SDL_KEYUP: {
        // Released under the name it was pressed with, even if the layout changed meanwhile,
        // so no key stays held for ever.
        auto it = _heldKeys.find(event.key.keysym.scancode);
        if (it == _heldKeys.end()) return true;
        std::string name = std::move(it->second);
        _heldKeys.erase(it);
        _queue.push_back([name](InputSystem& in) { in.KeyUp(name); });
        return true;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true; // a touch already reported itself
        if (_lockMode == CursorLockMode::Locked) {
            const Vector2 d = ScaleDelta(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel), event.motion.windowID);
            _queue.push_back([d](InputSystem& in) { in.MouseMotion(d); });
        } else {
            const Vector2 p = ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), event.motion.windowID);
            _queue.push_back([p](InputSystem& in) { in.MousePosition(p); });
        }
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return true;
        MouseButton b;
        if (!ToMouseButton(event.button.button, b)) return true;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (_lockMode != CursorLockMode::Locked) {
            // The press lands where the button event says, even if no motion came before it.
            const Vector2 p = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y), event.button.windowID);
            _queue.push_back([p](InputSystem& in) { in.MousePosition(p); });
        }
        _queue.push_back([b, down](InputSystem& in) { down ? in.MouseButtonDown(b) : in.MouseButtonUp(b); });
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
        Vector2 d{event.wheel.preciseX, event.wheel.preciseY};
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
        _queue.push_back([d](InputSystem& in) { in.MouseWheel(d); });
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touches SDL makes up from the mouse would press everything twice.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
        const int id = FingerFor(event.tfinger.touchId, event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (id < 0) return true; // motion or lift of a finger that went down before we looked
        const Vector2 screen = Screen::Size();
        const Vector2 p{event.tfinger.x * screen.x, (1.0f - event.tfinger.y) * screen.y};
        if (event.type == SDL_FINGERDOWN) _queue.push_back([id, p](InputSystem& in) { in.TouchDown(id, p); });
        else if (event.type == SDL_FINGERMOTION) _queue.push_back([id, p](InputSystem& in) { in.TouchMove(id, p); });
        else {
            _fingers.erase(std::make_pair(event.tfinger.touchId, event.tfinger.fingerId));
            _queue.push_back([id, p](InputSystem& in) { in.TouchUp(id, p); });
        }
        return true;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: OnFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: OnFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!_minimised) {
                _minimised = true;
                _queue.push_back([this](InputSystem&) { _engine.SetApplicationPaused(true); });
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (_minimised) {
                _minimised = false;
                _queue.push_back([this](InputSystem&) { _engine.SetApplicationPaused(false); });
            }
            break;
        default: break;
        }
        return false;
    default: return false;
    }
}

void SdlInput::OnFocus(bool focused) {
    if (_focused == focused) return;
    _focused = focused;
    if (!focused) {
        // Keys and buttons released while away never send their ups to us; let go of them all now,
        // and of every finger, whose lifts we will not see either.
        _heldKeys.clear();
        _fingers.clear();
        _queue.push_back([](InputSystem& in) { in.ReleaseAll(); });
    }
    _queue.push_back([this, focused](InputSystem&) { _engine.SetApplicationFocus(focused); });
    ApplyCursor();
}

void SdlInput::Poll(InputSystem& input) {
    if (_resyncMouse && SDL_WasInit(SDL_INIT_VIDEO)) {
        // The cursor came back where SDL left it, not where the look code's motion moved ours.
        _resyncMouse = false;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        input.MousePosition(ToScreen(static_cast<float>(x), static_cast<float>(y), 0));
    }
    // An action may make game code queue nothing here, but take the list first all the same.
    std::vector<Action> queued;
    queued.swap(_queue);
    for (Action& a : queued) a(input);
}

void SdlInput::OnCursorChanged(CursorLockMode mode, bool visible) {
    if (_lockMode == CursorLockMode::Locked && mode != CursorLockMode::Locked) _resyncMouse = true;
    _lockMode = mode;
    _cursorVisible = visible;
    ApplyCursor();
}

void SdlInput::ApplyCursor() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Out of focus the player must have their mouse back, whatever the game asked for.
    const CursorLockMode mode = _focused ? _lockMode : CursorLockMode::None;
    const bool relative = mode == CursorLockMode::Locked;
    if (SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE) != 0 && relative) {
        if (!_warnedRelative) Log::Warning("input: relative mouse mode is not available ({}); the cursor is grabbed instead", SDL_GetError());
        _warnedRelative = true;
    }
    if (_window) SDL_SetWindowGrab(_window, mode != CursorLockMode::None ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(!relative && (_cursorVisible || !_focused) ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace fp
