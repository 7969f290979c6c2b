// Frostpath: the run button of the control layer, and the player's activity (idle, walking,
// running) as events and a current value the needs listen to. Running is a toggle; on the desktop
// Left Shift presses the button. The stamina bar joins this later.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "foundation/SingletonBehaviour.h"
#include "player/ActivityType.h"

namespace fp {

class RigidbodyFirstPersonController;

class RunController : public Component, public IPausable, public IEventable {
    FP_TYPE(RunController, Component)
public:
    // Stores the movement controller and makes the run controller active.
    void SetMovementController(RigidbodyFirstPersonController* controller);
    // Bound to the run button: toggles running, only while the player walks.
    void SprintButtonPressed();
    void ChangeRunState();
    void DisableRun();
    void ShowRunButton();
    void HideRunButton();

    bool IsRun() const { return _isRun; }
    bool IsVisible() const { return _isVisible; }
    bool IsActive() const { return _isActive; }

    static inline Event<> OnRun;
    static inline Event<> OnIdle;
    static inline Event<> OnWalk;
    static inline Event<ActivityType> OnMovementTypeChanged;
    static inline ActivityType CurrentMovementType = ActivityType::Idle;

    void Pause() override { _isActive = false; }
    void Resume() override { _isActive = _moveController != nullptr; }
    void SetEvents() override {}
    void ClearEvents() override {}

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<RunController>& t);

private:
    void ChangeActivity(ActivityType type);
    bool ControllerWalks() const;

    Handle<GameObject> _runButton;
    Handle<RigidbodyFirstPersonController> _moveController;
    bool _isVisible = false;
    bool _isRun = false;
    bool _isWalking = false;
    bool _isActive = false;
};

} // namespace fp
