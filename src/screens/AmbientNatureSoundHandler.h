// Frostpath: nature around the player. Every third game minute each entry of the table may sound
// once, within its hours, by its chance and not sooner than its gap in real seconds; the sound
// comes from a random point 5 to 20 units off the player, above the ground.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

#include <vector>

namespace fp {

class AudioSource;

struct AmbientSound {
    FP_RECORD(AmbientSound)
    std::vector<AudioClip> Sounds;
    float MinDelayBwSound = 0; // real seconds between two sounds of the entry
    float SoundChance = 0;     // per attempt, 0 to 1
    int MinHourToPlay = 0;
    int MaxHourToPlay = 24;    // inclusive, as the clock's hours end at 23
    static void Describe(TypeBuilder<AmbientSound>& t);
};

class AmbientNatureSoundHandler : public Component, public IEventable {
    FP_TYPE(AmbientNatureSoundHandler, Component)
public:
    static constexpr int MinuteStep = 3;
    static constexpr float MinOffset = 5.0f, MaxOffset = 20.0f, Height = 5.0f;

    Handle<AudioSource> _source;
    std::vector<AmbientSound> _ambientCollection;

    void SetEvents() override;
    void ClearEvents() override;
    void OnNewMinute(int minute);

    void Awake() override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<AmbientNatureSoundHandler>& t);

private:
    // A distance of 5 to 20 units, behind or to the left one time in three.
    static float RandomOffset();

    std::vector<float> _soundTimers;
    Vector3 _home{0, 0, 0}; // where the sounds centre without a player (a scene being built)
    EventConnections _wiring;
};

} // namespace fp
