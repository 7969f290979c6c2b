/*
 * Carries the state of the on-screen controls to the player and decides when those controls are
 * visible. Init finds both sides, after which Update copies the stick and the look drag across
 * each frame. Three kinds of state work together: _isActive stops the copying, _isAiming keeps the
 * stick hidden when a pause or tutorial step ends, and the tutorial locks turn the copied values
 * into zeros. SetEvents ties the hiding and showing to the aim, inventory, shop and transition
 * events.
 */
#include "player/MobileController.h"

#include "engine/physics/Collider.h"
#include "player/ControllerSettingsUI.h"
#include "player/FixedTouchField.h"
#include "player/Joystick.h"
#include "player/MouseLook.h"
#include "player/RunController.h"

#include "engine/input/Input.h"
#include "foundation/GameController.h"
#include "player/InteractionView.h"
#include "player/RigidbodyFirstPersonController.h"
#include "player/ShootHandler.h"
#include "items/InventoryView.h"
#include "economy/ShopUI.h"

namespace fp {

FP_REGISTER(MobileController);
FP_REGISTER(ControllerSettingsUI);
FP_REGISTER(ControlSettings);

void MobileController::Describe(TypeBuilder<MobileController>& t) {
    t.Field("_startPoint", &MobileController::_startPoint);
    t.Field("_combatCollider", &MobileController::_combatCollider);
    t.Field("_isActive", &MobileController::_isActive);
    t.Field("_isAiming", &MobileController::_isAiming);
    t.Field("_isInitialized", &MobileController::_isInitialized);
    t.Field("_tutorialBlockMovement", &MobileController::_tutorialBlockMovement);
    t.Field("_tutorialBlockRotation", &MobileController::_tutorialBlockRotation);
}

void MobileController::Init(GameObject* controlLayer) {
    _controller = GetGameObject().GetComponent<RigidbodyFirstPersonController>();
    if (controlLayer) {
        _moveJoystick = controlLayer->GetComponentInChildren<FixedJoystick>(true);
        _touchField = controlLayer->GetComponentInChildren<FixedTouchField>(true);
        _runController = controlLayer->GetComponentInChildren<RunController>(true);
    }
    if (_runController) _runController->SetMovementController(_controller.Get());
    // Set even when some controls were not found; the other methods therefore test each handle
    // before using it.
    _isInitialized = true;
}

void MobileController::SetContextButton(InteractionView* view) { _contextButton = view; }

void MobileController::Update() {
    if (!_isInitialized) return;
    // Handled before the _isActive test, so the key still works, and its release still arrives,
    // while the controls are hidden.
    if (_contextButton) {
        // The key acts as a finger of its own on the button: it presses only what a finger could,
        // and a press it made is released even if the button hid in between.
        PointerEventData key;
        key.pointerId = ContextKeyPointerId;
        key.position = Input::mousePosition();
        if (Input::GetKeyDown("E") && _contextButton->IsPressable()) {
            _isContextKeyDown = true;
            _contextButton->OnPress(key);
        }
        if (Input::GetKeyUp("E") && _isContextKeyDown) {
            _isContextKeyDown = false;
            _contextButton->OnRelease(key);
        }
    }
    if (!_isActive || !_controller) return;
    if (_moveJoystick) {
        // A locked stick writes zero instead of being skipped, so the controller does not keep the
        // direction from before the lock.
        _controller->RunAxis = _tutorialBlockMovement ? Vector2(0) : _moveJoystick->Direction();
        _controller->IsAutorun = !_tutorialBlockMovement && _moveJoystick->IsAutorun();
    }
    if (_touchField && _controller->Look) _controller->Look->LookAxis = _tutorialBlockRotation ? Vector2(0) : _touchField->TouchDist;
}

void MobileController::ReturnToStartPoint() {
    if (_startPoint) GetGameObject().GetTransform().SetPosition(_startPoint->Position());
}

void MobileController::SetBreakableTarget(Transform* target) {
    if (_controller) _controller->BreakTarget = target;
}

void MobileController::SetShotTarget(Transform* target) {
    if (_controller) _controller->SetShotTarget(target);
}

void MobileController::ClearShotTarget() {
    if (_controller) _controller->ClearShotTarget();
}

void MobileController::DisableAutorun() {
    if (_moveJoystick) _moveJoystick->DisableAutorun();
}

// DisableAutorun comes first because it clears the stick's uncut input; lifting the finger in
// HideMoveJoystick then cannot count as the autorun gesture.
void MobileController::HideJoystick() {
    _isActive = false;
    DisableAutorun();
    HideMoveJoystick();
    if (_controller) _controller->DisableMovement();
}

// The tutorial locks still apply: a locked stick is not switched on and a locked look field is
// switched off. UnPress drops a touch the field may still hold from before it was hidden.
void MobileController::ShowJoystick() {
    _isActive = true;
    ShowMoveJoystick();
    if (_touchField) {
        _touchField->GetGameObject().SetActive(!_tutorialBlockRotation);
        _touchField->UnPress();
    }
}

void MobileController::HideMoveJoystick() {
    if (_runController) _runController->HideRunButton();
    if (_moveJoystick) {
        // The finger is lifted before the object goes inactive, so the stick does not come back
        // still pressed and with old input.
        _moveJoystick->OnPointerUp();
        _moveJoystick->GetGameObject().SetActive(false);
    }
}

void MobileController::ShowMoveJoystick() {
    if (_moveJoystick && !_tutorialBlockMovement) _moveJoystick->GetGameObject().SetActive(true);
}

// Only the stick goes away. _isActive is left alone, so Update goes on passing the look drag to
// the player during aiming. DisableAutorun follows the hiding, so an autorun started by lifting
// the finger is switched off too.
void MobileController::OnStartAim() {
    HideMoveJoystick();
    DisableAutorun();
    if (_controller) _controller->DisableMovement();
    _isAiming = true;
}

void MobileController::OnFinishAim() {
    ShowJoystick();
    _isAiming = false;
}

void MobileController::Pause() { HideJoystick(); }

// If the pause came during aiming, the stick stays hidden until OnFinishAim, but the look field
// returns. _isActive is therefore set here as well, since ShowJoystick, which normally sets it,
// was skipped.
void MobileController::Resume() {
    if (!_isAiming) ShowJoystick();
    if (_touchField) {
        _touchField->GetGameObject().SetActive(!_tutorialBlockRotation);
        _touchField->UnPress();
    }
    _isActive = true;
}

// --- The tutorial --------------------------------------------------------------------------------

void MobileController::OnStartTutorial() {
    // The tutorial begins with movement and rotation locked; OnUpdateTutorialState then sets the
    // locks for each step.
    _tutorialBlockMovement = _tutorialBlockRotation = true;
    // Makes the autorun gesture unavailable before HideMoveJoystick lifts the finger, so that lift
    // cannot start autorun.
    if (_moveJoystick) _moveJoystick->OnStartTutorial();
    HideMoveJoystick();
    if (_touchField) _touchField->GetGameObject().SetActive(false);
    if (_controller) _controller->DisableMovement();
}

void MobileController::OnUpdateTutorialState(const TutorialStateSetting& setting) {
    // The locks are stored first because ShowMoveJoystick below reads them.
    _tutorialBlockMovement = setting.BlockMovement;
    _tutorialBlockRotation = setting.BlockRotation;
    if (_tutorialBlockMovement) {
        HideMoveJoystick();
        if (_controller) _controller->DisableMovement();
    } else if (!_isAiming) {
        ShowMoveJoystick();
        if (_controller) _controller->EnableMovement();
    }
    if (_touchField) _touchField->GetGameObject().SetActive(!_tutorialBlockRotation);
    // The target is emptied for a step that has nothing to look at, so the pull towards the
    // previous step's point ends.
    if (_controller)
        _controller->TutorialTarget = setting.IsNeedToLookAtSomething && setting.LookPoint ? Handle<Transform>(&setting.LookPoint->GetTransform()) : Handle<Transform>();
}

void MobileController::OnFinishTutorial() {
    // Must come before ShowJoystick, which would otherwise keep the stick and the look field
    // hidden.
    _tutorialBlockMovement = _tutorialBlockRotation = false;
    if (_moveJoystick) _moveJoystick->OnFinishTutorial();
    if (_controller) {
        _controller->TutorialTarget = nullptr;
        _controller->EnableMovement();
    }
    ShowJoystick();
}

void MobileController::SetEvents() {
    // Old connections are dropped first, so a second call does not run each handler twice.
    _wiring.Reset();
    _wiring.Add(ShootHandler::OnStartAim, this, &MobileController::OnStartAim);
    _wiring.Add(ShootHandler::OnFinishAim, this, &MobileController::OnFinishAim);
    // The end of aiming has two handlers: one brings the controls back, the other releases the
    // shot target.
    _wiring.Add(ShootHandler::OnFinishAim, this, &MobileController::ClearShotTarget);
    _wiring.Add(InventoryView::OnOpenInventory, this, &MobileController::OnOpenInventory);
    _wiring.Add(InventoryView::OnCloseInventory, this, &MobileController::OnCloseInventory);
    _wiring.Add(ShopUI::OnOpenShop, this, &MobileController::OnOpenInventory);
    _wiring.Add(ShopUI::OnCloseShop, this, &MobileController::OnCloseInventory);
    _wiring.Add(GameController::OnTransite, this, &MobileController::HideJoystick);
}

void MobileController::ClearEvents() { _wiring.Reset(); }

// The events are static and outlive this component, so its handlers must be disconnected before it
// is gone.
void MobileController::OnDestroy() { ClearEvents(); }

} // namespace fp
