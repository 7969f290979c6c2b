#include "player/RunController.h"

#include "engine/input/Input.h"

#include "player/RigidbodyFirstPersonController.h"

namespace fp {

FP_REGISTER(RunController);

void RunController::Describe(TypeBuilder<RunController>& t) {
    t.Field("_runButton", &RunController::_runButton);
    t.Field("_isVisible", &RunController::_isVisible);
    t.Field("_isRun", &RunController::_isRun);
    t.Field("_isWalking", &RunController::_isWalking);
    t.Field("_isActive", &RunController::_isActive);
}

void RunController::SetMovementController(RigidbodyFirstPersonController* controller) {
    _moveController = controller;
    _isActive = true;
}

void RunController::Start() {
    _isRun = false;
    HideRunButton();
}

bool RunController::ControllerWalks() const {
    return _moveController && _moveController->Walking();
}

void RunController::Update() {
    if (!_isActive) return;
    // Desktop: Left Shift presses the run button.
    if (Input::GetKeyDown("Left Shift")) SprintButtonPressed();
    const bool walks = ControllerWalks();
    if (walks) ShowRunButton();
    else if (!_isRun) HideRunButton();
    if (walks && !_isWalking) {
        _isWalking = true;
        OnWalk.Raise();
        ChangeActivity(ActivityType::Walk);
    } else if (!walks && _isWalking) {
        DisableRun();
        _isWalking = false;
        OnIdle.Raise();
        ChangeActivity(ActivityType::Idle);
    }
}

void RunController::SprintButtonPressed() {
    if (ControllerWalks()) ChangeRunState();
}

void RunController::ChangeRunState() {
    if (!_isActive) return;
    if (_isRun) {
        _isRun = false;
        if (_moveController) _moveController->SetWalkAcceleration();
        OnWalk.Raise();
        ChangeActivity(ActivityType::Walk);
        return;
    }
    _isRun = true;
    if (_moveController) _moveController->SetRunAcceleration();
    OnRun.Raise();
    ChangeActivity(ActivityType::Run);
}

void RunController::DisableRun() {
    if (_isRun) ChangeRunState();
}

void RunController::ShowRunButton() {
    if (_isVisible) return;
    if (_runButton) _runButton->SetActive(true);
    _isVisible = true;
}

void RunController::HideRunButton() {
    if (_runButton) _runButton->SetActive(false);
    _isVisible = false;
}

void RunController::ChangeActivity(ActivityType type) {
    CurrentMovementType = type;
    OnMovementTypeChanged.Raise(type);
}

} // namespace fp
