#include "screens/SwitchButton.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace fp {

FP_REGISTER(SwitchButton);

void SwitchButton::Describe(TypeBuilder<SwitchButton>& t) {
    t.Field("_toggle", &SwitchButton::_toggle)
        .Field("_background", &SwitchButton::_background)
        .Field("_handleImage", &SwitchButton::_handleImage)
        .Field("_handle", &SwitchButton::_handle)
        .Field("_backgroundActiveColor", &SwitchButton::_backgroundActiveColor)
        .Field("_handleActiveColor", &SwitchButton::_handleActiveColor);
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
    _toggle->SetIsOnWithoutNotify(on);
    ChangeState();
}

void SwitchButton::ChangeState() {
    if (!GetGameObject().ActiveInHierarchy()) return;
    const bool on = IsOn();
    if (_background) _background->color = on ? _backgroundActiveColor : _backgroundDefaultColor;
    if (_handleImage) _handleImage->color = on ? _handleActiveColor : _handleDefaultColor;
    if (_handle) _handle->anchoredPosition = _handlePosition * (on ? -0.5f : 0.5f);
    Click.Raise();
}

} // namespace fp
