// Frostpath engine: a particle effect's description and whether it plays (snowfall, flames,
// blood, muzzle flashes). A drawing backend simulates and draws the particles from these values.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace fp {

enum class EmitterShape { Point, Sphere, Box, Cone };

class ParticleSystem : public Component {
    FP_TYPE(ParticleSystem, Component)
public:
    void Play();
    // Stops emitting; particles already out fade on their own in the backend.
    void Stop();
    bool IsPlaying() const { return _isPlaying; }
    // Seconds since the last Play, on scaled time; a non-looping effect stops after `_duration`.
    float PlayTime() const { return _playTime; }

    float EmissionRate() const { return _emissionRate; }
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond < 0 ? 0 : perSecond; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }

    // Designer description.
    bool _playOnAwake = true;
    bool _loop = true;
    float _duration = 5.0f;
    float _emissionRate = 10.0f; // particles per second
    int _maxParticles = 1000;
    float _startLifetime = 5.0f;
    float _startSpeed = 1.0f;
    float _startSize = 0.1f;
    Color _color = Color::White();
    float _gravity = 0.0f; // multiplier of world gravity
    EmitterShape _shape = EmitterShape::Cone;
    Vector3 _shapeSize{1, 1, 1}; // box extents, or x = radius / cone angle in degrees for the others
    bool _worldSpace = true;     // particles stay behind when the emitter moves (snow around the player)

    static void Describe(TypeBuilder<ParticleSystem>& t) {
        t.Field("_playOnAwake", &ParticleSystem::_playOnAwake).Field("_loop", &ParticleSystem::_loop)
            .Field("_duration", &ParticleSystem::_duration).Field("_emissionRate", &ParticleSystem::_emissionRate)
            .Field("_maxParticles", &ParticleSystem::_maxParticles).Field("_startLifetime", &ParticleSystem::_startLifetime)
            .Field("_startSpeed", &ParticleSystem::_startSpeed).Field("_startSize", &ParticleSystem::_startSize)
            .Field("_color", &ParticleSystem::_color).Field("_gravity", &ParticleSystem::_gravity)
            .Field("_shape", &ParticleSystem::_shape).Field("_shapeSize", &ParticleSystem::_shapeSize)
            .Field("_worldSpace", &ParticleSystem::_worldSpace).Field("_isPlaying", &ParticleSystem::_isPlaying);
    }

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled systems on active objects, for the drawing pass that reads them every frame.
    static const std::vector<Handle<ParticleSystem>>& EnabledSystems();

private:
    bool _isPlaying = false;
    float _playTime = 0;
};

} // namespace fp

FP_ENUM_NAMES(fp::EmitterShape, Point, Sphere, Box, Cone)
