// Frostpath engine: runs the sources' voices over an output backend: starts and stops them,
// follows moving sources, ends clips when they have played out (in unscaled time, so a paused
// game's menu sounds still finish) and places the listener. Runs after LateUpdate, once the
// frame's movement is done.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

#include <memory>
#include <vector>

namespace fp {

class AudioSystem final : public EngineSystem {
public:
    // The silent backend until another is set.
    AudioSystem();

    // Of the current engine, added on first use.
    static AudioSystem& Current();

    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    IAudioBackend& Backend() { return *_backend; }
    // The silent backend, or null when a real one is set.
    SilentAudioBackend* Silent() { return dynamic_cast<SilentAudioBackend*>(_backend.get()); }

    void AfterLateUpdate() override;

    float MasterVolume() const { return _masterVolume; }
    void SetMasterVolume(float v);

    // Used by AudioSource.
    void Play(AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale);
    void Stop(const AudioSource& source, bool oneShotsToo);
    bool IsPlaying(const AudioSource& source) const;

private:
    struct Voice {
        int id;
        Handle<AudioSource> source;
        const AudioSource* owner; // for matching after the handle is empty
        std::string clip;
        bool oneShot;
        float volumeScale;
        double endsAt; // unscaled time; infinity for loops
    };
    AudioVoice Describe(const AudioSource& s, const Voice& v) const;
    void StopVoice(const Voice& v) { _backend->Stop(v.id); }

    std::unique_ptr<IAudioBackend> _backend;
    std::vector<Voice> _voices;
    float _masterVolume = 1;
};

} // namespace fp
