/*
 * Switches a fire's idle sound on and off by its burning state and the player's distance. Init
 * ties it to a BonfireHealth, whose events switch the source at once, while a check that
 * reschedules itself follows the player. Pausing, or the fire going out, ends that chain of
 * checks.
 */
#include "world/BonfireSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "foundation/Settings.h"
#include "player/PlayerManager.h"
#include "world/BonfireHealth.h"

namespace fp {

FP_REGISTER(BonfireSound);

namespace {
bool SoundOn() { return !Settings::Instance() || Settings::Instance()->Sound(); }
} // namespace

void BonfireSound::Describe(TypeBuilder<BonfireSound>& t) {
    t.Field("_idleSource", &BonfireSound::_idleSource).Field("_isPauseActive", &BonfireSound::_isPauseActive);
    // Invoke and IsInvoking name the method by this same string, so all three must agree.
    t.Method("CheckPlayerNearBonfire", &BonfireSound::CheckPlayerNearBonfire);
}

void BonfireSound::Init(BonfireHealth* health) {
    if (_health) ClearEvents();
    _health = Handle<BonfireHealth>(health);
    if (health) {
        health->OnDeath.Attach(this, &BonfireSound::OnDeath);
        health->OnAlive.Attach(this, &BonfireSound::OnAlive);
    }
    CheckPlayerNearBonfire();
    // The check above returns early for a fire that is out and leaves the source as it was, so it
    // is switched off here.
    if (health && health->CurrentHealth == 0) SetSource(false);
}

void BonfireSound::SetSource(bool enabled) {
    if (auto* source = _idleSource.Get()) source->SetEnabled(enabled);
}

void BonfireSound::ScheduleCheck() {
    if (!IsInvoking("CheckPlayerNearBonfire")) Invoke("CheckPlayerNearBonfire", CheckPlayerPosTime);
}

void BonfireSound::CheckPlayerNearBonfire() {
    if (!SoundOn() || _isPauseActive || !_health || !_health->IsAlive()) return;
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    if (AudioSource* source = _idleSource.Get()) {
        // Both sides are squared: a reach of 10 compares with 100, so a player 8 units away (64)
        // hears the fire.
        const float reach = source->maxDistance;
        SetSource(math::SqrMagnitude(player->GetTransform().Position() - GetTransform().Position()) < reach * reach);
    }
    ScheduleCheck();
}

void BonfireSound::OnDeath() { SetSource(false); }

void BonfireSound::OnAlive() {
    SetSource(true);
    CheckPlayerNearBonfire();
}

void BonfireSound::Pause() {
    if (!SoundOn() || !PlayerManager::Instance()) return;
    _isPauseActive = true;
    SetSource(false);
}

void BonfireSound::Resume() {
    // Cleared first, because the check returns at once while the flag is set.
    _isPauseActive = false;
    CheckPlayerNearBonfire();
}

void BonfireSound::ClearEvents() {
    if (BonfireHealth* h = _health.Get()) {
        h->OnDeath.Detach(this, &BonfireSound::OnDeath);
        h->OnAlive.Detach(this, &BonfireSound::OnAlive);
    }
}

} // namespace fp
