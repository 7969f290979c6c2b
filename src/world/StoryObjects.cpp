/*
 * Restores and runs two saved story states, a gate's open flag and the minutes an object still
 * needs to thaw, and opens doors on request. Load reads the record before it calls Initialize,
 * because Initialize shapes the scene from that record, and Save writes nothing until
 * _isInitialized is set. Quest changes reach both saved objects through OnNewQuest. The thaw count
 * moves once per NewMinute event and depends on the warm zone remembered by the trigger callbacks.
 */
#include "world/StoryObjects.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameRecords.h"
#include "foundation/Settings.h"
#include "foundation/TimeSystem.h"
#include "world/BonfireWarmZone.h"
#include "world/InteractiveDoor.h"

namespace fp {

FP_REGISTER(GateKPP);
FP_REGISTER(HeatableObject);
FP_REGISTER(InteractiveDoor);

void ClearStoryRecord(const char* key) { GameRecords::DeleteIfExists(key); }

namespace {
// Sound counts as on when there is no Settings instance.
bool SoundOn() { return !Settings::Instance() || Settings::Instance()->Sound(); }
} // namespace

// --- The gate ---------------------------------------------------------------------------------

void GateKPP::Describe(TypeBuilder<GateKPP>& t) {
    t.Field("_moveablePart", &GateKPP::_moveablePart).Field("_targetPoint", &GateKPP::_targetPoint)
        .Field("_pressCollider", &GateKPP::_pressCollider).Field("_movingTime", &GateKPP::_movingTime)
        .Field("_gateSource", &GateKPP::_gateSource).Field("_light", &GateKPP::_light);
    t.Method("DisableSound", &GateKPP::DisableSound);
}

void GateKPP::Load() {
    _data = GameRecords::Load<GatesData>(RecordKey);
    Initialize();
}

void GateKPP::Save() {
    if (_isInitialized) GameRecords::Save(RecordKey, _data);
}

void GateKPP::Initialize() {
    SaveableBehaviour::Initialize();
    // A closed gate keeps the pose the scene gave it. An open one is put straight at its end
    // position, with no movement or sound.
    if (!_data.IsOpen) return;
    if (_moveablePart && _targetPoint) _moveablePart->SetLocalPosition(_targetPoint->LocalPosition());
    if (_pressCollider) _pressCollider->SetEnabled(false);
    if (_light) _light->SetEnabled(false);
}

void GateKPP::OnNewQuest(Quest* quest, int currentQuestNumber) {
    SaveableBehaviour::OnNewQuest(quest, currentQuestNumber);
    // Both conditions matter: the quest can be current again after loading an open gate, and the
    // light must then stay dark.
    if (_light) _light->SetEnabled(currentQuestNumber == TargetQuestNumber && !_data.IsOpen);
}

void GateKPP::Press() {
    if (_data.IsOpen || !_isActive) return;
    // Set before the leaf starts to move, so a second press during the movement is ignored and a
    // save made halfway loads as fully open.
    _data.IsOpen = true;
    if (AudioSource* source = _gateSource.Get(); source && SoundOn()) {
        source->SetEnabled(true);
        source->Play();
    }
    if (_pressCollider) _pressCollider->SetEnabled(false);
    if (_light) _light->SetEnabled(false);
    if (_moveablePart && _targetPoint)
        StartRoutine(BraskLibrary::LocalLinearMovement(_moveablePart, _targetPoint->LocalPosition(), _movingTime));
    // The source goes off when the leaf's moving time is over. The string is the name registered
    // in Describe.
    Invoke("DisableSound", _movingTime);
}

void GateKPP::DisableSound() {
    if (_gateSource) _gateSource->SetEnabled(false);
}

// --- The heatable object ----------------------------------------------------------------------

void HeatableObject::Describe(TypeBuilder<HeatableObject>& t) {
    t.Field("_skinnedMesh", &HeatableObject::_skinnedMesh).Field("_targetValue", &HeatableObject::_targetValue)
        .Field("_keysCount", &HeatableObject::_keysCount).Field("_gameHoursToHeat", &HeatableObject::_gameHoursToHeat)
        .Field("_activeCollider", &HeatableObject::_activeCollider).Field("_leftHours", &HeatableObject::_leftHours)
        .Field("_isHeatFinished", &HeatableObject::_isHeatFinished);
}

float HeatableObject::BlendWeight(float targetValue, int leftTime, int totalTime) {
    // No time to heat means the full look at once, and keeps the division below from dividing by
    // zero.
    if (totalTime <= 0) return targetValue;
    // With a target of 100 and 60 minutes in total, 60 left gives 0, 45 left gives 25 and 0 left
    // gives 100.
    return targetValue - targetValue * static_cast<float>(leftTime) / static_cast<float>(totalTime);
}

void HeatableObject::Load() {
    HeatableData fresh;
    // The starting record carries the full time, 120 minutes for 2 hours. The struct's own default
    // of 0 would be read by Initialize as already thawed.
    fresh.LeftTime = _gameHoursToHeat * 60;
    _data = GameRecords::Load<HeatableData>(RecordKey, fresh);
    Initialize();
}

void HeatableObject::Save() {
    if (_isInitialized) GameRecords::Save(RecordKey, _data);
}

void HeatableObject::Initialize() {
    SaveableBehaviour::Initialize();
    _totalTime = _gameHoursToHeat * 60;
    // Thawed before the save: it stays thawed, away from the fire or not.
    _isHeatFinished = _data.LeftTime <= 0;
    ApplyLook();
}

void HeatableObject::ApplyLook() {
    MeshRenderer* mesh = _skinnedMesh.Get();
    if (!mesh) return;
    const float weight = BlendWeight(_targetValue, _data.LeftTime, _totalTime);
    for (int i = 0; i < _keysCount; ++i) mesh->SetBlendShapeWeight(i, weight);
}

void HeatableObject::OnNewQuest(Quest* quest, int currentQuestNumber) {
    SaveableBehaviour::OnNewQuest(quest, currentQuestNumber);
    if (_activeCollider) _activeCollider->SetEnabled(_isActive);
}

void HeatableObject::SetEvents() {
    SaveableBehaviour::SetEvents();
    _minuteWiring.Reset();
    // The reset before adding keeps a repeated SetEvents from counting each minute twice.
    _minuteWiring.Add(TimeSystem::NewMinute, this, &HeatableObject::OnNewMinute);
}

void HeatableObject::ClearEvents() {
    SaveableBehaviour::ClearEvents();
    _minuteWiring.Reset();
}

void HeatableObject::OnTriggerEnter(Collider& other) {
    if (auto* zone = other.GetComponent<BonfireWarmZone>()) _currentWarmZone = Handle<BonfireWarmZone>(zone);
}

void HeatableObject::OnTriggerExit(Collider& other) {
    // Only leaving the remembered zone clears it. If the object enters a second zone before
    // leaving the first, the exit from the first keeps the second.
    if (auto* zone = other.GetComponent<BonfireWarmZone>(); zone && zone == _currentWarmZone.Get()) _currentWarmZone.Reset();
}

void HeatableObject::OnNewMinute(int) {
    // While its quest does not make it active, the object neither warms nor cools.
    if (!_isInitialized || _isHeatFinished || !_isActive) return;
    const BonfireWarmZone* zone = _currentWarmZone.Get();
    if (zone && zone->IsAlive()) {
        // The minute that reaches zero still runs on to the event and the look below; from the
        // next one the guard above returns, so cooling can't begin again.
        if (--_data.LeftTime <= 0) _isHeatFinished = true;
    } else if (_data.LeftTime < _totalTime) {
        // Cooling stops at the total, which keeps the blend weight from dropping below 0.
        ++_data.LeftTime;
    }
    _leftHours = LeftHours(_data.LeftTime);
    // Listeners hear hours, not minutes: going from 120 to 119 minutes still reads 2 hours, and
    // reaching 60 reads 1. The remembered value starts at 0, so the first minute with time left
    // also raises the event.
    if (_leftHours != _lastLeftHoursValue) {
        _lastLeftHoursValue = _leftHours;
        OnUpdateHeatTime.Raise(_leftHours, _gameHoursToHeat);
    }
    ApplyLook();
}

// --- The door -----------------------------------------------------------------------------------

void InteractiveDoor::Describe(TypeBuilder<InteractiveDoor>& t) {
    t.Field("_openAnimator", &InteractiveDoor::_openAnimator).Field("_enableColliderOnOpen", &InteractiveDoor::_enableColliderOnOpen)
        .Field("_openTime", &InteractiveDoor::_openTime).Field("_isOpen", &InteractiveDoor::_isOpen);
    t.Method("TryToOpen", &InteractiveDoor::TryToOpen);
}

void InteractiveDoor::TryToOpen() {
    // A call still due from AutoOpenOnDelay does nothing if the door was opened in the meantime.
    if (_isOpen) return;
    _isOpen = true;
    if (_openAnimator) _openAnimator->SetEnabled(true);
    if (_enableColliderOnOpen) StartRoutine(BraskLibrary::ActivateCollider(_enableColliderOnOpen, _openTime, true));
}

void InteractiveDoor::AutoOpenOnDelay() { Invoke("TryToOpen", AutoOpenDoorDelay); }

} // namespace fp
