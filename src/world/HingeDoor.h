// Frostpath: a door on a hinge that the player pushes open; swung hard it creaks, now and then,
// one clip after another.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <vector>

namespace fp {

class AudioSource;
class Rigidbody;

class HingeDoor : public Component {
    FP_TYPE(HingeDoor, Component)
public:
    // Radians per second about the vertical axis above which the door creaks.
    static constexpr float ForceLimit = 2.0f;
    // Seconds between creaks, however long it swings.
    static constexpr float SoundDelay = 2.0f;
    static constexpr float SoundVolume = 0.7f;

    int NextSound() const { return _lastDoorSoundNumber; }

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<HingeDoor>& t);

    Handle<Rigidbody> _rb;
    std::vector<AudioClip> _doorSounds;
    Handle<AudioSource> _source;

private:
    float _lastSoundTime = 0;
    int _lastDoorSoundNumber = 0;
};

} // namespace fp
