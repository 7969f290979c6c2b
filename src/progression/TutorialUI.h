// Frostpath: the tutorial of one tutorial scene. It runs the scene's ordered steps as a state
// machine: shows a step (a lesson card, a finger over a spotlit control, or nothing), waits for
// the one player action that completes it, and moves on. Every step change is told to every
// component that takes part (ITutoriable), which lock or unlock themselves from the step. The
// last step of a scene travels on to the next tutorial scene, or ends the base tutorial.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/ITutoriable.h"

#include <string>
#include <vector>

namespace fp {

class Collider;
class Compass;
class Item;
class LessonWindow;
class Marker;
class Text;
class TransitionObject;
class TutorialTaskPanel;
class TutorialTouchWindow;

// On a trigger volume of a tutorial scene: entering it completes the step it names.
class TutorialTrigger : public Component {
    FP_TYPE(TutorialTrigger, Component)
public:
    TutorialStates State = TutorialStates::GetToCoast;
    static void Describe(TypeBuilder<TutorialTrigger>& t) { t.Field("State", &TutorialTrigger::State); }
};

class TutorialUI : public Component {
    FP_TYPE(TutorialUI, Component)
public:
    static constexpr const char* LocalizePrefix = "Tutorial_";
    static constexpr const char* LocalizeLessonPostfix = "_Lesson";
    static constexpr const char* LocalizeTutorialTextPostfix = "_TutorialText";
    static constexpr float FingerMoveTime = 1.0f;
    static constexpr float StartDelay = 0.1f;
    static constexpr float HealthDecrease = 67;
    static constexpr float ExitDoorDelay = 8.0f;
    // The wood carried into the second scene is taken one unit at a time; a removal that takes
    // nothing must not spin forever.
    static constexpr int MaxWoodRemovals = 1000;

    // A step was completed (its state); the base tutorial was passed.
    static inline Event<TutorialStates> OnFinishTutorialAction;
    static inline Event<> OnFinishTutorial;

    // Every active participant, found anew each time.
    static void BroadcastStart();
    static void BroadcastStep(const TutorialStateSetting& step);
    static void BroadcastFinish();

    // The text key of a step's task line; the second scene's exit line has a key of its own.
    std::string LessonKey(const TutorialStateSetting& step) const;

    void CheckEvent(PlayerActionsTypes action);
    void CheckZoneEntry(Collider& collider);
    void OnCollectCheck(Item* item, int count);
    void OnBreakTree() { CheckWaiting(PlayerActionsTypes::ChopTree); }
    void OnAddFuel() { CheckWaiting(PlayerActionsTypes::AddFuel); }
    void OnLessonOKClicked(PlayerActionsTypes type);
    void OnInfoPanelOKPressed();
    void OnSkipTutorial();

    void SetEvents();
    void ClearEvents();

    bool IsRunning() const { return _isActive; }
    int CurrentStep() const { return _currentTutorialStep; }
    const TutorialStateSetting* CurrentState() const;
    std::vector<TutorialStateSetting>& Steps() { return _tutorialStates; }

    void Start() override;
    void OnDestroy() override { ClearEvents(); }
    static void Describe(TypeBuilder<TutorialUI>& t);

private:
    void CheckToStartTutorial();
    void StartTutorial();
    void ShowTutorialState();
    void TellStep();
    void MoveFingerTutorial();
    void SetFinger(const FingerSettings& finger, Vector2 tapPoint);
    void SetText(const TutorialStateSetting& step);
    void SetNavigation(const TutorialStateSetting& step);
    void HandTaskLine(const TutorialStateSetting& step, const TutorialStateSetting& doorStep);
    void CheckWaiting(PlayerActionsTypes action);
    void FinishScene();
    void SetTutorialObjects(bool on);
    void SetTransitions(bool on);
    void FindParts();

    bool _isTutorialDisabledForTest = false;
    bool _loadNextLocationOnFinish = false;
    bool _needToStartEvent = true;
    std::string _nextLocationName;
    Asset* _woodItem = nullptr;
    std::string _tutorialUITemplate; // the spotlight, task line, finger and caption
    std::string _lessonUITemplate;   // the lesson card, when the scene has none yet
    Handle<TutorialTouchWindow> _touchWindow;
    Handle<LessonWindow> _lessonWindow;
    Handle<TutorialTaskPanel> _taskPanel;
    Handle<GameObject> _finger;
    Handle<GameObject> _tutorialTextObject;
    Handle<Text> _tutorialText;
    Handle<GameObject> _collidersCageObject;
    std::vector<Handle<GameObject>> _tutorialObjects;
    std::vector<Handle<TransitionObject>> _transitionObjects;
    std::vector<TutorialStateSetting> _tutorialStates;

    int _currentTutorialStep = 0;
    Handle<Marker> _currentMarker;
    Vector2 _fingerFromPoint{0}, _fingerToPoint{0};
    bool _isFingerMoveToStart = false;
    bool _isFingerMovingActive = false;
    bool _isFingerTapping = false;
    int _toldStep = -1; // the last step told to the participants
    bool _isActive = false;
    EventConnections _wiring;
    EventConnections _lessonWiring;
};

} // namespace fp
