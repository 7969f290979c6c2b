/*
 * Turns a run toggle into a speed factor on the movement controller, drains or refills the stamina
 * while active and broadcasts the resulting activity. Update does nothing until a movement
 * controller has been handed over; from then on ProccessSprint polls whether the body walks and
 * raises walk or idle when that changes. A pause clears _isActive and the control canvas, while
 * blocking windows and time skips switch off the canvas alone. _isInventoryOpen keeps a resume or
 * a finished skip from switching the controls back on under an open window.
 */
#include "player/RunController.h"

#include "economy/ShopUI.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "player/RigidbodyFirstPersonController.h"
#include "world/MiniGame.h"

namespace fp {

FP_REGISTER(RunController);

void RunController::Describe(TypeBuilder<RunController>& t) {
    t.Field("_controlCanvas", &RunController::_controlCanvas);
    t.Field("_controlRaycaster", &RunController::_controlRaycaster);
    t.Field("_runButton", &RunController::_runButton);
    t.Field("_runFiller", &RunController::_runFiller);
    t.Field("_maxStamina", &RunController::_maxStamina);
    t.Field("_lossTime", &RunController::_lossTime);
    t.Field("_regenerationTime", &RunController::_regenerationTime);
    t.Field("_isVisible", &RunController::_isVisible);
    t.Field("_isRun", &RunController::_isRun);
    t.Field("_isWalking", &RunController::_isWalking);
    t.Field("_isActive", &RunController::_isActive);
    t.Field("_tutorialBlockRun", &RunController::_tutorialBlockRun);
    t.Field("_isInventoryOpen", &RunController::_isInventoryOpen);
    t.Field("_stamina", &RunController::_stamina);
    t.Method("SprintButtonPressed", &RunController::SprintButtonPressed);
}

// Replaces the whole stamina object, so a weight or size change applied to it before Awake is
// lost.
void RunController::Awake() { _stamina = StaminaCalculations(_maxStamina, _lossTime, _regenerationTime); }

void RunController::SetMovementController(RigidbodyFirstPersonController* controller) {
    _moveController = controller;
    _isActive = true;
}

void RunController::Start() {
    _isRun = false;
    HideRunButton();
}

// Without a controller the player counts as standing, so a press of the run button is ignored.
bool RunController::ControllerWalks() const { return _moveController && _moveController->Walking(); }

bool RunController::MovementEnabled() const { return _moveController && _moveController->Movement(); }

void RunController::Update() {
    if (!_isActive) return;
    // Desktop: Left Shift presses the run button.
    if (Input::GetKeyDown("Left Shift")) SprintButtonPressed();
    ProccessSprint(Time::deltaTime());
}

// The stamina moves first, so the checks below see this frame's value and an empty bar ends the
// run in the same frame.
void RunController::ProccessSprint(float deltaTime) {
    _stamina.CalculateSprint(_isRun, deltaTime);
    // DisableRun returns at once when nobody runs, so an empty bar raises no walk event on later
    // frames.
    if (_stamina.CurrentStamina() <= 0 || _stamina.MaxStamina() == 0) DisableRun();

    const bool walks = ControllerWalks();
    const bool mayShow = MovementEnabled() && !_tutorialBlockRun;
    // The button stays up while the bar refills after the player stopped.
    if (walks || _stamina.CurrentStamina() < _stamina.MaxStamina()) {
        // When showing is not allowed, a button that is already up is left as it is.
        if (mayShow) ShowRunButton();
    } else {
        HideRunButton();
    }
    if (_stamina.CurrentStamina() != _stamina.MaxStamina()) UpdateFiller();

    // Compared with the state of the last processed frame, so a start or a stop of walking is
    // announced once.
    if (walks && !_isWalking) {
        _isWalking = true;
        OnWalk.Raise();
        ChangeActivity(ActivityType::Walk);
    } else if (!walks && _isWalking) {
        // The run ends before idle is announced: DisableRun raises walk, and in the other order a
        // standing player would be left with walk as the last reported activity.
        DisableRun();
        _isWalking = false;
        OnIdle.Raise();
        ChangeActivity(ActivityType::Idle);
    }
    // ShowRunButton only refuses to bring up a new button; this takes down one that was up when
    // running became disabled.
    if (_stamina.IsRunDisabled()) HideRunButton();
}

void RunController::UpdateFiller() {
    const float max = _stamina.MaxStamina();
    // With 25 of 100 left the fill is 0.25; a maximum of 0 gives an empty bar and no division by
    // zero.
    if (_runFiller) _runFiller->SetFillAmount(max > 0 ? _stamina.CurrentStamina() / max : 0.0f);
}

void RunController::SprintButtonPressed() {
    if (ControllerWalks()) ChangeRunState();
}

// Starting a run needs stamina above zero and running not disabled, while stopping is possible
// without either. Walking is checked by SprintButtonPressed, not here.
void RunController::ChangeRunState() {
    if (!_isActive) return;
    if (_isRun) {
        _isRun = false;
        if (_moveController) _moveController->SetWalkAcceleration();
        OnWalk.Raise();
        ChangeActivity(ActivityType::Walk);
    } else {
        if (!HaveStamina() || _stamina.IsRunDisabled()) {
            HideRunButton();
            return;
        }
        // Set before the events, so a listener that asks IsRun gets the new state.
        _isRun = true;
        if (_moveController) _moveController->SetRunAcceleration();
        OnRun.Raise();
        ChangeActivity(ActivityType::Run);
    }
    if (_runButton) StartRoutine(BraskLibrary::PopScale(Handle<Transform>(&_runButton->GetTransform()), PopTime, true));
}

void RunController::DisableRun() {
    if (!_isRun) return;
    _isRun = false;
    if (_moveController) _moveController->SetWalkAcceleration();
    OnWalk.Raise();
    ChangeActivity(ActivityType::Walk);
}

void RunController::ShowRunButton() {
    if (_isVisible || _stamina.IsRunDisabled()) return;
    if (_runButton) _runButton->SetActive(true);
    _isVisible = true;
    // The redraw in ProccessSprint skips a full bar, so a button that appears with one gets its
    // fill here.
    UpdateFiller();
}

// Acts even if _isVisible is already false; Start relies on this, as the button object may be
// active while the flag still has its initial false.
void RunController::HideRunButton() {
    if (_runButton) _runButton->SetActive(false);
    _isVisible = false;
}

void RunController::ChangeActivity(ActivityType type) {
    // Stored before the event, so a listener reading CurrentMovementType inside its handler sees
    // the new activity.
    CurrentMovementType = type;
    OnMovementTypeChanged.Raise(type);
}

void RunController::SetControlsEnabled(bool on) {
    if (_controlCanvas) _controlCanvas->SetEnabled(on);
    if (_controlRaycaster) _controlRaycaster->SetEnabled(on);
}

// Running and the run factor survive a pause untouched.
void RunController::Pause() {
    _isActive = false;
    OnIdle.Raise();
    ChangeActivity(ActivityType::Idle);
    HideRunButton();
    SetControlsEnabled(false);
}

// The pause told every listener the player stands idle; a player still running says so again,
// or the needs, the hands and the adverts would count an idle runner.
void RunController::Resume() {
    if (_isInventoryOpen) return;
    _isActive = _moveController != nullptr;
    SetControlsEnabled(true);
    if (_isRun) {
        OnRun.Raise();
        ChangeActivity(ActivityType::Run);
    }
}

// _isActive stays as it is, so the stamina goes on draining or refilling behind the window unless
// a pause stops it too.
void RunController::OnOpenBlockingWindow() {
    SetControlsEnabled(false);
    _isInventoryOpen = true;
}

void RunController::OnCloseBlockingWindow() {
    SetControlsEnabled(true);
    _isInventoryOpen = false;
    // A Resume that came while the window was open returned early, so the active state has to be
    // restored here.
    _isActive = _moveController != nullptr;
}

void RunController::OnStartSkipping() { SetControlsEnabled(false); }

void RunController::OnFinishSkipping() {
    // The controls stay off under an open window; closing it brings them back.
    if (_isInventoryOpen) return;
    SetControlsEnabled(true);
    _isActive = _moveController != nullptr;
}

void RunController::SetEvents() {
    // Dropping the old connections first keeps a second call from attaching each handler twice.
    _wiring.Reset();
    _wiring.Add(InventoryView::OnOpenInventory, this, &RunController::OnOpenBlockingWindow);
    _wiring.Add(ShopUI::OnOpenShop, this, &RunController::OnOpenBlockingWindow);
    _wiring.Add(MiniGame::OnStartMiniGame, this, &RunController::OnOpenBlockingWindow);
    _wiring.Add(InventoryView::OnCloseInventory, this, &RunController::OnCloseBlockingWindow);
    _wiring.Add(ShopUI::OnCloseShop, this, &RunController::OnCloseBlockingWindow);
    _wiring.Add(TimeSystem::OnStartSkipping, this, &RunController::OnStartSkipping);
    _wiring.Add(TimeSystem::OnFinishSkipping, this, &RunController::OnFinishSkipping);
    _wiring.Add(InventoryManager::OnChangeWeight, this, &RunController::OnChangeWeight);
}

} // namespace fp
