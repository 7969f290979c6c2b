/*
 * Keeps one record per voice, tying a source to its backend id and to the time it ends. Play works
 * out that time at the start; after each LateUpdate, voices that are over or have lost their
 * source are dropped, and the others are sent their source's present settings. The backend is
 * never asked whether a voice has finished.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fp {

AudioSystem::AudioSystem() : _backend(std::make_unique<SilentAudioBackend>()) {}

AudioSystem& AudioSystem::Current() { return Engine::Current().GetOrAddSystem<AudioSystem>(); }

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    // Ids belong to the backend that gave them out, so the voices must end on the old one before
    // it is replaced.
    for (const Voice& v : _voices) StopVoice(v);
    _voices.clear();
    _backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void AudioSystem::SetMasterVolume(float v) {
    // NaN would pass through clamp unchanged, so a non-finite volume becomes full volume instead.
    _masterVolume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

AudioVoice AudioSystem::Describe(const AudioSource& s, const Voice& v) const {
    AudioVoice a;
    a.clip = v.clip;
    // Only the source's volume is capped at 1, not the scale: volume 0.5 with scale 3 gives 1.5.
    a.volume = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * std::max(v.volumeScale, 0.0f);
    a.pitch = s.pitch;
    // A one-shot on a looping source still plays once; looping would give it an endless end time.
    a.loop = s.loop && !v.oneShot;
    a.oneShot = v.oneShot;
    a.spatialBlend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    a.position = s.GetTransform().Position();
    a.minDistance = s.minDistance;
    a.maxDistance = s.maxDistance;
    return a;
}

void AudioSystem::Play(AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale) {
    Voice v{0, Handle<AudioSource>(&source), &source, clip.name, oneShot, volumeScale, 0};
    const AudioVoice desc = Describe(source, v);
    // A clip at pitch p lasts length / |p|; pitch 0 holds it forever, as the sound never advances.
    const float length = _backend->ClipLength(clip.name);
    const float speed = std::fabs(source.pitch);
    const double now = Time::realtimeSinceStartup();
    // A 3-second clip at pitch -1.5 ends 2 seconds from now. An unknown clip ends at now, so the
    // next AfterLateUpdate removes it.
    if (desc.loop) v.endsAt = std::numeric_limits<double>::infinity();
    else if (speed <= 0) v.endsAt = length > 0 ? std::numeric_limits<double>::infinity() : now;
    else v.endsAt = now + std::max(length, 0.0f) / speed;
    v.id = _backend->Start(desc);
    _voices.push_back(std::move(v));
}

void AudioSystem::Stop(const AudioSource& source, bool oneShotsToo) {
    std::erase_if(_voices, [&](const Voice& v) {
        if (v.owner != &source || (v.oneShot && !oneShotsToo)) return false;
        StopVoice(v);
        return true;
    });
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    const double now = Time::realtimeSinceStartup();
    // A voice past its end no longer counts, even if AfterLateUpdate has yet to remove it.
    return std::any_of(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.owner == &source && v.endsAt > now; });
}

void AudioSystem::AfterLateUpdate() {
    const double now = Time::realtimeSinceStartup();
    std::erase_if(_voices, [&](const Voice& v) {
        // A source destroyed without OnDestroy reaching us (engine teardown) takes its voices along.
        if (!v.source || v.endsAt <= now) {
            StopVoice(v);
            return true;
        }
        _backend->Update(v.id, Describe(*v.source, v));
        return false;
    });
    // Without a listener, sound is heard from the world origin with no rotation, still at the
    // master volume.
    Vector3 at{0, 0, 0};
    Quaternion facing{1, 0, 0, 0};
    if (Engine::TryCurrent())
        if (AudioListener* l = AudioListener::Current()) {
            at = l->GetTransform().Position();
            facing = l->GetTransform().Rotation();
        }
    _backend->SetListener(at, facing, _masterVolume);
}

} // namespace fp
