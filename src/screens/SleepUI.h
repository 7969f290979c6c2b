// Frostpath: the sleep window the context button opens at a shelter: how long the rest takes to
// recover fully, the shelter's condition, and the sleep, rewarded-sleep and cancel buttons whose
// events the sleep handler hears. During the tutorial only the plain sleep is offered.
#pragma once

#include "engine/core/Event.h"
#include "foundation/Window.h"
#include "progression/ITutoriable.h"

#include <string>

namespace fp {

class Button;
class Canvas;
class CanvasRaycaster;
class Shelter;
class Text;

class SleepUI : public Window, public ITutoriable {
    FP_TYPE(SleepUI, Window)
public:
    using Window::Init; // the overload below adds to the base's, it does not replace it
    static inline Event<> OnSleepButtonClicked;
    static inline Event<> OnRVSleepButtonClicked;
    static inline Event<> OnCancelSleepClicked;

    // Opens the window for a rest of `recoveryTime` game minutes in `shelter`.
    void Init(Shelter* shelter, int recoveryTime);
    void Hide() override;

    // Bound to the three buttons: each clicks and raises its event.
    void OnSleepButtonClick();
    void OnSleepRVButtonClick();
    void OnCancelButtonCLick();

    bool IsOpen() const { return _isOpen; }
    // "Full recovery in 08 h 00m".
    static std::string RecoveryLine(int minutes);
    // "Shelter condition: 46%": the condition (0 to 1) as a whole percentage.
    static std::string ShelterLine(float condition);

    void OnStartTutorial() override { ShowChoices(false); }
    void OnUpdateTutorialState(const TutorialStateSetting&) override {}
    void OnFinishTutorial() override { ShowChoices(true); }

    void Awake() override;
    static void Describe(TypeBuilder<SleepUI>& t);

    Handle<Canvas> _canvas;
    Handle<CanvasRaycaster> _raycaster;
    Handle<Text> _sleepHeaderText;
    Handle<Text> _timeText;      // the recovery line
    Handle<Text> _conditionText; // the shelter line
    Handle<Button> _sleepRVButton;
    Handle<Button> _cancelButton;

private:
    void ShowCanvas(bool shown);
    // The rewarded sleep, the cancel button and the shelter line; the tutorial hides them.
    void ShowChoices(bool shown);

    bool _isOpen = false;
};

} // namespace fp
