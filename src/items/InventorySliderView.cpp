/*
 * Asks how many units of a stack to take or delete, and reports the answer through events.
 * ShowPanel stores the slot and its range, fills the slider and texts and reveals the panel;
 * slider changes then refresh the count and weight. Confirming or cancelling hides the panel first
 * and raises its event afterwards. The _isOpen flag ties this together: it refuses a second
 * question while one is pending and lets each question be answered once.
 */
#include "items/InventorySliderView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "foundation/LocalizationIDs.h"
#include "items/Slot.h"
#include "screens/SoundSystem.h"

#include <fmt/format.h>

#include <cmath>

namespace fp {

FP_REGISTER(InventorySliderView);

void InventorySliderView::Describe(TypeBuilder<InventorySliderView>& t) {
    t.Field("_background", &InventorySliderView::_background)
        .Field("_confirmationPanel", &InventorySliderView::_confirmationPanel)
        .Field("_description", &InventorySliderView::_description)
        .Field("_confirmText", &InventorySliderView::_confirmText)
        .Field("_cancelText", &InventorySliderView::_cancelText)
        .Field("_slider", &InventorySliderView::_slider)
        .Field("_sliderValue", &InventorySliderView::_sliderValue)
        .Field("_sliderWeightText", &InventorySliderView::_sliderWeightText)
        .Field("_maxSliderValue", &InventorySliderView::_maxSliderValue)
        .Field("_minSliderValue", &InventorySliderView::_minSliderValue)
        .Field("_maxValue", &InventorySliderView::_maxValue)
        .Field("_isOpen", &InventorySliderView::_isOpen);
    t.Method("ConfirmButtonClick", &InventorySliderView::ConfirmButtonClick);
    t.Method("CancelButtonClick", &InventorySliderView::CancelButtonClick);
    t.Method("OnSliderChanged", &InventorySliderView::OnSliderChanged);
}

void InventorySliderView::Awake() {
    // Hidden by a zero scale, not by deactivating, so the panel's object stays active; ShowPanel
    // brings it back with scale 1.
    if (GameObject* panel = _confirmationPanel.Get()) panel->GetTransform().SetLocalScale(Vector3(0.0f));
    if (Image* background = _background.Get()) background->SetEnabled(false);
}

void InventorySliderView::ShowPanel(const SlotPtr& slot, GroupOperationTypes type, int maxValue) {
    // A refused call raises neither event and leaves a question that is already open untouched.
    if (_isOpen || !slot || !slot->HasItem()) return;
    _currentSlot = slot;
    _isOpen = true;
    // A maximum of zero or less becomes 1, so the range is never inverted; it is then 1 to 1.
    _maxValue = std::max(1, maxValue);
    _minValue = 1;
    _itemWeight = slot->GetItem()->Weight;
    if (Slider* slider = _slider.Get()) {
        slider->wholeNumbers = true;
        slider->SetMinValue(static_cast<float>(_minValue));
        slider->SetMaxValue(static_cast<float>(_maxValue));
        // Set silently because the weight and count texts are written once by the OnSliderChanged
        // call further down.
        slider->SetValueWithoutNotify(static_cast<float>(type == GroupOperationTypes::Move ? _maxValue : _minValue));
    }
    if (Text* max = _maxSliderValue.Get()) max->SetText(std::to_string(_maxValue));
    if (Text* min = _minSliderValue.Get()) min->SetText(std::to_string(_minValue));
    if (Text* description = _description.Get())
        description->SetText(Localize(LocalizationIDs::Inventory_HowMany) + " " + Localize(slot->GetItem()->LocalName) + " " +
                             Localize(type == GroupOperationTypes::Move ? LocalizationIDs::Inventory_HowManyTake
                                                                         : LocalizationIDs::Inventory_HowManyDelete));
    if (Text* confirm = _confirmText.Get()) confirm->SetText(Localize(LocalizationIDs::Inventory_Apply));
    if (Text* cancel = _cancelText.Get()) cancel->SetText(Localize(LocalizationIDs::Inventory_Cancel));
    // Has to come after the slider and _itemWeight are set, since both texts are computed from
    // them.
    OnSliderChanged();
    if (Image* background = _background.Get()) {
        background->color = Color(0, 0, 0, BackgroundAlpha);
        background->SetEnabled(true);
    }
    if (GameObject* panel = _confirmationPanel.Get()) panel->GetTransform().SetLocalScale(Vector3(1.0f));
}

// Cuts toward zero, so 3.9 counts as 3. Without a slider the answer is the minimum, which keeps
// the chooser usable.
int InventorySliderView::ChosenCount() const {
    const Slider* slider = _slider.Get();
    return slider ? static_cast<int>(std::trunc(slider->Value())) : _minValue;
}

void InventorySliderView::OnSliderChanged() {
    if (Text* value = _sliderValue.Get()) value->SetText(std::to_string(ChosenCount()));
    WriteWeight();
}

// Uses the slider's own value instead of ChosenCount; wholeNumbers, set in ShowPanel, is there to
// keep the two in step. Three units of 0.5 each show as 1.5.
void InventorySliderView::WriteWeight() {
    const Slider* slider = _slider.Get();
    const float units = slider ? slider->Value() : static_cast<float>(_minValue);
    if (Text* weight = _sliderWeightText.Get())
        weight->SetText(fmt::format("{:.1f} {}", units * _itemWeight, Localize(LocalizationIDs::Menu_AddWeightKg)));
}

void InventorySliderView::ConfirmButtonClick() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    // The click sounds even when nothing is open, but only an open chooser gives an answer.
    if (!_isOpen) return;
    // Slot and count are copied before hiding and raising, because a handler may call ShowPanel
    // again, which replaces _currentSlot and the slider's value. The local pointer also keeps the
    // slot alive while the handlers run.
    const SlotPtr slot = _currentSlot;
    const int count = ChosenCount();
    Hide();
    OnConfirm.Raise(slot, count);
}

void InventorySliderView::CancelButtonClick() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    Cancel();
}

// Closing comes before the event so that a handler finds IsOpen false and can ask a new question.
// A repeated call does nothing, so OnCancel is raised once per question.
void InventorySliderView::Cancel() {
    if (!_isOpen) return;
    Hide();
    OnCancel.Raise();
}

// Raises no event itself; that is left to the confirm and cancel paths. The slot and range keep
// their last values, so _isOpen alone tells whether they belong to a pending question.
void InventorySliderView::Hide() {
    _isOpen = false;
    if (Image* background = _background.Get()) {
        background->color = Color(0, 0, 0, 0);
        background->SetEnabled(false);
    }
    if (GameObject* panel = _confirmationPanel.Get()) panel->GetTransform().SetLocalScale(Vector3(0.0f));
}

} // namespace fp
