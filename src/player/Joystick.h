// Frostpath: the on-screen move joystick with its autorun gesture. A finger dragged far up and
// released in the narrow zone above the knob starts autorun, which runs until the next touch or
// until something switches it off.
//
// The joystick follows the finger that pressed it by its id, wherever that finger sits in the
// touch list, so another finger lifting never hands the joystick the wrong finger. On the desktop,
// W, A, S and D feed the same input while no finger holds it.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"

namespace fp {

class Camera;
class Canvas;
class Image;
class RectTransform;

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    FP_TYPE(Joystick, Component)
public:
    // The autorun zone, in background radii: the half-width, and the height the release must pass.
    static constexpr float AutorunHalfWidth = 0.42f;
    static constexpr float AutorunHeight = 2.7f;
    // The hint shows from this share of the autorun height upward.
    static constexpr float AutorunHintShare = 0.7f;

    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    bool IsAutorun() const { return _isAutorun; }
    bool IsPressed() const { return _isPressed; }
    bool IsAutorunAvailable() const { return _isAutorunAvailable; }
    bool IsAutorunHintShown() const;
    // The input before the dead zone and the cut to length 1.
    Vector2 LastUnhandledInput() const { return _lastUnhandledInput; }
    Vector2 Input() const { return _input; }

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float v);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float v);
    fp::AxisOptions AxisOptions() const { return axisOptions; }
    void SetAxisOptions(fp::AxisOptions v) { axisOptions = v; }
    bool SnapX() const { return snapX; }
    void SetSnapX(bool v) { snapX = v; }
    bool SnapY() const { return snapY; }
    void SetSnapY(bool v) { snapY = v; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    // Lifts the finger without a pointer event: the controls being hidden.
    void OnPointerUp();
    void DisableAutorun();
    void OnStartTutorial() { _isAutorunAvailable = false; }
    void OnFinishTutorial() { _isAutorunAvailable = true; }

    // Raised when the gesture switches autorun on (the haptics give a light pulse).
    static inline Event<> OnEnableAutorun;

    // The input step of a frame, given the pointer position in screen pixels. Exposed so the
    // gesture can be checked without a canvas.
    void ProcessPointer(Vector2 pointer);
    // The dead zone and the cut to length 1.
    virtual void HandleInput(float magnitude, Vector2 normalised, Vector2 radius, Camera* camera);

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<Joystick>& t);

protected:
    virtual void StartHook();

    Handle<GameObject> _autorunDistanceIcon;
    Handle<Image> _autorunEnabledIcon;
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    fp::AxisOptions axisOptions = fp::AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    Handle<RectTransform> background;
    Handle<RectTransform> handle;
    Vector2 _autorunDistance{AutorunHalfWidth, AutorunHeight};
    Vector2 _lastUnhandledInput{0.0f};
    Vector2 _oldPointer{0.0f};
    int _pointerID = 0;
    bool _isPressed = false;
    bool _isAutorun = false;
    bool _isAutorunAvailable = true;
    Vector2 _currentPosition{0.0f};
    Vector2 _radius{0.0f};
    Handle<RectTransform> baseRect;
    Handle<Canvas> _controlCanvas;
    Handle<Camera> _controlCamera;
    Vector2 _input{0.0f};

private:
    float SnapFloat(float value, fp::AxisOptions snapAxis) const;
    void SetAutorunHint(bool shown);
    static Vector2 TrackedPointer(int pointerId);
    // Desktop keys feed the input while no finger holds the joystick.
    bool _keysHeld = false;
};

// The joystick the control layer uses.
class FixedJoystick : public Joystick {
    FP_TYPE(FixedJoystick, Joystick)
public:
    static void Describe(TypeBuilder<FixedJoystick>&) {}
};

} // namespace fp

FP_ENUM_NAMES(fp::AxisOptions, Both, Horizontal, Vertical)
