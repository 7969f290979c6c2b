/*
 * Turns clicks, pointer presses and keys into the events OnCancel, OnStartRotate and OnStopRotate.
 * Awake attaches the handlers and then hides the buttons. From then on _isActive decides whether
 * keys are read and lets a repeated show or hide pass without touching the buttons.
 */
#include "world/BuildingControlView.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

namespace fp {

FP_REGISTER(BuildingControlView);

void BuildingControlView::Describe(TypeBuilder<BuildingControlView>& t) {
    t.Field("_cancelButton", &BuildingControlView::_cancelButton)
        .Field("_rotateButton", &BuildingControlView::_rotateButton)
        .Field("_isActive", &BuildingControlView::_isActive)
        .Method("CancelButtonClick", &BuildingControlView::CancelButtonClick)
        .Method("OnRotateButtonPressed", &BuildingControlView::OnRotateButtonPressed)
        .Method("OnRotateButtonUnpressed", &BuildingControlView::OnRotateButtonUnpressed);
}

void BuildingControlView::Awake() {
    if (Button* cancel = _cancelButton.Get()) cancel->onClick.Attach(this, &BuildingControlView::CancelButtonClick);
    if (EventTrigger* rotate = _rotateButton.Get()) rotate->OnEvent.Attach(this, &BuildingControlView::OnRotateEvent);
    HideBuildingButtons();
}

void BuildingControlView::Update() {
    if (!_isActive) return;
    if (Input::GetKeyDown(RotateKey)) OnRotateButtonPressed();
    if (Input::GetKeyUp(RotateKey)) OnRotateButtonUnpressed();
    // Read last because it hides the buttons; a rotate press or release in the same frame is
    // raised before it.
    if (Input::GetKeyDown(CancelKey)) CancelButtonClick();
}

// Pointer events other than down and up are ignored.
void BuildingControlView::OnRotateEvent(EventTriggerType type, PointerEventData&) {
    if (type == EventTriggerType::PointerDown) OnRotateButtonPressed();
    else if (type == EventTriggerType::PointerUp) OnRotateButtonUnpressed();
}

void BuildingControlView::ShowBuildingButtons() {
    if (!_isActive) SetButtons(true);
}

void BuildingControlView::HideBuildingButtons() {
    if (_isActive) SetButtons(false);
}

void BuildingControlView::SetButtons(bool shown) {
    // The flag changes even when a button handle is unset, so the keys work without the buttons.
    _isActive = shown;
    if (Button* cancel = _cancelButton.Get()) cancel->GetGameObject().SetActive(shown);
    if (EventTrigger* rotate = _rotateButton.Get()) rotate->GetGameObject().SetActive(shown);
}

void BuildingControlView::CancelButtonClick() {
    // Raised before hiding, so listeners still find IsActive true.
    OnCancel.Raise();
    HideBuildingButtons();
}

} // namespace fp
