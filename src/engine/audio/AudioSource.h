// Frostpath engine: a sound emitter on a scene object. Its designer fields are the clip and how
// it plays; a 3D source sounds from its object's position, followed while it plays.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace fp {

class AudioSource : public Component {
    FP_TYPE(AudioSource, Component)
public:
    AudioClip clip;
    bool playOnAwake = true; // plays its clip whenever it becomes enabled
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    bool mute = false;       // keeps playing, silently
    float spatialBlend = 0;  // 0 flat, 1 placed at the object
    float minDistance = 1;
    float maxDistance = 500; // beyond it the sound is not heard

    static void Describe(TypeBuilder<AudioSource>& t);

    // Starts the clip from the beginning (again, if it was playing). Refused with a warning on a
    // disabled source or inactive object, as nothing would keep it going.
    void Play();
    // Another voice of the clip that leaves the main one alone; stopped by Stop.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    // Stops the clip and any one-shots.
    void Stop();
    // The clip or a one-shot is sounding.
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Where the player hears from: normally on the camera. One is enough; with several the first
// enabled one counts.
class AudioListener : public Component {
    FP_TYPE(AudioListener, Component)
public:
    // The master volume, 0 to 1, for every source.
    static float volume();
    static void SetVolume(float v);

    // The enabled listener on an active object, the first in hierarchy order when there are
    // several; none without one. Listeners are registered as they enable, so this is cheap.
    static AudioListener* Current();
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace fp
