// Frostpath: a creature's voice. Game code asks for an event by kind (death, idle, spotted a
// victim, ready to attack, attack); the creature's registry maps the kind to an event asset with
// its clips, loop flag, loop time-out and priority. A playing event gives way only to a higher
// priority; a looped one stops by itself after its time-out.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "foundation/SingletonBehaviour.h"

#include <map>
#include <vector>

namespace fp {

class AudioSource;

enum class SoundEventType : int { Undefined = -1, Death = 0, Idle = 1, SpottedVictim = 2, ReadyForAttack = 3, Attack = 4 };

namespace Sound {

class SoundEvent : public Asset {
    FP_TYPE(SoundEvent, Asset)
public:
    bool IsLooped = false;
    float LoopedStopTime = 5.0f;
    int Priority = 0;
    // One of the clips, drawn afresh at every call; none for an event without clips.
    AudioClip GetAudioClip() const;
    void SetClips(std::vector<AudioClip> clips) { _audioClips = std::move(clips); }

    static void Describe(TypeBuilder<SoundEvent>& t);

private:
    std::vector<AudioClip> _audioClips;
};

struct SoundEventTypePair {
    FP_RECORD(SoundEventTypePair)
    SoundEventType Type = SoundEventType::Undefined;
    SoundEvent* Event = nullptr;
    static void Describe(TypeBuilder<SoundEventTypePair>& t);
};

class SoundEventRegistry : public Asset {
    FP_TYPE(SoundEventRegistry, Asset)
public:
    SoundEvent* GetSoundEvent(SoundEventType type) const;
    // Rebuilds the map from the list. A list naming one kind twice is refused whole, with a
    // warning: which of the two was meant cannot be known.
    bool SetList(std::vector<SoundEventTypePair> list);

    void OnLoaded() override { Rebuild(); }
    static void Describe(TypeBuilder<SoundEventRegistry>& t);

private:
    bool Rebuild();
    std::vector<SoundEventTypePair> _soundList;
    std::map<SoundEventType, SoundEvent*> _soundEventDictionary;
};

} // namespace Sound

class SoundController : public Component, public IPausable {
    FP_TYPE(SoundController, Component)
public:
    void PlayEvent(Sound::SoundEvent* soundEvent);
    void PlayEvent(SoundEventType soundEventType);
    // The creature died: no new event starts, the current one plays out.
    void DisableWithoutInterruption();
    void Pause() override;
    void Resume() override;

    bool IsActive() const { return _isActive; }
    bool IsBreaked() const { return _isBreaked; }
    Sound::SoundEvent* CurrentEvent() const { return _currentEvent; }
    void SetRegistry(Sound::SoundEventRegistry* registry) { _soundEventRegistry = registry; }

    void Awake() override;
    void Update() override;
    static void Describe(TypeBuilder<SoundController>& t);

private:
    AudioSource* Source() const;
    Handle<AudioSource> _audioSource;
    Sound::SoundEventRegistry* _soundEventRegistry = nullptr;
    bool _isActive = true;
    bool _isBreaked = false;
    Sound::SoundEvent* _currentEvent = nullptr;
    float _timePlayingCurrentEvent = 0;
};

namespace Sound {

// Plays one event (usually the idle call) at random whole-second intervals.
class TimedSoundPlayer : public Component, public IPausable {
    FP_TYPE(TimedSoundPlayer, Component)
public:
    struct TimeRange {
        FP_RECORD(TimeRange)
        int Min = 3; // inclusive
        int Max = 6; // exclusive
        static void Describe(TypeBuilder<TimeRange>& t);
    };

    void Pause() override { _isActive = false; }
    void Resume() override;
    void ResetTimer();
    int Interval() const { return _randomTime; }

    void Awake() override { ResetTimer(); }
    void Update() override;
    static void Describe(TypeBuilder<TimedSoundPlayer>& t);

private:
    Handle<SoundController> _soundController;
    SoundEvent* _soundEvent = nullptr;
    SoundEventType _soundEventType = SoundEventType::Undefined;
    TimeRange _timeToPlay;
    int _randomTime = 0;
    float _startTime = 0;
    bool _isActive = true;
};

} // namespace Sound
} // namespace fp

FP_ENUM_NAMES(fp::SoundEventType, Undefined, Death, Idle, SpottedVictim, ReadyForAttack, Attack)
