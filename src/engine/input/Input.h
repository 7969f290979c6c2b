// Frostpath engine: what the player is pressing this frame, read by game code as
// Input::GetKey("W"), Input::GetTouch(0) and friends, and the desktop cursor's state.
//
// Screen positions are pixels with the origin at the bottom left and y pointing up, the
// convention the look and joystick code is written for. Keys are named as SDL names them
// ("W", "Left Shift", "Escape", "Tab"), compared without regard to case.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace fp {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vector2 position{0, 0};
    // Movement since the previous frame.
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// Mouse buttons as game code numbers them.
enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

enum class CursorLockMode { None, Locked, Confined };

// Reads the current engine's InputSystem; with none (a bare test engine) nothing is pressed.
class Input {
public:
    // Fingers on the screen, in the order they touched down. A finger lifted this frame is still
    // listed, with phase Ended or Canceled, and gone the next frame.
    static int touchCount();
    // Out of range gives a default Touch with fingerId -1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static Vector2 mousePosition();
    // Motion this frame, y up; reported also while the cursor is locked.
    static Vector2 mouseDelta();
    static Vector2 mouseScrollDelta();
    static bool GetMouseButton(int button);     // held
    static bool GetMouseButtonDown(int button); // went down this frame
    static bool GetMouseButtonUp(int button);   // went up this frame

    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey(); // a key or mouse button is held
};

// The desktop cursor: the look code locks and hides it; windows free it.
class Cursor {
public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
};

} // namespace fp

FP_ENUM_NAMES(fp::TouchPhase, Began, Moved, Stationary, Ended, Canceled)
FP_ENUM_NAMES(fp::MouseButton, Left, Right, Middle)
FP_ENUM_NAMES(fp::CursorLockMode, None, Locked, Confined)
