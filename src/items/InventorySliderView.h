// Frostpath: the quantity chooser: how many units of a stack to drop or to move. Callers attach
// their confirm and cancel handlers around ShowPanel and detach both in whichever of them runs.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>

namespace fp {

class Image;
class Slider;
class Slot;
class Text;
using SlotPtr = std::shared_ptr<Slot>;

// What the chooser is asked for.
enum class GroupOperationTypes : int { Delete = 0, Move = 1 };

class InventorySliderView : public Component {
    FP_TYPE(InventorySliderView, Component)
public:
    static constexpr float BackgroundAlpha = 0.3f;

    // Ignored while open. Deleting starts at 1, moving at the maximum.
    void ShowPanel(const SlotPtr& slot, GroupOperationTypes type, int maxValue);
    // The two buttons: each press clicks once.
    void ConfirmButtonClick();
    void CancelButtonClick();
    // The same answer as Cancel, given by the window when it closes under the chooser: silent.
    void Cancel();
    void OnSliderChanged();
    bool IsOpen() const { return _isOpen; }
    int MaxValue() const { return _maxValue; }
    // The chosen count: the slider's value cut to a whole number.
    int ChosenCount() const;
    Slider* ChooserSlider() const { return _slider.Get(); }

    Event<const SlotPtr&, int> OnConfirm;
    Event<> OnCancel;

    void Awake() override;

    static void Describe(TypeBuilder<InventorySliderView>& t);

private:
    void Hide();
    void WriteWeight();

    Handle<Image> _background;
    Handle<GameObject> _confirmationPanel;
    Handle<Text> _description, _confirmText, _cancelText;
    Handle<Slider> _slider;
    Handle<Text> _sliderValue, _sliderWeightText, _maxSliderValue, _minSliderValue;

    float _itemWeight = 0;
    int _maxValue = 1, _minValue = 1;
    SlotPtr _currentSlot;
    bool _isOpen = false;
};

} // namespace fp

FP_ENUM_NAMES(fp::GroupOperationTypes, Delete, Move)
