#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"

namespace fp {

FP_REGISTER(ParticleSystem);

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
    if (!_loop && _playTime >= _duration) _isPlaying = false;
}

} // namespace fp
