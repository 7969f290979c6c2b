// Selectable widgets: buttons, toggles and sliders.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(Button);
FP_REGISTER(Toggle);
FP_REGISTER(Slider);

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable).Field("targetGraphic", &Selectable::targetGraphic);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && UiState::Of(GetGameObject()).interactable;
}

// --- Button --------------------------------------------------------------------------------

void Button::Describe(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick); }

// Checks the lock itself, so a press made from code obeys it just as a click does.
void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) Press();
}

// --- Toggle --------------------------------------------------------------------------------

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    // isOn is bound to the field and not to SetIsOn, so a value read through it raises no event
    // and leaves the mark alone until Start.
    t.Field("isOn", &Toggle::_isOn).Field("graphic", &Toggle::graphic).Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetIsOn(bool on) {
    // An unchanged state stops here, so a handler that sets the same value again does not recurse.
    if (on == _isOn) return;
    _isOn = on;
    ShowState();
    // Comes last because bound calls get no argument and read IsOn() instead, which must already
    // give the new state.
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowState();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left && IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::Start() { ShowState(); }

void Toggle::ShowState() {
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(_isOn);
}

// --- Slider --------------------------------------------------------------------------------

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Field("direction", &Slider::direction)
        .Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::_value)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
}

void Slider::SetMinValue(float v) {
    _minValue = v;
    // Refits the current value to the new limit: a value of 0.2 under a new minimum of 0.5 becomes
    // 0.5 and raises the event.
    Set(_value, true);
}

void Slider::SetMaxValue(float v) {
    _maxValue = v;
    Set(_value, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // std::clamp needs its lower bound first, so a minValue above maxValue is put in order here.
    const float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    if (std::isnan(v)) v = _value; // a NaN would stick: every later comparison with it fails
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Compared after rounding: with wholeNumbers, a drag from 2.2 to 2.4 stays at 2 and raises
    // nothing.
    const bool changed = v != _value;
    _value = v;
    // Runs even for an unchanged value, since a new limit changes the value's share of the range.
    ShowValue();
    if (changed && notify) onValueChanged.Invoke(v);
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero below. A reversed range works: from 10 to 0, a value of
    // 7.5 gives -2.5 / -10 = 0.25.
    if (_maxValue == _minValue) return 0.0f;
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(_minValue + (_maxValue - _minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left && IsInteractable()) SetFromPointer(eventData.position);
}

// Turns the drag threshold off, so that small movements can adjust the value too.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left && IsInteractable()) SetFromPointer(eventData.position);
}

// Fits the value loaded from content to its range and shows it, without raising the event.
void Slider::Start() { Set(_value, false); }

void Slider::SetFromPointer(const Vector2& screen) {
    // A parent is measured because ShowValue changes the anchors of the fill and handle
    // themselves. The handle's parent is used only when there is no fill, and the slider's own
    // rectangle is the last resort.
    RectTransform* area = nullptr;
    if (RectTransform* fill = fillRect.Get()) area = fill->ParentRect();
    else if (RectTransform* handle = handleRect.Get()) area = handle->ParentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screen, nullptr, local)) return;
    const Rect r = area->GetRect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float length = r.Size()[axis];
    if (length <= 0.0f) return;
    // A local position of 30 in a rectangle that starts at -50 and is 200 long gives 0.4, or 0.6
    // when reversed. Points past the ends are clamped by SetNormalizedValue.
    float t = (local[axis] - r.min[axis]) / length;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::ShowValue() {
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - t : t;
    }
}

} // namespace fp
