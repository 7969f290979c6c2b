/*
 * Turns the finger that pressed the joystick, or the desktop keys, into a move vector, and a long
 * upward drag into autorun. A press stores the finger's id, Update feeds that finger's position to
 * ProcessPointer each frame, and the release judges the gesture before the input is cleared. Two
 * vectors are kept: _input is cut by the dead zone and to length 1 and drives movement, while
 * _lastUnhandledInput stays uncut, because the default autorun zone lies well outside the
 * background circle.
 */
#include "player/Joystick.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace fp {

FP_REGISTER(Joystick);
FP_REGISTER(FixedJoystick);

void Joystick::Describe(TypeBuilder<Joystick>& t) {
    t.Field("_autorunDistanceIcon", &Joystick::_autorunDistanceIcon);
    t.Field("_autorunEnabledIcon", &Joystick::_autorunEnabledIcon);
    t.Field("handleRange", &Joystick::handleRange);
    t.Field("deadZone", &Joystick::deadZone);
    t.Field("axisOptions", &Joystick::axisOptions);
    t.Field("snapX", &Joystick::snapX);
    t.Field("snapY", &Joystick::snapY);
    t.Field("background", &Joystick::background);
    t.Field("handle", &Joystick::handle);
    t.Field("_autorunDistance", &Joystick::_autorunDistance);
    t.Field("_isPressed", &Joystick::_isPressed);
    t.Field("_isAutorun", &Joystick::_isAutorun);
    t.Field("_isAutorunAvailable", &Joystick::_isAutorunAvailable);
    t.Field("_input", &Joystick::_input);
}

void Joystick::SetHandleRange(float v) { handleRange = std::abs(v); }
void Joystick::SetDeadZone(float v) { deadZone = std::abs(v); }

void Joystick::Start() { StartHook(); }

void Joystick::StartHook() {
    // The rule of the setters is applied again to whatever the fields hold at start.
    handleRange = std::abs(handleRange);
    deadZone = std::abs(deadZone);
    baseRect = GetGameObject().GetComponent<RectTransform>();
    _controlCanvas = baseRect ? baseRect->GetCanvas() : nullptr;
    if (!_controlCanvas) Log::Error("The Joystick is not placed inside a canvas");
    // Centre pivots and anchors make the knob's anchoredPosition an offset from the middle of the
    // background, so zero is the rest position.
    if (background) background->pivot = {0.5f, 0.5f};
    if (handle) {
        handle->anchorMin = {0.5f, 0.5f};
        handle->anchorMax = {0.5f, 0.5f};
        handle->pivot = {0.5f, 0.5f};
        handle->anchoredPosition = {0.0f, 0.0f};
    }
    // Overlay canvases only: the control layer draws in screen pixels.
    _controlCamera = nullptr;
}

void Joystick::Update() {
    if (_isPressed) {
        ProcessPointer(TrackedPointer(_pointerID));
        return;
    }
    // Desktop keys, while no finger holds the joystick.
    const Vector2 keys{(Input::GetKey("D") ? 1.0f : 0.0f) - (Input::GetKey("A") ? 1.0f : 0.0f),
                       (Input::GetKey("W") ? 1.0f : 0.0f) - (Input::GetKey("S") ? 1.0f : 0.0f)};
    // Opposite keys cancel out: A and D together give x = 0 and count as no key at all.
    if (keys.x != 0.0f || keys.y != 0.0f) {
        _keysHeld = true;
        _lastUnhandledInput = keys;
        _input = keys;
        const float length = glm::length(keys);
        // W with D gives (1, 1) of length 1.41, which HandleInput cuts to (0.71, 0.71), so
        // diagonals are no faster than a single key.
        HandleInput(length, keys / length, _radius, nullptr);
    } else if (_keysHeld) {
        // Clears the input once, in the first frame without keys; otherwise the last key direction
        // would go on moving the player.
        _keysHeld = false;
        _input = {0.0f, 0.0f};
        _lastUnhandledInput = {0.0f, 0.0f};
    }
}

Vector2 Joystick::TrackedPointer(int pointerId) {
    // The finger is found by its id, not by where it sits in the touch list.
    for (const Touch& touch : Input::touches())
        if (touch.fingerId == pointerId) return touch.position;
    // No touch carries this id, as with a press made by the mouse, so the mouse position stands in
    // for the finger.
    return Input::mousePosition();
}

// Measures the pointer from the background's centre in radii. With a background 200 units wide and
// a canvas scale of 2, the radius is 100 units or 200 pixels; a pointer 300 pixels above the
// centre gives (0, 1.5), which moves as (0, 1) while _lastUnhandledInput keeps 1.5.
void Joystick::ProcessPointer(Vector2 pointer) {
    _oldPointer = pointer;
    if (!background) return;
    _currentPosition = background->ScreenRect().Center();
    _radius = background->sizeDelta * 0.5f;
    const float scale = _controlCanvas ? _controlCanvas->ScaleFactor() : 1.0f;
    const Vector2 span = _radius * scale;
    // A background without size would mean a division by zero; the previous input is kept instead.
    if (span.x <= 0.0f || span.y <= 0.0f) return;
    _input = (pointer - _currentPosition) / span;
    // Must be stored before HandleInput, which overwrites _input with the cut value.
    _lastUnhandledInput = _input;
    const float length = glm::length(_input);
    HandleInput(length, length > 0.0f ? _input / length : Vector2{0.0f}, _radius, nullptr);
    // Uses the cut input, so the knob stays within handleRange radii of the centre. The offset is
    // in canvas units, hence _radius and not the pixel span.
    if (handle) handle->anchoredPosition = _input * _radius * handleRange;
    SetAutorunHint(IsAutorunHintShown());
}

// With the default zone the hint appears above 0.7 * 2.7 = 1.89 radii, before the 2.7 that the
// release itself must pass.
bool Joystick::IsAutorunHintShown() const {
    return _isPressed && _isAutorunAvailable && std::abs(_lastUnhandledInput.x) <= _autorunDistance.x &&
           _lastUnhandledInput.y > AutorunHintShare * _autorunDistance.y;
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2, Camera*) {
    if (magnitude > deadZone) {
        if (magnitude > 1.0f) _input = normalised;
    } else {
        _input = {0.0f, 0.0f};
    }
}

void Joystick::SetAutorunHint(bool shown) {
    if (_autorunDistanceIcon) _autorunDistanceIcon->SetActive(shown);
}

// A new press ends a running autorun and makes its finger the tracked one. _isPressed is set
// before ProcessPointer because the hint is shown only while pressed.
void Joystick::OnPointerDown(PointerEventData& eventData) {
    _isPressed = true;
    _keysHeld = false;
    _pointerID = eventData.pointerId;
    _oldPointer = eventData.position;
    SetAutorunHint(false);
    if (_autorunEnabledIcon) _autorunEnabledIcon->SetEnabled(false);
    _isAutorun = false;
    ProcessPointer(eventData.position);
}

// Drag events are not needed: Update reads the tracked finger's position each frame.
void Joystick::OnDrag(PointerEventData&) {}

void Joystick::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId != _pointerID && _isPressed) return; // another finger lifted
    _pointerID = eventData.pointerId;
    // The gesture is judged where the finger left the screen.
    if (_isPressed) ProcessPointer(eventData.position);
    OnPointerUp();
}

// The gesture is judged on the uncut input: with the default zone a release at (0.2, 3.0) starts
// autorun, while (0.5, 3.0) is too far sideways. A call without a finger down only resets the knob
// and the input, since wasPressed is then false.
void Joystick::OnPointerUp() {
    const bool wasPressed = _isPressed;
    _isPressed = false;
    SetAutorunHint(false);
    if (wasPressed && _isAutorunAvailable && _lastUnhandledInput.y > _autorunDistance.y &&
        std::abs(_lastUnhandledInput.x) < _autorunDistance.x) {
        _isAutorun = true;
        if (_autorunEnabledIcon) _autorunEnabledIcon->SetEnabled(true);
        OnEnableAutorun.Raise();
    }
    _input = {0.0f, 0.0f};
    if (handle) handle->anchoredPosition = {0.0f, 0.0f};
}

void Joystick::DisableAutorun() {
    _isAutorun = false;
    // With the uncut input cleared, an OnPointerUp that follows directly cannot start autorun
    // again; MobileController::HideJoystick relies on this order.
    _lastUnhandledInput = {0.0f, 0.0f};
    if (_autorunEnabledIcon) _autorunEnabledIcon->SetEnabled(false);
}

// Snaps to eight directions by the angle from straight up, where 90 is sideways and 180 is down.
// An axis gives 0 when the stick is within 22.5 degrees of the other axis: (0.3, 0.9) lies at
// about 18 degrees, so Horizontal is 0 and Vertical is 1. When axisOptions is not Both, the sign
// alone decides.
float Joystick::SnapFloat(float value, fp::AxisOptions snapAxis) const {
    if (value == 0.0f) return 0.0f;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (axisOptions != fp::AxisOptions::Both) return sign;
    const float length = glm::length(_input);
    if (length == 0.0f) return 0.0f;
    const float angle = std::acos(std::clamp(_input.y / length, -1.0f, 1.0f)) * math::Rad2Deg;
    if (snapAxis == fp::AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

float Joystick::Horizontal() const { return snapX ? SnapFloat(_input.x, fp::AxisOptions::Horizontal) : _input.x; }
float Joystick::Vertical() const { return snapY ? SnapFloat(_input.y, fp::AxisOptions::Vertical) : _input.y; }

} // namespace fp
