/*
 * Decides which of a creature's sounds may play and runs it on a single AudioSource. A request by
 * kind goes through the registry to an event asset, then through the checks in PlayEvent, which
 * compare it with the current event. Update afterwards times out looped events. TimedSoundPlayer
 * is one source of requests, sending its event to the controller at random intervals.
 */
#include "screens/SoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "foundation/Settings.h"

namespace fp {

FP_REGISTER(Sound::SoundEvent);
FP_REGISTER(Sound::SoundEventRegistry);
FP_REGISTER(SoundController);
FP_REGISTER(Sound::TimedSoundPlayer);

namespace Sound {

void SoundEvent::Describe(TypeBuilder<SoundEvent>& t) {
    t.Field("_audioClips", &SoundEvent::_audioClips)
        .Field("IsLooped", &SoundEvent::IsLooped)
        .Field("LoopedStopTime", &SoundEvent::LoopedStopTime)
        .Field("Priority", &SoundEvent::Priority);
}

AudioClip SoundEvent::GetAudioClip() const { return Random::Run().Pick(_audioClips); }

void SoundEventTypePair::Describe(TypeBuilder<SoundEventTypePair>& t) {
    t.Field("Type", &SoundEventTypePair::Type).Field("Event", &SoundEventTypePair::Event);
}

void SoundEventRegistry::Describe(TypeBuilder<SoundEventRegistry>& t) { t.Field("_soundList", &SoundEventRegistry::_soundList); }

// Null for an unlisted kind as well as for a row without an event; PlayEvent treats both as
// silence.
SoundEvent* SoundEventRegistry::GetSoundEvent(SoundEventType type) const {
    auto it = _soundEventDictionary.find(type);
    return it == _soundEventDictionary.end() ? nullptr : it->second;
}

bool SoundEventRegistry::SetList(std::vector<SoundEventTypePair> list) {
    _soundList = std::move(list);
    return Rebuild();
}

// The old map goes first and the new one is moved in only when whole, so a refused list leaves no
// kind playable. With rows Idle, Attack, Idle the third fails and Attack is silent too.
bool SoundEventRegistry::Rebuild() {
    _soundEventDictionary.clear();
    std::map<SoundEventType, SoundEvent*> built;
    for (const SoundEventTypePair& row : _soundList) {
        if (!built.emplace(row.Type, row.Event).second) {
            Log::Warning("sound registry '{}' ({}) lists {} twice; the creature stays silent", Name(), SourceFile(), EnumToString(row.Type));
            return false;
        }
    }
    _soundEventDictionary = std::move(built);
    return true;
}

} // namespace Sound

void SoundController::Describe(TypeBuilder<SoundController>& t) {
    t.Field("_audioSource", &SoundController::_audioSource)
        .Field("_soundEventRegistry", &SoundController::_soundEventRegistry)
        .Field("_isActive", &SoundController::_isActive)
        .Field("_isBreaked", &SoundController::_isBreaked);
}

void SoundController::Awake() {
    if (!_audioSource) _audioSource = GetComponent<AudioSource>();
}

AudioSource* SoundController::Source() const { return _audioSource.Get(); }

void SoundController::PlayEvent(SoundEventType soundEventType) {
    if (!_soundEventRegistry) return;
    if (Sound::SoundEvent* e = _soundEventRegistry->GetSoundEvent(soundEventType)) PlayEvent(e);
}

// Every check comes before any state changes, so a refused request leaves the current event and
// its timer as they were.
void SoundController::PlayEvent(Sound::SoundEvent* soundEvent) {
    AudioSource* source = Source();
    if (!soundEvent || !source || !_isActive || _isBreaked) return;
    if (const Settings* s = Settings::Instance(); s && !s->Sound()) return;
    // Asking again for the current loop neither restarts it nor extends its time-out, so callers
    // may repeat the request.
    if (soundEvent == _currentEvent && soundEvent->IsLooped) return;
    // Equal priority does not interrupt: while a 2 plays, another 2 is dropped and a 3 takes over.
    // A finished one-shot stays in _currentEvent but blocks nothing, because the source is no
    // longer playing.
    if (source->isPlaying() && _currentEvent && _currentEvent->Priority >= soundEvent->Priority) return;
    _currentEvent = soundEvent;
    // A replacing event runs its own time-out from the start.
    _timePlayingCurrentEvent = 0;
    source->Stop();
    source->clip = soundEvent->GetAudioClip();
    source->loop = soundEvent->IsLooped;
    source->Play();
}

// Two flags are needed: _isActive bars new events, while _isBreaked keeps Update running so a
// current loop still reaches its time-out. Resume sets only _isActive, so PlayEvent goes on
// refusing afterwards.
void SoundController::DisableWithoutInterruption() {
    _isActive = false;
    _isBreaked = true;
}

void SoundController::Pause() {
    _isActive = false;
    if (AudioSource* source = Source()) source->Stop();
}

void SoundController::Resume() { _isActive = true; }

void SoundController::Update() {
    // One-shots end by themselves; only loops need the timer.
    if (!(_isActive || _isBreaked) || !_currentEvent || !_currentEvent->IsLooped) return;
    _timePlayingCurrentEvent += Time::deltaTime();
    if (_timePlayingCurrentEvent <= _currentEvent->LoopedStopTime) return;
    if (AudioSource* source = Source()) {
        source->Stop();
        source->clip = {};
    }
    // Forgetting the event lets the same loop start again, since PlayEvent ignores a loop that is
    // still current.
    _currentEvent = nullptr;
    _timePlayingCurrentEvent = 0;
}

namespace Sound {

void TimedSoundPlayer::TimeRange::Describe(TypeBuilder<TimeRange>& t) { t.Field("Min", &TimeRange::Min).Field("Max", &TimeRange::Max); }

void TimedSoundPlayer::Describe(TypeBuilder<TimedSoundPlayer>& t) {
    t.Field("_soundController", &TimedSoundPlayer::_soundController)
        .Field("_soundEvent", &TimedSoundPlayer::_soundEvent)
        .Field("_soundEventType", &TimedSoundPlayer::_soundEventType)
        .Field("_timeToPlay", &TimedSoundPlayer::_timeToPlay)
        .Field("_isActive", &TimedSoundPlayer::_isActive);
}

// The defaults 3 and 6 draw 3, 4 or 5. A maximum not above the minimum gives the minimum, so 4 and
// 4 means a fixed interval.
void TimedSoundPlayer::ResetTimer() {
    // Whole seconds from the minimum up to, not including, the maximum.
    _randomTime = _timeToPlay.Max > _timeToPlay.Min ? Random::Run().Range(_timeToPlay.Min, _timeToPlay.Max - 1) : _timeToPlay.Min;
    _startTime = Time::time();
}

void TimedSoundPlayer::Resume() {
    _isActive = true;
    // Time waited before the pause is dropped; a full new interval starts.
    ResetTimer();
}

void TimedSoundPlayer::Update() {
    if (!_isActive || Time::time() - _startTime <= static_cast<float>(_randomTime)) return;
    if (SoundController* c = _soundController.Get()) {
        // An event asset set directly wins over the kind and bypasses the registry.
        if (_soundEvent) c->PlayEvent(_soundEvent);
        else c->PlayEvent(_soundEventType);
    }
    // Reset even when the controller is unset or refuses the event, so a blocked call is skipped,
    // not queued for the next frame.
    ResetTimer();
}

} // namespace Sound
} // namespace fp
