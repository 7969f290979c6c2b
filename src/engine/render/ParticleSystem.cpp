/*
 * Runs the play clock of each effect and keeps a shared list of the enabled ones, which enabling
 * and disabling maintain for the drawing pass.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/EnabledComponents.h"
#include "engine/core/Time.h"

namespace fp {

FP_REGISTER(ParticleSystem);

namespace {
EnabledComponents<ParticleSystem>& EnabledList() {
    static EnabledComponents<ParticleSystem> systems;
    return systems;
}
} // namespace

const std::vector<Handle<ParticleSystem>>& ParticleSystem::EnabledSystems() { return EnabledList().Live(); }
void ParticleSystem::OnEnable() { EnabledList().Add(*this); }
void ParticleSystem::OnDisable() { EnabledList().Remove(*this); }

void ParticleSystem::Awake() {
    if (_playOnAwake) Play();
}

void ParticleSystem::Play() {
    _isPlaying = true;
    _playTime = 0;
}

void ParticleSystem::Stop() { _isPlaying = false; }

void ParticleSystem::Update() {
    if (!_isPlaying) return;
    _playTime += Time::deltaTime();
    // A looping effect's clock is not wrapped: with a 5 second duration it reads 12 after 12
    // seconds.
    if (!_loop && _playTime >= _duration) _isPlaying = false;
}

} // namespace fp
