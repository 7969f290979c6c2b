// Frostpath engine: the input state behind the Input facade, and the boundary backends feed.
//
// At the start of each frame the system ages last frame's transitions (keys and buttons that
// went down or up, touch phases, motion), then asks every backend to push this frame's events.
// Pointer input (mouse buttons and motion, touches) is also passed to a pointer sink, the UI's
// event system, so widgets see the same presses game code polls.
#pragma once

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

class InputSystem;

// A source of input events: the script player, later the desktop window.
class IInputBackend {
public:
    virtual ~IInputBackend() = default;
    // Called once per frame, at its start, to push the events that happened since the last call.
    virtual void Poll(InputSystem& input) = 0;
    // The cursor's wanted state changed (the desktop backend switches relative mouse mode).
    virtual void OnCursorChanged(CursorLockMode /*mode*/, bool /*visible*/) {}
};

// Receives pointer presses by pointer id: touches by finger id, the mouse buttons as -1 (left),
// -2 (right) and -3 (middle). Positions as Input's.
class IPointerSink {
public:
    virtual ~IPointerSink() = default;
    virtual void PointerDown(int pointerId, Vector2 position) = 0;
    virtual void PointerMove(int pointerId, Vector2 position) = 0;
    virtual void PointerUp(int pointerId, Vector2 position) = 0;
    // The mouse wheel turned (y positive away from the player) with the mouse at position.
    virtual void PointerScroll(int /*pointerId*/, Vector2 /*position*/, Vector2 /*delta*/) {}
};

class InputSystem final : public EngineSystem {
public:
    static constexpr int MousePointerId(MouseButton b) { return -1 - static_cast<int>(b); }

    InputSystem();

    // The system of the current engine, or null.
    static InputSystem* Current();

    void OnFrameBegin() override;

    IInputBackend& AddBackend(std::unique_ptr<IInputBackend> backend);
    void RemoveBackend(const IInputBackend& backend);
    // Not owned; null disconnects. The sink must outlive its connection (engine systems do).
    void SetPointerSink(IPointerSink* sink) { _pointerSink = sink; }
    IPointerSink* PointerSink() const { return _pointerSink; }

    // Events, pushed by backends (or tests) during Poll or between frames.
    void KeyDown(std::string_view name);
    void KeyUp(std::string_view name);
    void MouseMotion(Vector2 delta);            // relative, y up; moves the position too
    void MousePosition(Vector2 position);       // absolute; the difference counts as motion
    void MouseButtonDown(MouseButton button);
    void MouseButtonUp(MouseButton button);
    void MouseWheel(Vector2 delta);
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    // Everything released, as when the window loses focus.
    void ReleaseAll();

    // State, as the facade reads it.
    const std::vector<Touch>& Touches() const { return _touches; }
    Vector2 MousePositionNow() const { return _mousePosition; }
    Vector2 MouseDeltaNow() const { return _mouseDelta; }
    Vector2 ScrollDelta() const { return _scroll; }
    bool Button(int button) const { return InRange(button) && _buttonHeld[button]; }
    bool ButtonDown(int button) const { return InRange(button) && _buttonDown[button]; }
    bool ButtonUp(int button) const { return InRange(button) && _buttonUp[button]; }
    bool Key(std::string_view name) const;
    bool KeyWentDown(std::string_view name) const;
    bool KeyWentUp(std::string_view name) const;
    bool AnyHeld() const;

    CursorLockMode LockState() const { return _lockState; }
    bool CursorVisible() const { return _cursorVisible; }
    void SetCursor(CursorLockMode mode, bool visible);

    // Where the mouse starts: the middle of a 1920x1080 screen.
    static constexpr Vector2 DefaultMousePosition{960.0f, 540.0f};

private:
    static bool InRange(int button) { return button >= 0 && button < 3; }
    static std::string Normalize(std::string_view keyName);
    Touch* FindTouch(int fingerId);

    std::vector<std::unique_ptr<IInputBackend>> _backends;
    std::vector<IInputBackend*> _polling; // this frame's snapshot, kept so a frame allocates nothing
    IPointerSink* _pointerSink = nullptr;

    std::vector<Touch> _touches;
    Vector2 _mousePosition = DefaultMousePosition;
    Vector2 _mouseDelta{0, 0};
    Vector2 _scroll{0, 0};
    std::array<bool, 3> _buttonHeld{}, _buttonDown{}, _buttonUp{};
    std::set<std::string, std::less<>> _keysHeld, _keysDown, _keysUp;
    CursorLockMode _lockState = CursorLockMode::None;
    bool _cursorVisible = true;
};

} // namespace fp
