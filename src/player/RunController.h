// Frostpath: the run button of the control layer with its stamina bar, and the player's activity
// (idle, walking, running) as events and a current value the needs listen to. Running is a
// toggle; on the desktop Left Shift presses the button. Running drains the bar, resting refills
// it, and the carried weight and need effects change its size.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "foundation/SingletonBehaviour.h"
#include "player/ActivityType.h"
#include "player/StaminaCalculations.h"
#include "progression/ITutoriable.h"

namespace fp {

class Canvas;
class CanvasRaycaster;
class Image;
class RigidbodyFirstPersonController;

class RunController : public Component, public IPausable, public ITutoriable, public IEventable {
    FP_TYPE(RunController, Component)
public:
    // Seconds of the run button's pop after each change of running.
    static constexpr float PopTime = 0.3f;

    StaminaCalculations& Stamina() { return _stamina; }
    bool HaveStamina() const { return _stamina.CurrentStamina() > 0; }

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

    void Pause() override;
    void Resume() override;
    void OnStartTutorial() override { _tutorialBlockRun = true; }
    void OnUpdateTutorialState(const TutorialStateSetting&) override {}
    void OnFinishTutorial() override { _tutorialBlockRun = false; }
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }

    // Blocking windows (inventory, shop, mini-game) and time skips switch the controls off.
    void OnOpenBlockingWindow();
    void OnCloseBlockingWindow();
    void OnStartSkipping();
    void OnFinishSkipping();
    void OnChangeWeight(float load) { _stamina.UpdateWeightKoefficient(load); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<RunController>& t);

private:
    void ProccessSprint(float deltaTime);
    void ChangeActivity(ActivityType type);
    bool ControllerWalks() const;
    bool MovementEnabled() const;
    void SetControlsEnabled(bool on);
    void UpdateFiller();

    Handle<Canvas> _controlCanvas;
    Handle<CanvasRaycaster> _controlRaycaster;
    Handle<GameObject> _runButton;
    Handle<Image> _runFiller;
    float _maxStamina = 100;
    float _lossTime = 10;
    float _regenerationTime = 10;
    StaminaCalculations _stamina;
    Handle<RigidbodyFirstPersonController> _moveController;
    bool _isVisible = false;
    bool _isRun = false;
    bool _isWalking = false;
    bool _isActive = false;
    bool _tutorialBlockRun = false;
    bool _isInventoryOpen = false;
    EventConnections _wiring;
};

} // namespace fp
