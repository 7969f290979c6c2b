#include "player/MobileController.h"

#include "engine/physics/Collider.h"
#include "player/FixedTouchField.h"
#include "player/Joystick.h"
#include "player/MouseLook.h"
#include "player/RunController.h"

#if __has_include("player/RigidbodyFirstPersonController.h")
#include "player/RigidbodyFirstPersonController.h"
#define FP_HAS_MOVEMENT 1
#endif

namespace fp {

FP_REGISTER(MobileController);

void MobileController::Describe(TypeBuilder<MobileController>& t) {
    t.Field("_startPoint", &MobileController::_startPoint);
    t.Field("_combatCollider", &MobileController::_combatCollider);
    t.Field("_isActive", &MobileController::_isActive);
    t.Field("_isAiming", &MobileController::_isAiming);
    t.Field("_isInitialized", &MobileController::_isInitialized);
}

void MobileController::Init(GameObject* controlLayer) {
#ifdef FP_HAS_MOVEMENT
    _controller = GetGameObject().GetComponent<RigidbodyFirstPersonController>();
#endif
    if (controlLayer) {
        _moveJoystick = controlLayer->GetComponentInChildren<FixedJoystick>(true);
        _touchField = controlLayer->GetComponentInChildren<FixedTouchField>(true);
        _runController = controlLayer->GetComponentInChildren<RunController>(true);
    }
    if (_runController) _runController->SetMovementController(_controller.Get());
    _isInitialized = true;
}

void MobileController::Update() {
    if (!_isInitialized || !_isActive) return;
#ifdef FP_HAS_MOVEMENT
    if (!_controller) return;
    if (_moveJoystick) {
        _controller->RunAxis = _moveJoystick->Direction();
        _controller->IsAutorun = _moveJoystick->IsAutorun();
    }
    if (_touchField && _controller->Look) _controller->Look->LookAxis = _touchField->TouchDist;
#endif
}

void MobileController::ReturnToStartPoint() {
    if (_startPoint) GetGameObject().GetTransform().SetPosition(_startPoint->Position());
}

void MobileController::SetBreakableTarget(Transform* target) {
#ifdef FP_HAS_MOVEMENT
    if (_controller) _controller->BreakTarget = target;
#else
    (void)target;
#endif
}

void MobileController::SetShotTarget(Transform* target) {
#ifdef FP_HAS_MOVEMENT
    if (_controller) _controller->SetShotTarget(target);
#else
    (void)target;
#endif
}

void MobileController::ClearShotTarget() {
#ifdef FP_HAS_MOVEMENT
    if (_controller) _controller->ClearShotTarget();
#endif
}

void MobileController::DisableAutorun() {
    if (_moveJoystick) _moveJoystick->DisableAutorun();
}

void MobileController::HideJoystick() {
    _isActive = false;
    DisableAutorun();
    HideMoveJoystick();
#ifdef FP_HAS_MOVEMENT
    if (_controller) _controller->DisableMovement();
#endif
}

void MobileController::ShowJoystick() {
    _isActive = true;
    ShowMoveJoystick();
    if (_touchField) {
        _touchField->GetGameObject().SetActive(true);
        _touchField->UnPress();
    }
}

void MobileController::HideMoveJoystick() {
    if (_runController) _runController->HideRunButton();
    if (_moveJoystick) {
        _moveJoystick->OnPointerUp();
        _moveJoystick->GetGameObject().SetActive(false);
    }
}

void MobileController::ShowMoveJoystick() {
    if (_moveJoystick) _moveJoystick->GetGameObject().SetActive(true);
}

void MobileController::OnStartAim() {
    HideMoveJoystick();
    DisableAutorun();
#ifdef FP_HAS_MOVEMENT
    if (_controller) _controller->DisableMovement();
#endif
    _isAiming = true;
}

void MobileController::OnFinishAim() {
    ShowJoystick();
    _isAiming = false;
}

void MobileController::Pause() { HideJoystick(); }

void MobileController::Resume() {
    if (!_isAiming) ShowJoystick();
    if (_touchField) {
        _touchField->GetGameObject().SetActive(true);
        _touchField->UnPress();
    }
    _isActive = true;
}

void MobileController::SetEvents() {}
void MobileController::ClearEvents() {}

} // namespace fp
