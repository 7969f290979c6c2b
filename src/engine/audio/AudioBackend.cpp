/*
 * Keeps the silent backend's records: a started voice enters the map of playing voices under a new
 * id, and a history that later updates and stops leave alone.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/core/Time.h"

namespace fp {

int SilentAudioBackend::Start(const AudioVoice& voice) {
    const int id = _nextId++;
    _playing[id] = voice;
    _history.push_back(Played{voice.clip, voice.volume, voice.pitch, voice.position, Time::realtimeSinceStartup(),
                              voice.loop, voice.oneShot, voice.spatialBlend});
    return id;
}

void SilentAudioBackend::Update(int id, const AudioVoice& voice) {
    // An id that was already stopped is ignored, so a late update cannot bring its voice back.
    if (auto it = _playing.find(id); it != _playing.end()) it->second = voice;
}

const AudioVoice* SilentAudioBackend::Voice(int id) const {
    auto it = _playing.find(id);
    return it == _playing.end() ? nullptr : &it->second;
}

float SilentAudioBackend::ClipLength(std::string_view clip) {
    auto it = _lengths.find(clip);
    return it == _lengths.end() ? DefaultClipLength : it->second;
}

} // namespace fp
