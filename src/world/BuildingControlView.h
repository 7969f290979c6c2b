// Frostpath: the HUD's buttons while a structure is placed: cancel, and a rotate button that
// turns the preview while it is held.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class Button;
class EventTrigger;
struct PointerEventData;
enum class EventTriggerType;

class BuildingControlView : public Component {
    FP_TYPE(BuildingControlView, Component)
public:
    Event<> OnCancel;
    Event<> OnStartRotate;
    Event<> OnStopRotate;

    // Only a change of state shows or hides the buttons.
    void ShowBuildingButtons();
    void HideBuildingButtons();
    void CancelButtonClick();
    void OnRotateButtonPressed() { OnStartRotate.Raise(); }
    void OnRotateButtonUnpressed() { OnStopRotate.Raise(); }

    bool IsActive() const { return _isActive; }

    // On the desktop, where the cursor is locked to the view: R held turns, X cancels.
    static constexpr const char* RotateKey = "R";
    static constexpr const char* CancelKey = "X";

    void Awake() override;
    void Update() override;

    static void Describe(TypeBuilder<BuildingControlView>& t);

private:
    void OnRotateEvent(EventTriggerType type, PointerEventData& data);
    void SetButtons(bool shown);

    Handle<Button> _cancelButton;
    Handle<EventTrigger> _rotateButton;
    bool _isActive = true; // so that hiding when created takes effect
};

} // namespace fp
