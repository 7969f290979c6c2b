/*
 * Runs a lock puzzle in which the player turns a pick and a pin, and the release angle decides the
 * step. The window passes presses and releases to the game, Update turns both parts between them,
 * and CheckAngle sends the result to CorrectStep or WrongStep. _currentLevel ties the steps
 * together as the index into pins, zones and pick positions. Awake must record the rest poses
 * before play, since later steps, exit and finish use them. Finishing opens the door, while
 * leaving early clears progress back to the first pin.
 */
#include "world/LockpickingMiniGame.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "foundation/BraskLibrary.h"
#include "foundation/Settings.h"

namespace fp {

FP_REGISTER(LockpickingMiniGame);
FP_REGISTER(LockpickingMiniGameUI);

void LockpickingMiniGameUI::Describe(TypeBuilder<LockpickingMiniGameUI>& t) {
    t.Field("_miniGame", &LockpickingMiniGameUI::_miniGame);
    t.Method("OnPress", &LockpickingMiniGameUI::OnPress).Method("OnRelease", &LockpickingMiniGameUI::OnRelease);
}

void LockpickingMiniGameUI::Awake() {
    MiniGameUI::Awake();
    SetTexts("MiniGame_Lockpicking_Header", "MiniGame_Lockpicking_Rules");
}

void LockpickingMiniGameUI::Init(LockpickingMiniGame* miniGame) { _miniGame = Handle<LockpickingMiniGame>(miniGame); }

void LockpickingMiniGameUI::OnPress() {
    if (LockpickingMiniGame* lock = _miniGame.Get()) lock->OnStartRotate();
}

void LockpickingMiniGameUI::OnRelease() {
    if (LockpickingMiniGame* lock = _miniGame.Get()) lock->OnStopRotate();
}

void LockpickingMiniGame::Describe(TypeBuilder<LockpickingMiniGame>& t) {
    t.Field("_continueOnLess", &LockpickingMiniGame::_continueOnLess).Field("_knife", &LockpickingMiniGame::_knife)
        .Field("_lockedDoor", &LockpickingMiniGame::_lockedDoor).Field("_knifePoints", &LockpickingMiniGame::_knifePoints)
        .Field("_holeZones", &LockpickingMiniGame::_holeZones).Field("_holes", &LockpickingMiniGame::_holes)
        .Field("_audioSource", &LockpickingMiniGame::_audioSource).Field("_startPicking", &LockpickingMiniGame::_startPicking)
        .Field("_wrongSound", &LockpickingMiniGame::_wrongSound).Field("_correctSound", &LockpickingMiniGame::_correctSound)
        .Field("_finishSound", &LockpickingMiniGame::_finishSound).Field("_currentLevel", &LockpickingMiniGame::_currentLevel);
}

// Gives null for an index outside the pin list, which includes the level reached after the last
// pin; callers test the result instead of the range.
Transform* LockpickingMiniGame::Pin(int level) const {
    return level >= 0 && level < PinCount() ? _holes[static_cast<size_t>(level)].Get() : nullptr;
}

Transform* LockpickingMiniGame::Knife() const { return _knife ? &_knife->GetTransform() : nullptr; }

// The zone appears through a delayed routine, so StopAllRoutines can still cancel one that is
// pending. A missing or unset zone is skipped.
void LockpickingMiniGame::ShowZone(int level, float delay) {
    if (level < 0 || level >= static_cast<int>(_holeZones.size()) || !_holeZones[static_cast<size_t>(level)]) return;
    Transform* zone = _holeZones[static_cast<size_t>(level)].Get();
    StartRoutine(BraskLibrary::Activate(Handle<GameObject>(&zone->GetGameObject()), delay));
}

void LockpickingMiniGame::HideZone(int level) {
    if (level < 0 || level >= static_cast<int>(_holeZones.size()) || !_holeZones[static_cast<size_t>(level)]) return;
    _holeZones[static_cast<size_t>(level)]->GetGameObject().SetActive(false);
}

void LockpickingMiniGame::Awake() {
    _holesPositions.clear();
    // An unset pin still gets a zero entry, so that _holesPositions and _holes share the same
    // indexes.
    for (auto& pin : _holes) _holesPositions.push_back(pin ? pin->LocalPosition() : Vector3{});
    if (_lockedDoor) _doorClosedAngle = _lockedDoor->LocalEulerAngles();
    if (Transform* knife = Knife()) _defaultKnifeAngle = knife->LocalEulerAngles();
}

bool LockpickingMiniGame::TryToEnterMiniGame() {
    // The base class makes the entry checks and opens the window; when it refuses, nothing of the
    // lock has been touched.
    if (!MiniGame::TryToEnterMiniGame()) return false;
    if (_knife) StartRoutine(BraskLibrary::Activate(_knife, KnifeShowDelay));
    if (Transform* knife = Knife(); knife && _currentLevel < static_cast<int>(_knifePoints.size()) && _knifePoints[static_cast<size_t>(_currentLevel)])
        StartRoutine(BraskLibrary::LinearMovementWithDelay(Handle<Transform>(knife), _knifePoints[static_cast<size_t>(_currentLevel)]->Position(),
                                                           KnifeMoveTime, KnifeMoveDelay));
    ShowZone(_currentLevel, KnifeShowDelay + KnifeMoveDelay);
    // Dropping the previous connections first keeps a second entry from handling one exit press
    // twice.
    _windowWiring.Reset();
    if (auto* window = _ui ? _ui->GetComponentInChildren<LockpickingMiniGameUI>(true) : nullptr) {
        _windowWiring.Add(window->OnExitMiniGamePressed, this, &LockpickingMiniGame::OnExitMiniGame);
        window->Init(this);
    }
    _isReadyToRotate = true;
    if (const Settings* settings = Settings::Instance()) Time::SetTargetFrameRate(settings->Data.FPS);
    return true;
}

void LockpickingMiniGame::OnStartRotate() {
    // Presses are ignored before entry has completed and after finish or exit, since both clear
    // this flag.
    if (!_isReadyToRotate) return;
    _isRotateActive = true;
    PlayOnce(_audioSource.Get(), _startPicking);
}

// Only a release that ends a turn is tested, so a press and its release make one test whichever
// input reported them.
void LockpickingMiniGame::OnStopRotate() {
    if (!_isRotateActive) return;
    _isRotateActive = false;
    CheckAngle();
}

void LockpickingMiniGame::Update() {
    MiniGame::Update();
    if (!_isReadyToRotate || !_isRotateActive) return;
    // Scaling by frame time keeps the speed independent of the frame rate: a 0.05 s frame turns
    // both parts by -3 degrees.
    const float turn = -RotateSpeed * Time::deltaTime();
    if (Transform* knife = Knife()) knife->Rotate({0, 0, turn});
    if (Transform* pin = Pin(_currentLevel)) pin->Rotate({0, 0, turn});
}

void LockpickingMiniGame::CheckAngle() {
    const int level = _currentLevel;
    Transform* pin = Pin(level);
    Transform* zone = level < static_cast<int>(_holeZones.size()) ? _holeZones[static_cast<size_t>(level)].Get() : nullptr;
    if (!pin || !zone) return;
    // With a tolerance of 20, a zone reading 270 accepts a pin at 285, 15 away, and refuses one at
    // 245, 25 away.
    if (IsInZone(zone->EulerAngles().z, pin->LocalEulerAngles().z)) {
        CorrectStep();
        LightPulse();
        return;
    }
    Transform* knife = Knife();
    // Turning lowers the angle, so a larger reading than the zone's means the turn stopped short.
    // From a rest at 0, a 30 degree turn reads 330; against a zone at 270 both parts swing back
    // and the level is kept.
    if (_continueOnLess && knife && knife->LocalEulerAngles().z > zone->LocalEulerAngles().z) {
        StartRoutine(BraskLibrary::RotateLocalEuler(Handle<Transform>(knife), _defaultKnifeAngle, AnimationTime));
        StartRoutine(BraskLibrary::RotateLocalEuler(Handle<Transform>(pin), {0, 0, 0}, AnimationTime));
    } else {
        WrongStep();
    }
    MediumPulse();
}

void LockpickingMiniGame::CorrectStep() {
    const int level = _currentLevel;
    HideZone(level);
    // The last pin skips the move, as OnFinishMiniGame puts the pins back at their rest positions.
    if (level + 1 < PinCount())
        StartRoutine(BraskLibrary::LocalLinearMovement(_holes[static_cast<size_t>(level)], _holesPositions[static_cast<size_t>(level)] + Offset, AnimationTime));
    _currentLevel = level + 1;
    // With three pins, setting pin 2 makes the level 3, which equals the count and ends the game
    // before any lookup for a next pin.
    if (_currentLevel == PinCount()) {
        OnFinishMiniGame();
        return;
    }
    ShowZone(_currentLevel, AnimationTime);
    if (Transform* knife = Knife()) {
        if (_currentLevel < static_cast<int>(_knifePoints.size()) && _knifePoints[static_cast<size_t>(_currentLevel)])
            StartRoutine(BraskLibrary::LinearMovement(Handle<Transform>(knife), _knifePoints[static_cast<size_t>(_currentLevel)]->Position(), AnimationTime));
        StartRoutine(BraskLibrary::RotateLocalEuler(Handle<Transform>(knife), _defaultKnifeAngle, AnimationTime));
    }
    PlayOnce(_audioSource.Get(), _correctSound);
}

void LockpickingMiniGame::WrongStep() {
    const int level = _currentLevel;
    Transform* knife = Knife();
    // There is no earlier pin to lose at level 0, so the first pin just turns back.
    if (level == 0) {
        if (Transform* pin = Pin(0)) StartRoutine(BraskLibrary::RotateLocalEuler(Handle<Transform>(pin), {0, 0, 0}, AnimationTime));
    } else {
        if (Transform* pin = Pin(level)) pin->SetLocalEulerAngles({0, 0, 0});
        // A miss costs one level: failing pin 2 resets it, makes pin 1 current again and moves
        // that pin from its set offset back to its recorded position.
        _currentLevel = level - 1;
        if (Transform* previous = Pin(_currentLevel)) {
            previous->SetLocalEulerAngles({0, 0, 0});
            StartRoutine(BraskLibrary::LocalLinearMovement(Handle<Transform>(previous), _holesPositions[static_cast<size_t>(_currentLevel)], AnimationTime));
        }
        ShowZone(_currentLevel, AnimationTime);
        if (knife && _currentLevel < static_cast<int>(_knifePoints.size()) && _knifePoints[static_cast<size_t>(_currentLevel)])
            StartRoutine(BraskLibrary::LinearMovement(Handle<Transform>(knife), _knifePoints[static_cast<size_t>(_currentLevel)]->Position(), AnimationTime));
    }
    if (knife) StartRoutine(BraskLibrary::RotateLocalEuler(Handle<Transform>(knife), _defaultKnifeAngle, AnimationTime));
    PlayOnce(_audioSource.Get(), _wrongSound);
}

void LockpickingMiniGame::OnFinishMiniGame() {
    _isReadyToRotate = false;
    _windowWiring.Reset();
    if (_knife) _knife->SetActive(false);
    if (_lockedDoor) StartRoutine(BraskLibrary::RotateLocalEuler(_lockedDoor, _doorOpenedAngle, DoorAnimationTime));
    for (int i = 0; i < PinCount(); ++i)
        if (Transform* pin = Pin(i)) {
            pin->SetLocalEulerAngles({0, 0, 0});
            pin->SetLocalPosition(_holesPositions[static_cast<size_t>(i)]);
        }
    PlayOnce(_audioSource.Get(), _finishSound);
    MiniGame::OnFinishMiniGame();
    // Raised after the base class has marked the game finished and closed the view, so quest
    // listeners see the completed state.
    OnCompleteMiniGame.Raise(QuestActionTypes::Lockpicking);
}

void LockpickingMiniGame::LoadOpenState() {
    MiniGame::LoadOpenState();
    if (_lockedDoor) _lockedDoor->SetLocalEulerAngles(_doorOpenedAngle);
}

void LockpickingMiniGame::OnExitMiniGame() {
    // Entry switched this collider off and the base exit leaves it so, which is why it has to be
    // restored here.
    if (_interactionCollider) _interactionCollider->SetEnabled(true);
    _windowWiring.Reset();
    ClearMiniGameProgress();
    MiniGame::ExitMiniGame();
}

void LockpickingMiniGame::ClearMiniGameProgress() {
    // Must come before the resets: a pending delayed activation could otherwise show the pick or a
    // zone again after they are hidden. The turn-back routines below start after it and so
    // survive.
    StopAllRoutines();
    for (int i = 0; i < PinCount(); ++i) {
        if (Transform* pin = Pin(i)) {
            pin->SetLocalPosition(_holesPositions[static_cast<size_t>(i)]);
            StartRoutine(BraskLibrary::RotateLocalEuler(_holes[static_cast<size_t>(i)], {0, 0, 0}, AnimationTime));
        }
        HideZone(i);
    }
    if (_lockedDoor) _lockedDoor->SetLocalEulerAngles(_doorClosedAngle);
    _isReadyToRotate = _isRotateActive = false;
    if (_knife) _knife->SetActive(false);
    _currentLevel = 0;
}

} // namespace fp
