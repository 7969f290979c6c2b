/*
 * Turns component calls and enable or disable events into requests to the current engine's
 * AudioSystem, which holds the voices; a source keeps only its settings. Enabling may start the
 * clip, while disabling and destroying end the source's one-shots as well. Listeners sit in a
 * shared list while enabled, and the one that hears is picked from it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentMatch.h"
#include "engine/core/EnabledComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace fp {

FP_REGISTER(AudioSource);
FP_REGISTER(AudioListener);

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance);
    t.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("audio source on '{}' is disabled or inactive; it cannot play", GetGameObject().Path());
        return;
    }
    AudioSystem& audio = AudioSystem::Current();
    // Passing false spares one-shots that are still sounding. The old main voice ends even when
    // the clip is now empty, so Play then leaves it silent.
    audio.Stop(*this, false);
    if (clip) audio.Play(*this, clip, false, 1);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("audio source on '{}': PlayOneShot without a clip", GetGameObject().Path());
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("audio source on '{}' is disabled or inactive; it cannot play", GetGameObject().Path());
        return;
    }
    AudioSystem::Current().Play(*this, oneShot, true, volumeScale);
}

void AudioSource::Stop() {
    // OnDisable and OnDestroy come through here too, so without a current engine this does nothing
    // instead of asking for its audio system.
    if (Engine::TryCurrent()) AudioSystem::Current().Stop(*this, true);
}

bool AudioSource::isPlaying() const {
    Engine* e = Engine::TryCurrent();
    // GetSystem instead of AudioSystem::Current, so that a mere query does not add the system.
    const AudioSystem* audio = e ? e->GetSystem<AudioSystem>() : nullptr;
    return audio && audio->IsPlaying(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

namespace {
EnabledComponents<AudioListener>& Listeners() {
    // Built on first use, so it exists by the time the first listener registers.
    static EnabledComponents<AudioListener> listeners;
    return listeners;
}
} // namespace

void AudioListener::OnEnable() { Listeners().Add(*this); }
void AudioListener::OnDisable() { Listeners().Remove(*this); }

AudioListener* AudioListener::Current() {
    const auto& live = Listeners().Live();
    if (live.empty()) return nullptr;
    if (live.size() == 1) return live.front()->IsActiveAndEnabled() ? live.front().Get() : nullptr;
    // The list does not tell hierarchy order, so several listeners need the search; the cases
    // above avoid it.
    return Engine::TryCurrent() ? match::FindFirst<AudioListener>() : nullptr;
}

float AudioListener::volume() { return AudioSystem::Current().MasterVolume(); }
void AudioListener::SetVolume(float v) { AudioSystem::Current().SetMasterVolume(v); }

} // namespace fp
