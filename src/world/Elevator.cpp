/*
 * Drives a platform along a line by one number, MovingValue. A button's Press hands itself to
 * OnControlButtonPressed, which picks the direction, opens the rider trigger, arms or disarms the
 * danger zone and raises the other buttons. FixedUpdate then changes the value until an end or the
 * danger zone stops the travel. ElevatorData is the part that is saved, so a journey can go on
 * after a load, and quest progress switches the buttons on or off.
 */
#include "world/Elevator.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameRecords.h"
#include "foundation/Settings.h"
#include "player/PlayerManager.h"
#include "player/RigidbodyFirstPersonController.h"

#include <algorithm>

namespace fp {

FP_REGISTER(Elevator);
FP_REGISTER(ElevatorControlPanel);
FP_REGISTER(ElevatorRigidbodiesCheck);
FP_REGISTER(ElevatorDangerZoneCheck);

namespace {
// Without a Settings instance, sound counts as on.
bool SoundOn() { return !Settings::Instance() || Settings::Instance()->Sound(); }
} // namespace

void ElevatorData::Describe(TypeBuilder<ElevatorData>& t) {
    t.Field("IsMoving", &ElevatorData::IsMoving).Field("MovingUp", &ElevatorData::MovingUp).Field("MovingValue", &ElevatorData::MovingValue);
}

void Elevator::Describe(TypeBuilder<Elevator>& t) {
    t.Field("_controlPanels", &Elevator::_controlPanels).Field("_dangerZone", &Elevator::_dangerZone)
        .Field("_rigidbodyCheck", &Elevator::_rigidbodyCheck).Field("_movingPlatform", &Elevator::_movingPlatform)
        .Field("_downPoint", &Elevator::_downPoint).Field("_upPoint", &Elevator::_upPoint)
        .Field("_elevatorMoveAudiosource", &Elevator::_elevatorMoveAudiosource).Field("_insertWinchSound", &Elevator::_insertWinchSound)
        .Field("_movingSpeed", &Elevator::_movingSpeed).Field("_enableWinchQuestNumber", &Elevator::_enableWinchQuestNumber)
        .Field("_winchInMechanism", &Elevator::_winchInMechanism).Field("_elevatorMechanismAnimator", &Elevator::_elevatorMechanismAnimator)
        .Field("_elevatorAnimator", &Elevator::_elevatorAnimator).Field("_moveDirection", &Elevator::_moveDirection);
}

ElevatorControlMovementType Elevator::NextDirection(ElevatorControlMovementType pressed, ElevatorControlMovementType current) {
    if (pressed != ElevatorControlMovementType::Reverse) return pressed;
    // Reverse turns the last direction round: after Down it gives Up, so with the default Down the
    // first press goes up.
    return current == ElevatorControlMovementType::Down ? ElevatorControlMovementType::Up : ElevatorControlMovementType::Down;
}

void Elevator::Load() {
    _data = GameRecords::Load<ElevatorData>(RecordKey);
    Initialize();
}

void Elevator::Save() {
    // Saving before initialization would overwrite the record with the default state.
    if (_isInitialized) GameRecords::Save(RecordKey, _data);
}

void Elevator::Initialize() {
    SaveableBehaviour::Initialize();
    if (!_data.IsMoving) {
        // A platform at rest has to be placed here, since FixedUpdate places it only while it
        // moves.
        PlacePlatform();
        return;
    }
    _moveDirection = _data.MovingUp ? ElevatorControlMovementType::Up : ElevatorControlMovementType::Down;
    // The travel goes on where the save left it, and a descent from high up watches the ground
    // below as a fresh one would.
    if (_dangerZone) _dangerZone->UpdateState(_moveDirection);
}

void Elevator::PlacePlatform() {
    if (!_downPoint || !_upPoint || !_movingPlatform) return;
    // A value of 0.25 puts the platform a quarter of the way up: between heights 0 and 8 that is
    // 2. The clamp keeps an out-of-range saved value between the two points.
    const float t = std::clamp(_data.MovingValue, 0.0f, 1.0f);
    const Vector3 at = _downPoint->Position() + (_upPoint->Position() - _downPoint->Position()) * t;
    // A kinematic body goes through MovePosition, so that the physics step sees a motion and not a
    // jump.
    if (_movingPlatform->IsKinematic()) _movingPlatform->MovePosition(at);
    else _movingPlatform->GetTransform().SetPosition(at);
}

void Elevator::SetAnimators(bool on, float speed) {
    for (Animator* a : {_elevatorMechanismAnimator.Get(), _elevatorAnimator.Get()}) {
        if (!a) continue;
        a->SetEnabled(on);
        if (on) a->SetFloat(SpeedState, speed);
    }
}

void Elevator::OnControlButtonPressed(ElevatorControlPanel* panel) {
    if (!panel) return;
    _data.IsMoving = true;
    // Reads the old direction, so it comes before the lines that use the new one. A press in
    // mid-travel turns the platform from where it is.
    _moveDirection = NextDirection(panel->MovementType(), _moveDirection);
    const bool up = _moveDirection == ElevatorControlMovementType::Up;
    SetAnimators(true, up ? 1.0f : -1.0f);
    _data.MovingUp = up;
    if (_rigidbodyCheck) _rigidbodyCheck->TryToEnableRigidbodies();
    if (_dangerZone) _dangerZone->UpdateState(_moveDirection);
    // The pressed button stays down for the journey; Stop raises it.
    DisablePanels(panel);
    if (AudioSource* travel = _elevatorMoveAudiosource.Get(); travel && SoundOn() && travel->IsActiveAndEnabled()) travel->Play();
}

void Elevator::Stop() {
    _data.IsMoving = false;
    DisablePanels(nullptr);
    SetAnimators(false, 0);
    if (_elevatorMoveAudiosource) _elevatorMoveAudiosource->Stop();
}

void Elevator::FixedUpdate() {
    if (!_data.IsMoving || _isPause) return;
    // At the default 0.1 the whole travel takes ten seconds, whatever the length of a physics
    // step: a step of 0.02 adds 0.002.
    const float step = Time::fixedDeltaTime() * _movingSpeed;
    _data.MovingValue += _data.MovingUp ? step : -step;
    // A press for down at the lower point ends in the next step: the value falls below 0, is set
    // back, and Stop raises the button. The comparisons are strict, so a value landing exactly on
    // an end stops one step later.
    if (_data.MovingValue < 0) {
        _data.MovingValue = 0;
        Stop();
    } else if (_data.MovingValue > 1) {
        _data.MovingValue = 1;
        Stop();
    }
    // Also runs after Stop, so the platform comes to rest exactly on its end point.
    PlacePlatform();
}

// MovingValue is left alone, so the platform halts where it is, and the buttons rise so that it
// can be sent either way from there.
void Elevator::OnPlayerInDangerZone() {
    _data.IsMoving = false;
    SetAnimators(false, 0);
    if (_elevatorMoveAudiosource) _elevatorMoveAudiosource->Stop();
    DisablePanels(nullptr);
}

void Elevator::DisablePanels(ElevatorControlPanel* exceptionPanel) {
    // Calls Unpress, not Disable, so the raised buttons can be pressed again.
    for (auto& p : _controlPanels)
        if (p && p.Get() != exceptionPanel) p->Unpress();
}

void Elevator::OnNewQuest(Quest* quest, int currentQuestNumber) {
    SaveableBehaviour::OnNewQuest(quest, currentQuestNumber);
    _isActive = currentQuestNumber >= TargetQuestNumber;
    if (_collider) _collider->SetEnabled(_isActive);
    if (_winchInMechanism) _winchInMechanism->SetActive(currentQuestNumber >= _enableWinchQuestNumber);
    // Tests for equality, so the sound belongs to the quest that puts the winch in and is not
    // repeated at later ones.
    if (currentQuestNumber == _enableWinchQuestNumber)
        if (AudioSource* travel = _elevatorMoveAudiosource.Get(); travel && _insertWinchSound && SoundOn() && travel->IsActiveAndEnabled())
            travel->PlayOneShot(_insertWinchSound);
    for (auto& p : _controlPanels)
        if (p) _isActive ? p->Enable() : p->Disable();
}

void Elevator::OnCompleteAllQuests() {
    _isActive = true;
    if (_collider) _collider->SetEnabled(true);
    if (_winchInMechanism) _winchInMechanism->SetActive(true);
    for (auto& p : _controlPanels)
        if (p) p->Enable();
}

void Elevator::Pause() {
    // IsMoving is left as it was: FixedUpdate waits on this flag, and Resume can tell whether the
    // travel sound should go on.
    _isPause = true;
    if (_elevatorMoveAudiosource) _elevatorMoveAudiosource->Stop();
}

void Elevator::Resume() {
    _isPause = false;
    if (AudioSource* travel = _elevatorMoveAudiosource.Get(); _data.IsMoving && travel && SoundOn() && travel->IsActiveAndEnabled()) travel->Play();
}

// --- Buttons and triggers -------------------------------------------------------------------------

void ElevatorControlPanel::Describe(TypeBuilder<ElevatorControlPanel>& t) {
    t.Field("_elevator", &ElevatorControlPanel::_elevator).Field("_collider", &ElevatorControlPanel::_collider)
        .Field("_type", &ElevatorControlPanel::_type).Field("_button", &ElevatorControlPanel::_button)
        .Field("_pressedPoint", &ElevatorControlPanel::_pressedPoint).Field("_unpressedPoint", &ElevatorControlPanel::_unpressedPoint)
        .Field("_pressedFx", &ElevatorControlPanel::_pressedFx).Field("_unpressedFx", &ElevatorControlPanel::_unpressedFx)
        .Field("_audiosource", &ElevatorControlPanel::_audiosource);
}

void ElevatorControlPanel::Press() {
    // The elevator raises the other buttons but spares this one. Its collider then goes off, so it
    // cannot be pressed again until Unpress turns it back on.
    if (Elevator* elevator = _elevator.Get()) elevator->OnControlButtonPressed(this);
    if (_collider) _collider->SetEnabled(false);
    // The target is a local position, so the button and its two points need the same parent.
    if (_button && _pressedPoint) StartRoutine(BraskLibrary::LocalLinearMovement(_button, _pressedPoint->LocalPosition(), MoveTime));
    if (_pressedFx) _pressedFx->Play();
    if (_unpressedFx) _unpressedFx->Stop();
    if (AudioSource* click = _audiosource.Get(); click && SoundOn() && click->IsActiveAndEnabled()) click->Play();
}

void ElevatorControlPanel::Unpress() {
    if (_button && _unpressedPoint) StartRoutine(BraskLibrary::LocalLinearMovement(_button, _unpressedPoint->LocalPosition(), MoveTime));
    if (_pressedFx) _pressedFx->Stop();
    if (_unpressedFx) _unpressedFx->Play();
    if (_collider) _collider->SetEnabled(true);
}

void ElevatorControlPanel::Enable() {
    if (_collider) _collider->SetEnabled(true);
    if (_unpressedFx) _unpressedFx->Play();
    if (_pressedFx) _pressedFx->Stop();
}

void ElevatorControlPanel::Disable() {
    if (_collider) _collider->SetEnabled(false);
    if (_unpressedFx) _unpressedFx->Stop();
    if (_pressedFx) _pressedFx->Stop();
}

void ElevatorRigidbodiesCheck::Describe(TypeBuilder<ElevatorRigidbodiesCheck>& t) { t.Field("_collider", &ElevatorRigidbodiesCheck::_collider); }

void ElevatorRigidbodiesCheck::TryToEnableRigidbodies() {
    if (!_collider) return;
    _collider->SetEnabled(true);
    // The routine shuts the trigger again after ActiveTime, so riders are picked up only just
    // after a press.
    StartRoutine(BraskLibrary::ActivateCollider(_collider, ActiveTime, false));
}

void ElevatorRigidbodiesCheck::OnTriggerEnter(Collider& other) {
    // The search goes up the hierarchy, so a collider on a child of the player counts; an object
    // without this controller is ignored.
    if (auto* rider = other.GetGameObject().GetComponentInParent<RigidbodyFirstPersonController>()) rider->OnEnterElevator();
}

void ElevatorRigidbodiesCheck::OnTriggerExit(Collider& other) {
    if (auto* rider = other.GetGameObject().GetComponentInParent<RigidbodyFirstPersonController>()) rider->OnExitElevator();
}

void ElevatorDangerZoneCheck::Describe(TypeBuilder<ElevatorDangerZoneCheck>& t) {
    t.Field("_elevator", &ElevatorDangerZoneCheck::_elevator).Field("_collider", &ElevatorDangerZoneCheck::_collider)
        .Field("_limitToEnable", &ElevatorDangerZoneCheck::_limitToEnable);
}

void ElevatorDangerZoneCheck::UpdateState(ElevatorControlMovementType type) {
    const Elevator* elevator = _elevator.Get();
    // The height is checked once, at the press or on load, not during the descent. With the
    // default limit of 0.2, a descent from 0.9 arms the trigger down to the bottom, one from 0.15
    // does not, and going up disarms it.
    const bool armed = type == ElevatorControlMovementType::Down && elevator && elevator->CurrentValue() > _limitToEnable;
    if (_collider) _collider->SetEnabled(armed);
}

bool ElevatorDangerZoneCheck::IsArmed() const { return _collider && _collider->Enabled(); }

void ElevatorDangerZoneCheck::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject().GetComponentInParent<PlayerManager>()) return;
    if (Elevator* elevator = _elevator.Get()) elevator->OnPlayerInDangerZone();
}

} // namespace fp
