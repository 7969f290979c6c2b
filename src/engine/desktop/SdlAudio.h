// Frostpath engine: sound out of the speakers. An SDL2 audio device whose callback runs the
// software mixer over the clips of content/sounds/ (WAV files converted to the device's rate,
// and the described clips no file provides, synthesized).
//
// The window backend makes it the engine's audio output once the window is up:
//     SdlAudio::Install(engine);   // false: no device; the game stays on the silent backend
// SDL_AUDIODRIVER chooses the driver as usual; "dummy" runs the whole path without a sound card.
#pragma once

#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace fp {

class SdlAudio final : public IAudioBackend {
public:
    // Opens the default output device and loads the folder's clips; null, with a warning, when
    // no device opens. The device starts playing at once (silence until a voice starts).
    static std::unique_ptr<SdlAudio> Open(const std::filesystem::path& soundsFolder);
    // Opens one on the engine's content sounds folder and gives it to the engine's audio system.
    static bool Install(Engine& engine);
    ~SdlAudio() override;

    // Reads a WAV file as float samples at rate, mono or stereo as the file is (more channels are
    // mixed down to two); nothing when SDL cannot read or convert it.
    static std::optional<ClipSamples> DecodeWav(const std::filesystem::path& file, int rate);

    // The audio thread calls the mixer under SDL's device lock; so does each of these.
    int Start(const AudioVoice& voice) override;
    void Update(int id, const AudioVoice& voice) override;
    void Stop(int id) override;
    void SetListener(const Vector3& position, const Quaternion& rotation, float volume) override;
    float ClipLength(std::string_view clip) override;

    int SampleRate() const { return _rate; }
    const SoundBank& Bank() const { return *_bank; }
    int VoiceCount();
    // Frames the device has asked the mixer for so far: proof that the callback runs.
    int64_t FramesMixed() const { return _framesMixed.load(); }

private:
    SdlAudio() = default;
    static void Callback(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID _device = 0;
    int _rate = 0;
    std::shared_ptr<SoundBank> _bank;
    std::unique_ptr<Mixer> _mixer;
    std::atomic<int64_t> _framesMixed{0};
    bool _subsystemStarted = false;
};

} // namespace fp
