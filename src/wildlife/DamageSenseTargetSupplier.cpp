/*
 * Holds one remembered attacker, set by a hit on a watched zone or by SetAttacker, and drops it
 * through a named timer. An accepted report cancels the running timer before starting a new one,
 * so the wait counts from the latest report. The player flag decides which pair of calls wires the
 * zones and whether the static events are raised.
 */
#include "wildlife/DamageSenseTargetSupplier.h"

#include "player/HitData.h"
#include "player/IHittable.h"
#include "wildlife/AnimalController.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace fp {

FP_REGISTER(DamageSenseTargetSupplier);

void DamageSenseTargetSupplier::Describe(TypeBuilder<DamageSenseTargetSupplier>& t) {
    t.Field("_isPlayerSense", &DamageSenseTargetSupplier::_isPlayerSense)
        .Field("_timeToResetTarget", &DamageSenseTargetSupplier::_timeToResetTarget)
        .Field("_hittableParent", &DamageSenseTargetSupplier::_hittableParent)
        .Field("AttackerTarget", &DamageSenseTargetSupplier::_attacker);
}

void DamageSenseTargetSupplier::OnHit(const HitData& hit) {
    GameObject* attacker = hit.Attacker.Get();
    // A hit with no attacker, or one credited to the parent itself, leaves both the memory and its
    // timer untouched.
    if (!attacker || !_hittableParent || attacker == _hittableParent.Get()) return;
    CancelInvoke(ResetTargetInvoke);
    _attacker = attacker;
    _lastAttackTime = Time::time();
    if (_isMemoryActive) StartForgetting();
}

void DamageSenseTargetSupplier::SetAttacker(GameObject* attacker) {
    if (!attacker) return;
    CancelInvoke(ResetTargetInvoke);
    _attacker = attacker;
    if (_isPlayerSense) {
        // A hunter without an AnimalController is announced with null, so listeners have to check
        // the config they get.
        const AnimalController* animal = attacker->GetComponent<AnimalController>();
        OnSetAttacker.Raise(animal ? animal->Config : nullptr);
    }
    if (_isMemoryActive) StartForgetting();
}

void DamageSenseTargetSupplier::StartForgetting() {
    Invoke(ResetTargetInvoke, _timeToResetTarget, [this] {
        _attacker.Reset();
        if (_isPlayerSense) OnClearAttacker.Raise();
    });
}

// Switching the memory on starts no timer by itself; an attacker already held waits for the next
// report to start one.
void DamageSenseTargetSupplier::SetMemoryActive(bool state) {
    _isMemoryActive = state;
    if (!state) CancelInvoke(ResetTargetInvoke);
}

// A hit zone may go before the sense does; the connections then skip its event.
void DamageSenseTargetSupplier::Watch() {
    // Dropping the old connections first keeps a repeated call from handling one hit twice.
    _hitWiring.Reset();
    if (!_hittableParent) return;
    for (IHittable* part : _hittableParent->GetComponentsInChildren<IHittable>(true))
        _hitWiring.Add(part->OnHitEvent(), [this](const HitData& hit) { OnHit(hit); });
}

void DamageSenseTargetSupplier::SetEvents() {
    if (!_isPlayerSense) Watch();
}

void DamageSenseTargetSupplier::ClearEvents() {
    if (!_isPlayerSense) _hitWiring.Reset();
}

void DamageSenseTargetSupplier::SetEventsByPlayer() { Watch(); }
void DamageSenseTargetSupplier::ClearEventsByPlayer() { _hitWiring.Reset(); }

} // namespace fp
