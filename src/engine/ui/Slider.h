// Frostpath engine: a slider: a value between minValue and maxValue set by pressing and dragging
// along the slider's rectangle.
#pragma once

#include "engine/core/Enum.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace fp {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable,
               public IPointerDownHandler,
               public IInitializePotentialDragHandler,
               public IDragHandler {
    FP_TYPE(Slider, Selectable)
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;
    // The bar that grows with the value and the knob that marks it; both optional. The press
    // area is the fill's parent when there is a fill, else the slider itself.
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    float Value() const { return _value; }
    // Clamps to the range (and rounds with wholeNumbers); raises onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void Start() override;

    static void Describe(TypeBuilder<Slider>& t);

private:
    void Set(float v, bool notify);
    void SetFromPointer(const Vector2& screen);
    void ShowValue();
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
};

} // namespace fp

FP_ENUM_NAMES(fp::SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)
