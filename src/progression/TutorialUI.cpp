/*
 * Plays a scene's list of tutorial steps. Start leads through two delayed calls to StartTutorial,
 * which shows the first step. Player events are funnelled into CheckEvent; when the action is the
 * one the current step waits for, it takes down that step's display, advances _currentTutorialStep
 * and either schedules the next step or leaves it to a trigger. TellStep keeps the clock and the
 * ITutoriable listeners informed. Past the last step FinishScene loads the next scene or marks the
 * base tutorial as passed. _isActive gates both showing and completing steps.
 */
#include "progression/TutorialUI.h"

#include "economy/AdsSystem.h"
#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/physics/Collider.h"
#include "engine/runner/LaunchOptions.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "foundation/InternetConnectionSystem.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "foundation/VibrateSystem.h"
#include "items/CollectableResource.h"
#include "items/ContextMenuView.h"
#include "items/InventoryDragHandler.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/Item.h"
#include "items/ReceiptPanel.h"
#include "items/ResourceCountHandler.h"
#include "player/CollisionHandler.h"
#include "player/Compass.h"
#include "player/HitData.h"
#include "player/InteractionHandler.h"
#include "player/MouseLook.h"
#include "player/PlayerManager.h"
#include "player/RigidbodyFirstPersonController.h"
#include "player/ShootHandler.h"
#include "player/SleepHandler.h"
#include "player/Vision.h"
#include "progression/LessonWindow.h"
#include "progression/TutorialTaskPanel.h"
#include "progression/TutorialTouchWindow.h"
#include "wildlife/AnimalController.h"
#include "world/InteractiveDoor.h"
#include "world/TransitionObject.h"
#include "world/Tree.h"

#include <algorithm>

namespace fp {

FP_REGISTER(TutorialTrigger);
FP_REGISTER(TutorialUI);

void TutorialUI::Describe(TypeBuilder<TutorialUI>& t) {
    t.Field("_isTutorialDisabledForTest", &TutorialUI::_isTutorialDisabledForTest)
        .Field("_loadNextLocationOnFinish", &TutorialUI::_loadNextLocationOnFinish)
        .Field("_needToStartEvent", &TutorialUI::_needToStartEvent).Field("_nextLocationName", &TutorialUI::_nextLocationName)
        .Field("_woodItem", &TutorialUI::_woodItem).Field("_tutorialUITemplate", &TutorialUI::_tutorialUITemplate)
        .Field("_lessonUITemplate", &TutorialUI::_lessonUITemplate)
        .Field("_touchWindow", &TutorialUI::_touchWindow).Field("_lessonWindow", &TutorialUI::_lessonWindow)
        .Field("_taskPanel", &TutorialUI::_taskPanel).Field("_finger", &TutorialUI::_finger)
        .Field("_tutorialTextObject", &TutorialUI::_tutorialTextObject).Field("_tutorialText", &TutorialUI::_tutorialText)
        .Field("_collidersCageObject", &TutorialUI::_collidersCageObject).Field("_tutorialObjects", &TutorialUI::_tutorialObjects)
        .Field("_transitionObjects", &TutorialUI::_transitionObjects).Field("_tutorialStates", &TutorialUI::_tutorialStates)
        .Field("_currentTutorialStep", &TutorialUI::_currentTutorialStep).Field("_isActive", &TutorialUI::_isActive);
    // These strings are what Invoke is given elsewhere in this class, so a renamed method needs
    // both places changed. OpenExitDoor is absent because that call brings its own callback.
    t.Method("CheckToStartTutorial", &TutorialUI::CheckToStartTutorial);
    t.Method("StartTutorial", &TutorialUI::StartTutorial);
    t.Method("ShowTutorialState", &TutorialUI::ShowTutorialState);
    t.Method("MoveFingerTutorial", &TutorialUI::MoveFingerTutorial);
    t.Method("OnInfoPanelOKPressed", &TutorialUI::OnInfoPanelOKPressed);
}

// --- Broadcasts -----------------------------------------------------------------------------

// The clock lives below the game subsystems and hears the tutorial from here.
void TutorialUI::BroadcastStart() {
    if (TimeSystem* clock = TimeSystem::Instance()) clock->OnStartTutorial();
    for (ITutoriable* t : match::FindAll<ITutoriable>()) t->OnStartTutorial();
}

void TutorialUI::BroadcastStep(const TutorialStateSetting& step) {
    if (TimeSystem* clock = TimeSystem::Instance()) clock->ApplyTutorialStep(step.BlockTime, step.TimeTutorialScale);
    for (ITutoriable* t : match::FindAll<ITutoriable>()) t->OnUpdateTutorialState(step);
}

void TutorialUI::BroadcastFinish() {
    if (TimeSystem* clock = TimeSystem::Instance()) clock->OnFinishTutorial();
    for (ITutoriable* t : match::FindAll<ITutoriable>()) t->OnFinishTutorial();
}

// --- Scene start ----------------------------------------------------------------------------

namespace {
TutorialData* Record() {
    SaveSystem* saves = SaveSystem::Instance();
    return saves ? &saves->Tutorial() : nullptr;
}
// Without a save system this is false, so the tutorial runs as for a new player.
bool BasePassed() {
    TutorialData* record = Record();
    return record && record->IsBaseTutorialPassed;
}
} // namespace

// Fills just the handles that are still empty, so references set in the scene win over the
// templates.
void TutorialUI::FindParts() {
    if (!_lessonWindow) _lessonWindow = Handle<LessonWindow>(match::FindFirst<LessonWindow>(true));
    // The lesson card is shared with the quests' and context lessons' owner; whoever starts first
    // brings it into the scene.
    if (!_lessonWindow && !_lessonUITemplate.empty())
        if (GameObject* card = Engine::Current().Instantiate(_lessonUITemplate))
            _lessonWindow = Handle<LessonWindow>(card->GetComponentInChildren<LessonWindow>(true));
    // The finger and the caption are looked up only in a freshly created template. A scene that
    // brings its own touch window and task panel therefore has to set those two as well.
    if (_touchWindow && _taskPanel) return;
    GameObject* parts = _tutorialUITemplate.empty() ? nullptr : Engine::Current().Instantiate(_tutorialUITemplate);
    if (!parts) return;
    if (!_touchWindow) _touchWindow = Handle<TutorialTouchWindow>(parts->GetComponentInChildren<TutorialTouchWindow>(true));
    if (!_taskPanel) _taskPanel = Handle<TutorialTaskPanel>(parts->GetComponentInChildren<TutorialTaskPanel>(true));
    // Searches direct children by exact name; a renamed or deeper nested object gives null, and
    // the code that uses these handles then skips that part of the display.
    const auto child = [&](const char* name) -> GameObject* {
        for (Transform* c : parts->GetTransform().Children())
            if (c->GetGameObject().Name() == name) return &c->GetGameObject();
        return nullptr;
    };
    if (!_finger) _finger = Handle<GameObject>(child("Finger"));
    if (!_tutorialTextObject) _tutorialTextObject = Handle<GameObject>(child("Caption"));
    if (!_tutorialText && _tutorialTextObject) _tutorialText = Handle<Text>(_tutorialTextObject->GetComponentInChildren<Text>(true));
}

void TutorialUI::SetTutorialObjects(bool on) {
    for (Handle<GameObject>& object : _tutorialObjects)
        if (object) object->SetActive(on);
}

void TutorialUI::SetTransitions(bool on) {
    for (Handle<TransitionObject>& zone : _transitionObjects) {
        if (!zone) continue;
        if (on) zone->Enable();
        else zone->Disable();
    }
}

// Sorts out three cases: tutorial switched off, already passed, or still to play. In the last one
// the exits are closed at once, while the steps begin only after the delays.
void TutorialUI::Start() {
    const bool sceneOnly = LaunchOptions::TutorialOff();
    if (!sceneOnly) FindParts();
    if (_isTutorialDisabledForTest || sceneOnly) {
        // The designer's switch passes the tutorial; a run told to play the scenes without it
        // only takes the tutorial's objects away.
        if (TutorialData* record = Record(); record && !sceneOnly) record->IsContextTutorialPassed = record->IsBaseTutorialPassed = true;
        if (AdsSystem* ads = AdsSystem::Instance(); ads && !sceneOnly) ads->EnableAds();
        if (_collidersCageObject) _collidersCageObject->SetActive(false);
        SetTutorialObjects(false);
        SetTransitions(true);
        GetGameObject().SetActive(false);
        return;
    }
    // Scheduled before the test below, so a passed tutorial also reaches CheckToStartTutorial,
    // which removes the collider cage and switches this object off.
    Invoke("CheckToStartTutorial", StartDelay);
    if (BasePassed()) {
        SetTransitions(true);
        SetTutorialObjects(false);
        return;
    }
    if (_needToStartEvent) BroadcastStart();
    SetTransitions(false);
}

void TutorialUI::CheckToStartTutorial() {
    if (BasePassed()) {
        if (_collidersCageObject) _collidersCageObject->SetActive(false);
        SetTutorialObjects(false);
        GetGameObject().SetActive(false);
        return;
    }
    if (GameController* game = GameController::Instance()) game->IsTutorial = true;
    // Wired one StartDelay ahead of the first step. Actions in that gap reach CheckEvent but
    // complete nothing, because _isActive is still false.
    SetEvents();
    Invoke("StartTutorial", StartDelay);
}

void TutorialUI::StartTutorial() {
    // A second call cannot restart a running tutorial, and an empty list never becomes active.
    if (_isActive || _tutorialStates.empty()) return;
    _isActive = true;
    ShowTutorialState();
}

// Null also means that the index has moved past the last step, which is how CheckEvent learns that
// the scene is done.
const TutorialStateSetting* TutorialUI::CurrentState() const {
    if (_currentTutorialStep < 0 || _currentTutorialStep >= static_cast<int>(_tutorialStates.size())) return nullptr;
    return &_tutorialStates[static_cast<size_t>(_currentTutorialStep)];
}

std::string TutorialUI::LessonKey(const TutorialStateSetting& step) const {
    std::string key = std::string(LocalizePrefix) + std::string(EnumName(step.State));
    // Two scenes share the ExitLocation step; the extra part before the postfix gives the one that
    // leads to SCENE_03_1 its own text.
    if (step.State == TutorialStates::ExitLocation && _nextLocationName == EnumName(Initializer::SceneNames::SCENE_03_1)) key += "SCENE_02";
    return key + LocalizeLessonPostfix;
}

// --- Showing a step -------------------------------------------------------------------------

void TutorialUI::TellStep() {
    const TutorialStateSetting* current = CurrentState();
    if (!current) return;
    // A step shown after its delay is told twice, once when it becomes current and once when it
    // shows; its damage is dealt on the first telling only.
    TutorialStateSetting step = *current;
    // Changes the copy, so the configured step keeps its damage flag. When step 3 becomes current,
    // _toldStep is still 2 and the damage goes out; when step 3 is shown later, the numbers match
    // and the flag is cleared.
    if (_toldStep == _currentTutorialStep) step.IsHealthDecrease = false;
    _toldStep = _currentTutorialStep;
    BroadcastStep(step);
}

void TutorialUI::ShowTutorialState() {
    const TutorialStateSetting* current = CurrentState();
    // Usually reached through a delayed Invoke, so the tutorial may have been skipped or ended in
    // the meantime.
    if (!_isActive || !current) return;
    const TutorialStateSetting& step = *current;
    TellStep();
    switch (step.ShowType) {
    case ShowStateType::InfoPanel:
        if (_lessonWindow) {
            _lessonWindow->Init(step);
            _lessonWiring.Reset();
            // The step ends through the card's own OK: the action it passes on goes to CheckEvent
            // and has to match WaitingAction like any other.
            _lessonWiring.Add(_lessonWindow->OnOKButtonClick, this, &TutorialUI::OnLessonOKClicked);
        }
        break;
    case ShowStateType::Finger:
        if (_touchWindow) {
            if (auto* rect = _touchWindow->GetComponent<RectTransform>()) rect->anchoredPosition = step.Touch.TutorialWindowPoint;
            _touchWindow->SetSize(static_cast<float>(step.Touch.TutorialWindowWidth));
            _touchWindow->ShowWindow(step.Touch.WindowAlpha);
        }
        SetFinger(step.Finger, step.Touch.TutorialWindowPoint);
        SetText(step);
        break;
    case ShowStateType::None: break;
    }
    // Switched off while the step is shown. CheckEvent handles a separate collider, which it
    // switches on when the step is done.
    if (step.DisabledCollider)
        if (auto* collider = step.DisabledCollider->GetComponent<Collider>()) collider->SetEnabled(false);
    SetNavigation(step);
    if (step.HasLesson) HandTaskLine(step, step);
}

// The text comes from `step`, the door from `doorStep`. They are the same when a step is shown,
// but differ when CheckEvent hands out the next step's task early: there the door is the one set
// on the step just finished.
void TutorialUI::HandTaskLine(const TutorialStateSetting& step, const TutorialStateSetting& doorStep) {
    if (!_taskPanel) return;
    _taskPanel->GetGameObject().SetActive(true);
    _taskPanel->ShowDelay(Services::Localization().Get(LessonKey(step)));
    // The second scene's way out opens by itself a while after its task is given.
    if (step.State != TutorialStates::ExitLocation || _nextLocationName != EnumName(Initializer::SceneNames::SCENE_03_1)) return;
    if (!doorStep.EnabledColliderOnFinish) return;
    if (auto* door = doorStep.EnabledColliderOnFinish->GetComponentInChildren<InteractiveDoor>(true)) {
        // Holds a handle and not the raw pointer, because the door may be gone when the delay is
        // over; the callback then does nothing.
        Handle<InteractiveDoor> target(door);
        Invoke("OpenExitDoor", ExitDoorDelay, [target] {
            if (target) target->TryToOpen();
        });
    }
}

void TutorialUI::SetNavigation(const TutorialStateSetting& step) {
    if (!step.Navigation.HasNavigationTarget || !step.Navigation.CurrentTarget) return;
    Compass* compass = match::FindFirst<Compass>(true);
    // The marker is kept so that CheckEvent can delete it when the step it belongs to is done.
    if (compass) _currentMarker = Handle<Marker>(compass->CreateMarker(step.Navigation.TargetType, &step.Navigation.CurrentTarget->GetTransform()));
}

// Sets up one of two modes, a drag between two points or a tap in place. Each branch raises its
// own flag and lowers the other, so the modes never run together.
void TutorialUI::SetFinger(const FingerSettings& finger, Vector2 tapPoint) {
    if (!_finger) return;
    _finger->SetActive(true);
    auto* rect = _finger->GetComponent<RectTransform>();
    if (finger.IsFingerMoving) {
        _isFingerTapping = false;
        if (rect) rect->anchoredPosition = finger.TutorialFingerStartMovingPoint;
        _fingerFromPoint = finger.TutorialFingerStartMovingPoint;
        _fingerToPoint = finger.TutorialFingerFinishMovingPoint;
        _isFingerMovingActive = true;
        _isFingerMoveToStart = false;
        MoveFingerTutorial();
        return;
    }
    _isFingerMovingActive = false;
    _isFingerTapping = true;
    if (rect) rect->anchoredPosition = tapPoint;
}

// Runs one leg and schedules itself for the way back, so the finger swings until a flag drops.
// CheckEvent and OnSkipTutorial stop it that way; a call already scheduled returns here.
void TutorialUI::MoveFingerTutorial() {
    if (!_isFingerMovingActive || !_isActive || !_finger) return;
    auto* rect = _finger->GetComponent<RectTransform>();
    if (!rect) return;
    const Vector2 to = _isFingerMoveToStart ? _fingerFromPoint : _fingerToPoint;
    // Points are given as anchored positions, but the movement wants a local one, so the remaining
    // anchored distance is added to the current local position. At local x -300 and anchored x 40,
    // a target of 100 gives -300 + 60 = -240.
    const Vector3 local = _finger->GetTransform().LocalPosition() + Vector3(to - rect->anchoredPosition, 0);
    StartRoutine(BraskLibrary::LocalLinearMovement(&_finger->GetTransform(), local, FingerMoveTime));
    _isFingerMoveToStart = !_isFingerMoveToStart;
    // The 0.1 s pause lets a leg finish before the next starts, so two movements do not pull at
    // the finger at once.
    Invoke("MoveFingerTutorial", FingerMoveTime + 0.1f);
}

void TutorialUI::SetText(const TutorialStateSetting& step) {
    if (!_tutorialTextObject) return;
    if (auto* rect = _tutorialTextObject->GetComponent<RectTransform>()) rect->anchoredPosition = step.Text.TutorialTextPoint;
    if (_tutorialText)
        _tutorialText->SetText(Services::Localization().Get(std::string(LocalizePrefix) + std::string(EnumName(step.State)) + LocalizeTutorialTextPostfix));
    _tutorialTextObject->SetActive(true);
}

// --- Completing a step ----------------------------------------------------------------------

void TutorialUI::CheckWaiting(PlayerActionsTypes action) {
    const TutorialStateSetting* step = CurrentState();
    if (step && step->WaitingAction == action) CheckEvent(action);
}

// The single way to complete a step. Actions that do not match the current step are dropped here,
// which is why the subscriptions can stay wired for the whole scene. The order matters: the
// finished step is cleaned up through `step` while the index still points to it, then the index
// moves, and then the listeners are told.
void TutorialUI::CheckEvent(PlayerActionsTypes action) {
    const TutorialStateSetting* current = CurrentState();
    if (!_isActive || !current || current->WaitingAction != action) return;
    const TutorialStateSetting& step = *current;
    // Raised before the index moves, so listeners get the state that was just finished.
    OnFinishTutorialAction.Raise(step.State);
    if (step.HasLesson && _taskPanel) {
        _taskPanel->GetGameObject().SetActive(true);
        _taskPanel->Done();
    }
    if (step.Navigation.HasNavigationTarget && _currentMarker) {
        if (Compass* compass = match::FindFirst<Compass>(true)) compass->DeleteQuestMarker(_currentMarker.Get());
        _currentMarker.Reset();
    }
    if (step.ShowType == ShowStateType::Finger) {
        _isFingerTapping = false;
        if (_finger) _finger->SetActive(false);
        _isFingerMovingActive = false;
        if (_touchWindow) _touchWindow->HideWindow();
        if (_tutorialTextObject) _tutorialTextObject->SetActive(false);
    }
    if (step.EnabledColliderOnFinish)
        if (auto* collider = step.EnabledColliderOnFinish->GetComponent<Collider>()) collider->SetEnabled(true);
    if (action == PlayerActionsTypes::Shot && step.ShotTarget)
        if (auto* animal = step.ShotTarget->GetComponent<AnimalController>()) {
            // The tutorial deals the blow itself, with a fixed 1000 damage, so the outcome does
            // not depend on the weapon's damage.
            HitData hit;
            hit.Damage = 1000;
            hit.HitPoint = Handle<Transform>(&animal->GetTransform());
            animal->Hit(hit);
        }
    // Worked out before the index moves: with five steps, index 4 gives 5 >= 5 and nothing is
    // prepared for a next step.
    const bool last = _currentTutorialStep + 1 >= static_cast<int>(_tutorialStates.size());
    if (!last) {
        const TutorialStateSetting& next = _tutorialStates[static_cast<size_t>(_currentTutorialStep + 1)];
        if (step.NextLessonByTrigger) {
            // With a trigger the next step is not shown on a timer; the player just gets its task
            // line and marker. This line's text stays if the next step has no lesson, otherwise
            // HandTaskLine replaces it before the panel's delay runs out.
            if (_taskPanel) _taskPanel->ShowDelay(Services::Localization().Get(LessonKey(step)));
            if (next.HasLesson) HandTaskLine(next, step);
            SetNavigation(next);
        } else {
            // The delay is the one set on the next step. By the time the call runs the index has
            // been advanced below, so ShowTutorialState finds the new step.
            Invoke("ShowTutorialState", next.DelayBeforeNextLesson + StartDelay);
        }
    }
    const bool first = _currentTutorialStep == 0;
    ++_currentTutorialStep;
    if (first && _nextLocationName == EnumName(Initializer::SceneNames::SCENE_03_1)) {
        // The second scene starts without the wood the first one gathered.
        auto* wood = dynamic_cast<Item*>(_woodItem);
        PlayerManager* player = PlayerManager::Instance();
        InventoryManager* inventory = player ? player->Inventory() : nullptr;
        // Takes away one piece per pass until the counter reads zero. The cap and the break on a
        // failed Remove keep the loop finite if the counter does not fall.
        for (int i = 0; wood && inventory && i < MaxWoodRemovals && inventory->ResourceCounter().Wood() > 0; ++i)
            if (!inventory->Remove(wood, 1, false)) break;
    }
    if (CurrentState()) {
        // Tells the new step at once, before its delay or trigger, so its clock settings apply
        // during the wait.
        TellStep();
        return;
    }
    FinishScene();
}

// Ends the scene's list in one of two ways: on to the next scene with the base tutorial still
// open, or the final end of it. Both unhook the player events first and count the finished scene
// in the record.
void TutorialUI::FinishScene() {
    ClearEvents();
    TutorialData* record = Record();
    if (record) ++record->CurrentTutorialNumber;
    SaveSystem* saves = SaveSystem::Instance();
    if (_loadNextLocationOnFinish) {
        // Saved before the transition, so the raised tutorial number is stored when the next scene
        // starts. IsBaseTutorialPassed stays unset here, which also keeps the context lessons
        // unwired when BroadcastFinish reaches them.
        if (saves) saves->Save(false, false);
        GameController::LoadSceneDelay();
        GameController::OnTransiteScene(_nextLocationName);
        BroadcastFinish();
        return;
    }
    // Has to come before both the save and BroadcastFinish: TutorialContextUI wires its lessons on
    // that broadcast and refuses while this flag is false.
    if (record) record->IsBaseTutorialPassed = true;
    if (saves) saves->Save(false, false);
    if (GameController* game = GameController::Instance()) game->IsTutorial = false;
    OnFinishTutorial.Raise();
    if (_collidersCageObject) _collidersCageObject->SetActive(false);
    SetTutorialObjects(false);
    if (InternetConnectionSystem* connection = InternetConnectionSystem::Instance()) connection->SetCheckEvents();
    if (AdsSystem* ads = AdsSystem::Instance()) {
        ads->InitializeSDK();
        ads->EnableAds();
    }
    SetTransitions(true);
    Services::Prefs().SetInt(Initializer::AnalyticFTUETutorial, 1);
    if (Initializer* boot = Initializer::Instance()) {
        boot->FirstSession = 1;
        boot->StartTimeAfterTutorial = Time::realtimeSinceStartup();
    }
    _isActive = false;
    BroadcastFinish();
    // Comes last, after the listeners have been told, because it switches off the object this
    // component sits on.
    GetGameObject().SetActive(false);
}

// --- Adapters -------------------------------------------------------------------------------

void TutorialUI::CheckZoneEntry(Collider& collider) {
    const TutorialStateSetting* step = CurrentState();
    auto* trigger = collider.GetComponent<TutorialTrigger>();
    // The zone has to carry the state of the current step, so walking into a later step's zone
    // early does nothing and leaves it in place.
    if (!step || !trigger || trigger->State != step->State) return;
    if (step->WaitingAction != PlayerActionsTypes::ExitTrigger && step->WaitingAction != PlayerActionsTypes::TriggerCollision) return;
    const PlayerActionsTypes action = step->WaitingAction;
    // Switched off before the step completes, so entering the same zone again cannot report a
    // second time.
    collider.GetGameObject().SetActive(false);
    CheckEvent(action);
}

// Works through the step's item list, striking out one matching entry per pick-up. A list that
// holds the same item twice needs two pick-ups, and the amount in a single pick-up is ignored.
// Items not on the list change nothing, and the action is reported when the last entry goes.
void TutorialUI::OnCollectCheck(Item* item, int) {
    if (_currentTutorialStep < 0 || _currentTutorialStep >= static_cast<int>(_tutorialStates.size())) return;
    std::vector<Asset*>& items = _tutorialStates[static_cast<size_t>(_currentTutorialStep)].CollectableItems;
    const auto it = std::find(items.begin(), items.end(), static_cast<Asset*>(item));
    if (it == items.end()) return;
    items.erase(it);
    if (items.empty()) CheckWaiting(PlayerActionsTypes::Collectable);
}

void TutorialUI::OnLessonOKClicked(PlayerActionsTypes type) {
    // Dropped before the step completes, so one card gives one OK; the next info step subscribes
    // again.
    _lessonWiring.Reset();
    CheckEvent(type);
}

void TutorialUI::OnInfoPanelOKPressed() {
    CheckEvent(PlayerActionsTypes::InfoOK);
    if (VibrateSystem* vibrate = VibrateSystem::Instance()) vibrate->TryToPulse(HapticPulseTypes::Light);
}

// Lowering _isActive is what disarms calls already scheduled: ShowTutorialState and
// MoveFingerTutorial check it and return.
void TutorialUI::OnSkipTutorial() {
    _isActive = false;
    ClearEvents();
    _lessonWiring.Reset();
}

// --- Wiring ---------------------------------------------------------------------------------

void TutorialUI::SetEvents() {
    // Cleared first, so wiring twice does not deliver an action twice.
    _wiring.Reset();
    // Events that carry a PlayerActionsTypes are bound straight to CheckEvent; those that do not,
    // such as opening the inventory, get a lambda that supplies the action.
    _wiring.Add(MouseLook::OnRotate, this, &TutorialUI::CheckEvent);
    _wiring.Add(RigidbodyFirstPersonController::OnMovement, this, &TutorialUI::CheckEvent);
    _wiring.Add(InventoryDragHandler::OnDraggingItem, this, &TutorialUI::CheckEvent);
    _wiring.Add(InventoryView::OnOpenInventoryAction, [this] { CheckEvent(PlayerActionsTypes::OpenInventory); });
    _wiring.Add(InventoryView::OnCloseInventoryAction, [this] { CheckEvent(PlayerActionsTypes::CloseInventory); });
    _wiring.Add(ContextMenuView::OnShowContext, this, &TutorialUI::CheckEvent);
    _wiring.Add(ContextMenuView::OnUseContext, this, &TutorialUI::CheckEvent);
    _wiring.Add(ReceiptPanel::OnCraft, this, &TutorialUI::CheckEvent);
    _wiring.Add(InteractionHandler::OnEnterSleep, this, &TutorialUI::CheckEvent);
    _wiring.Add(SleepHandler::OnStartSleepAction, this, &TutorialUI::CheckEvent);
    _wiring.Add(InteractionHandler::OnOpenContainer, [this] { CheckEvent(PlayerActionsTypes::OpenContainer); });
    // This event belongs to the player's own sensor object and is not static like the others, so
    // the player has to exist by now; otherwise zone steps would hear nothing.
    if (PlayerManager* player = PlayerManager::Instance())
        if (auto* sensor = player->GetGameObject().GetComponentInChildren<CollisionHandler>(true))
            _wiring.Add(sensor->OnCollisionEnter, this, &TutorialUI::CheckZoneEntry);
    _wiring.Add(CollectableResource::OnCollectItem, this, &TutorialUI::OnCollectCheck);
    _wiring.Add(Tree::OnBreakTree, this, &TutorialUI::OnBreakTree);
    _wiring.Add(InteractionHandler::OnAddFuel, this, &TutorialUI::OnAddFuel);
    _wiring.Add(ShootHandler::OnStartAimAction, this, &TutorialUI::CheckEvent);
    _wiring.Add(Vision::OnAim, this, &TutorialUI::CheckEvent);
}

// Leaves the lesson card's subscription alone; that one is held in _lessonWiring and dropped where
// the card is answered or the tutorial skipped.
void TutorialUI::ClearEvents() { _wiring.Reset(); }

} // namespace fp
