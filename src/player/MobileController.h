// Frostpath: the glue between the control layer and the player. Each frame it copies the
// joystick's direction and autorun into the movement controller and the look field's drag into
// the look model, and it hides or shows the controls as windows, aiming and the tutorial come and
// go.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/ITutoriable.h"

namespace fp {

class Collider;
class FixedJoystick;
class FixedTouchField;
class InteractionView;
class RigidbodyFirstPersonController;
class RunController;
class Transform;

class MobileController : public Component, public IPausable, public IEventable, public ITutoriable {
    FP_TYPE(MobileController, Component)
public:
    // Finds the movement controller on the player and the joystick, look field and run button
    // under the control layer.
    void Init(GameObject* controlLayer);

    void ReturnToStartPoint();
    void SetBreakableTarget(Transform* target);
    void SetShotTarget(Transform* target);
    void ClearShotTarget();
    void DisableAutorun();
    void HideJoystick();
    void ShowJoystick();
    void HideMoveJoystick();
    void ShowMoveJoystick();
    void OnOpenInventory() { HideJoystick(); }
    void OnCloseInventory() { ShowJoystick(); }
    // Desktop: E presses and releases this context button.
    void SetContextButton(InteractionView* view);
    // The shooting panel's aim buttons.
    void OnStartAim();
    void OnFinishAim();

    RunController* GetRunController() const { return _runController.Get(); }
    RigidbodyFirstPersonController* MoveController() const { return _controller.Get(); }
    FixedJoystick* MoveJoystick() const { return _moveJoystick.Get(); }
    FixedTouchField* TouchField() const { return _touchField.Get(); }
    bool IsActive() const { return _isActive; }
    bool IsInitialized() const { return _isInitialized; }

    void Pause() override;
    void Resume() override;
    void SetEvents() override;
    void ClearEvents() override;

    // A step's locks hold whatever else shows the controls again (windows, aiming), so a
    // locked stick or look field passes nothing on.
    void OnStartTutorial() override;
    void OnUpdateTutorialState(const TutorialStateSetting& setting) override;
    void OnFinishTutorial() override;

    void Update() override;
    void OnDestroy() override;

    // The pointer id the desktop key uses on the context button.
    static constexpr int ContextKeyPointerId = -10;

    static void Describe(TypeBuilder<MobileController>& t);

private:
    Handle<Transform> _startPoint;
    Handle<Collider> _combatCollider;
    Handle<RigidbodyFirstPersonController> _controller;
    Handle<FixedJoystick> _moveJoystick;
    Handle<FixedTouchField> _touchField;
    Handle<RunController> _runController;
    Handle<InteractionView> _contextButton;
    bool _isActive = true;
    bool _isAiming = false;
    bool _isInitialized = false;
    bool _isContextKeyDown = false; // E pressed the context button and is not released yet
    bool _tutorialBlockMovement = false;
    bool _tutorialBlockRotation = false;
    EventConnections _wiring;
};

} // namespace fp
