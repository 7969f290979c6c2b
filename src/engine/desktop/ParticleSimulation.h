// Frostpath desktop: the particles of one particle system, simulated from its description.
// The component only says what to emit and whether it plays; the living particles are the
// backend's, stepped once per drawn frame.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"

#include <cstdint>
#include <vector>

namespace fp {

struct Particle {
    Vector3 position; // world space, or the emitter's space when it does not simulate in world space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
};

class ParticleSimulation {
public:
    explicit ParticleSimulation(uint32_t seed = 1u) : _rng(seed ? seed : 1u) {}

    // Ages, moves and drops particles, then emits while the system plays (up to its maximum).
    void Step(const ParticleSystem& system, const Matrix4& emitterToWorld, float dt);
    const std::vector<Particle>& Particles() const { return _particles; }
    // Opacity over a particle's life: a quick fade in and a longer fade out, so none pop.
    static float Fade(const Particle& p);

private:
    float Random01();
    void Emit(const ParticleSystem& system, const Matrix4& emitterToWorld);

    std::vector<Particle> _particles;
    float _emitCarry = 0;
    uint32_t _rng;
};

} // namespace fp
