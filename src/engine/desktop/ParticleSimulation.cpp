/*
 * Keeps the living particles of one emitter and moves them forward by a time step. Step first
 * ages, moves and removes the old ones, then turns the emission rate into whole particles through
 * a carried fraction and has Emit place each. New particles therefore start at age 0 and first
 * move in the next step. Random draws share one generator state, so their order decides the
 * result.
 */
#include "engine/desktop/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace fp {

namespace {
constexpr float kGravity = -9.81f;
}

float ParticleSimulation::Random01() {
    // xorshift: cheap, and a fixed seed repeats a run's snowfall exactly.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The low 24 bits fit a float exactly, so the result is at least 0 and always below 1. A state
    // of 0 would stay 0, which is why the constructor replaces a zero seed.
    return static_cast<float>(_rng & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float ParticleSimulation::Fade(const Particle& p) {
    if (p.lifetime <= 0) return 0;
    const float t = p.age / p.lifetime;
    // Rises over the first tenth of life and falls over the last three tenths: t = 0.05 gives 0.5,
    // t = 0.5 gives 1 and t = 0.85 gives 0.5.
    return std::clamp(std::min(t / 0.1f, (1.0f - t) / 0.3f), 0.0f, 1.0f);
}

void ParticleSimulation::Step(const ParticleSystem& system, const Matrix4& emitterToWorld, float dt) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    const Vector3 gravity{0, kGravity * system._gravity, 0};
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    // Particles already out live on after a stop; only the fraction is dropped.
    if (!system.IsPlaying()) {
        _emitCarry = 0;
        return;
    }
    // At 30 a second and steps of 1/60 s this adds 0.5, so one particle appears every second step.
    _emitCarry += system.EmissionRate() * dt;
    const int limit = std::max(0, system._maxParticles);
    while (_emitCarry >= 1.0f) {
        _emitCarry -= 1.0f;
        if (static_cast<int>(_particles.size()) >= limit) {
            // What does not fit is forgotten, otherwise a full system would release a burst once
            // room appears.
            _emitCarry = 0;
            break;
        }
        Emit(system, emitterToWorld);
    }
}

void ParticleSimulation::Emit(const ParticleSystem& system, const Matrix4& emitterToWorld) {
    const auto signedRandom = [this] { return Random01() * 2.0f - 1.0f; };
    Vector3 local{0};
    Vector3 direction{0, 0, 1}; // the emitter's forward
    const Vector3 s = system._shapeSize;
    switch (system._shape) {
    case EmitterShape::Point: break;
    case EmitterShape::Box:
        local = {signedRandom() * s.x * 0.5f, signedRandom() * s.y * 0.5f, signedRandom() * s.z * 0.5f};
        break;
    case EmitterShape::Sphere: {
        Vector3 d;
        // Points outside the unit ball are drawn again, as the cube's corners would favour the
        // diagonals; points almost at the centre have no usable direction.
        do d = {signedRandom(), signedRandom(), signedRandom()};
        while (math::SqrMagnitude(d) > 1.0f || math::SqrMagnitude(d) < 1e-6f);
        local = d * s.x;
        direction = math::Normalized(d);
        break;
    }
    case EmitterShape::Cone: {
        // The x size is the half angle in degrees. It stops at 89 because the tangent grows
        // without bound towards 90.
        const float spread = std::tan(std::clamp(s.x, 0.0f, 89.0f) * math::Deg2Rad);
        // The square root spreads directions evenly over the cone's cross-section instead of
        // crowding the axis.
        const float a = Random01() * 2.0f * math::Pi, r = std::sqrt(Random01()) * spread;
        direction = math::Normalized({std::cos(a) * r, std::sin(a) * r, 1.0f});
        break;
    }
    }
    Particle p;
    p.lifetime = std::max(0.01f, system._startLifetime);
    p.size = system._startSize;
    p.velocity = direction * system._startSpeed;
    p.position = local;
    if (system._worldSpace) {
        // A w of 1 lets the emitter's translation apply to the position; the velocity's w of 0
        // leaves it out.
        p.position = Vector3(emitterToWorld * Vector4(local, 1.0f));
        p.velocity = Vector3(emitterToWorld * Vector4(p.velocity, 0.0f));
    }
    _particles.push_back(p);
}

} // namespace fp
