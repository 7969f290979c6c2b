/*
 * Changes two image colours and a handle's place to match a toggle, as short animations. Awake
 * keeps the designer's colours and handle position, from which later changes are worked out.
 * SetState writes the toggle and then calls ChangeState, the method a press also reaches, so both
 * ways share one path that stops the running routines, starts new ones and raises Click.
 */
#include "screens/SwitchButton.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/core/Time.h"
#include "foundation/BraskLibrary.h"

namespace fp {

FP_REGISTER(SwitchButton);

namespace {

// The handle slides at an even pace to `to`, in its parent.
Routine MoveHandle(Handle<RectTransform> handle, Vector2 to, float time) {
    if (!handle) co_return;
    // The slide starts from where the handle stands, so one that cuts another short goes on
    // without a jump.
    const Vector2 from = handle->anchoredPosition;
    // With a time of 0.15 and frames of 0.06 the handle stands at 0, 0.4 and 0.8 of the way, and
    // the last line puts it exactly on the end. A time of 0 skips the loop and the division.
    for (float t = 0; t < time; t += Time::deltaTime()) {
        if (!handle) co_return;
        handle->anchoredPosition = from + (to - from) * (t / time);
        co_await NextFrame{};
    }
    if (handle) handle->anchoredPosition = to;
}

} // namespace

void SwitchButton::Describe(TypeBuilder<SwitchButton>& t) {
    t.Field("_toggle", &SwitchButton::_toggle)
        .Field("_background", &SwitchButton::_background)
        .Field("_handleImage", &SwitchButton::_handleImage)
        .Field("_handle", &SwitchButton::_handle)
        .Field("_backgroundActiveColor", &SwitchButton::_backgroundActiveColor)
        .Field("_handleActiveColor", &SwitchButton::_handleActiveColor)
        .Field("_timeToChangeColor", &SwitchButton::_timeToChangeColor)
        .Field("_timeToMove", &SwitchButton::_timeToMove);
    t.Method("ChangeState", &SwitchButton::ChangeState);
}

void SwitchButton::Awake() {
    if (_handle) _handlePosition = _handle->anchoredPosition;
    if (_background) _backgroundDefaultColor = _background->color;
    if (_handleImage) _handleDefaultColor = _handleImage->color;
}

bool SwitchButton::IsOn() const { return _toggle && _toggle->IsOn(); }

void SwitchButton::SetState(bool on) {
    if (!GetGameObject().ActiveInHierarchy() || !_toggle) return;
    // Silent, because a notified toggle would call ChangeState itself and Click would be raised
    // twice.
    _toggle->SetIsOnWithoutNotify(on);
    ChangeState();
}

void SwitchButton::ChangeState() {
    if (!GetGameObject().ActiveInHierarchy()) return;
    const bool on = IsOn();
    // Two routines writing the same colour or position would fight each other.
    for (RoutineHandle h : _animations) StopRoutine(h);
    _animations.clear();
    if (_background)
        _animations.push_back(StartRoutine(BraskLibrary::ColorToColor(_background, on ? _backgroundDefaultColor : _backgroundActiveColor,
                                                                      on ? _backgroundActiveColor : _backgroundDefaultColor, _timeToChangeColor, 0)));
    if (_handleImage)
        _animations.push_back(StartRoutine(BraskLibrary::ColorToColor(_handleImage, on ? _handleDefaultColor : _handleActiveColor,
                                                                      on ? _handleActiveColor : _handleDefaultColor, _timeToChangeColor, 0)));
    if (_handle) _animations.push_back(StartRoutine(MoveHandle(_handle, _handlePosition * (on ? -0.5f : 0.5f), _timeToMove)));
    Click.Raise();
}

} // namespace fp
