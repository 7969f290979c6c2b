/*
 * Switches a decoration on when the game clock strikes a listed hour, and off again after a fixed
 * time. SetEvents connects the clock to OnNewHour, which leads to Activate, and Activate schedules
 * OnDeactivate. The pause and time-skip flags gate both ends: they drop a start but only postpone
 * a stop.
 */
#include "world/DecorationObject.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/BraskLibrary.h"
#include "foundation/Settings.h"
#include "foundation/TimeSystem.h"

namespace fp {

FP_REGISTER(DecorationObject);

void DecorationObject::Describe(TypeBuilder<DecorationObject>& t) {
    t.Field("_activateHours", &DecorationObject::_activateHours)
        .Field("_activateTime", &DecorationObject::_activateTime)
        .Field("_whatToRotate", &DecorationObject::_whatToRotate)
        .Field("_objectToEnable", &DecorationObject::_objectToEnable)
        .Field("_animator", &DecorationObject::_animator)
        .Field("_fxToEnable", &DecorationObject::_fxToEnable)
        .Field("_source", &DecorationObject::_source)
        .ReadOnly("IsActive", &DecorationObject::IsActive);
    // Awake, Activate and OnDeactivate schedule these two by name through Invoke, so the strings
    // here and there must match.
    t.Method("Initialize", &DecorationObject::Initialize).Method("OnDeactivate", &DecorationObject::OnDeactivate);
}

void DecorationObject::Awake() { Invoke("Initialize", InitializeDelay); }

Vector3 DecorationObject::DialAngles() const {
    Vector3 angles = _whatToRotate->LocalEulerAngles();
    // Only z is replaced, so the dial keeps its tilt on x and y. Hour 14 gives 14 / 4 = 3 in whole
    // numbers, so 180 degrees; without a TimeSystem the hour counts as 0.
    angles.z = DialAngle(TimeSystem::Instance() ? TimeSystem::Instance()->ActiveHour() : 0);
    return angles;
}

void DecorationObject::Initialize() {
    if (!_whatToRotate) return;
    StopRoutine(_dialTurn);
    _whatToRotate->SetLocalEulerAngles(DialAngles());
}

void DecorationObject::OnNewHour(int hour) {
    // An hour that strikes during a pause or a skip is lost, not queued for later.
    for (int h : _activateHours)
        if (h == hour && !_isPauseActive && !_isTimeSkipActive) Activate();
}

void DecorationObject::Activate() {
    _isActive = true;
    if (_whatToRotate) {
        // A turn still running would fight the new one over the same angles.
        StopRoutine(_dialTurn);
        _dialTurn = StartRoutine(BraskLibrary::RotateLocalEuler(_whatToRotate, DialAngles(), _activateTime));
    }
    for (const Handle<ParticleSystem>& fx : _fxToEnable)
        if (fx) fx->Play();
    if (_source && Settings::SoundOn()) _source->Play();
    if (_animator) _animator->SetEnabled(true);
    if (_objectToEnable) _objectToEnable->SetActive(true);
    Invoke("OnDeactivate", _activateTime);
}

void DecorationObject::OnDeactivate() {
    if (_isPauseActive || _isTimeSkipActive) {
        // Tells Resume not to restart the sound, since the switch-off is already due at the next
        // retry.
        _isWaitToDeactivate = true;
        Invoke("OnDeactivate", DeactivateRetry);
        return;
    }
    _isActive = false;
    _isWaitToDeactivate = false;
    for (const Handle<ParticleSystem>& fx : _fxToEnable)
        if (fx) fx->Stop();
    // Stopped whatever the sound setting says, as it may have changed since Activate.
    if (_source) _source->Stop();
    if (_animator) _animator->SetEnabled(false);
    if (_objectToEnable) _objectToEnable->SetActive(false);
}

void DecorationObject::SetEvents() {
    TimeSystem::NewHour.Attach(this, &DecorationObject::OnNewHour);
    TimeSystem::OnStartSkipping.Attach(this, &DecorationObject::OnStartSkipping);
    TimeSystem::OnFinishSkipping.Attach(this, &DecorationObject::OnFinishSkipping);
}

void DecorationObject::ClearEvents() {
    TimeSystem::NewHour.Detach(this, &DecorationObject::OnNewHour);
    TimeSystem::OnStartSkipping.Detach(this, &DecorationObject::OnStartSkipping);
    TimeSystem::OnFinishSkipping.Detach(this, &DecorationObject::OnFinishSkipping);
}

void DecorationObject::Pause() {
    if (_source) _source->Stop();
    _isPauseActive = true;
}

void DecorationObject::Resume() {
    _isPauseActive = false;
    if (_isActive && !_isWaitToDeactivate && _source && Settings::SoundOn()) _source->Play();
}

} // namespace fp
