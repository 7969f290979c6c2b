#include "engine/desktop/SdlAudio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace fp {

namespace {
// SDL's record of a stream's rate, format and channels, as SDL_LoadWAV_RW returns it.
using StreamFormat = std::remove_pointer_t<decltype(SDL_LoadWAV_RW(nullptr, 0, nullptr, nullptr, nullptr))>;

// A longer recording is a mistake in content, not a sound effect; it would hold a lot of memory.
constexpr float MaxRecordingSeconds = 120.0f;

// Locks the device for the scope, so the audio thread never sees a half-changed voice list.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID d) : _d(d) { SDL_LockAudioDevice(_d); }
    ~DeviceLock() { SDL_UnlockAudioDevice(_d); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID _d;
};
} // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(const std::filesystem::path& soundsFolder) {
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio: SDL audio could not start ({}); the game plays silent", SDL_GetError());
        return nullptr;
    }
    audio->_subsystemStarted = true;

    StreamFormat want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::Channels;
    want.samples = 1024; // about 20 ms: short enough for clicks to feel immediate
    want.callback = &SdlAudio::Callback;
    want.userdata = audio.get();
    // Rate and buffer size are the device's choice; SDL converts format and channels for us,
    // so the mixer always writes stereo floats.
    audio->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (audio->_device == 0) {
        Log::Warning("audio: no output device could be opened ({}); the game plays silent", SDL_GetError());
        return nullptr;
    }
    audio->_rate = have.freq;
    audio->_bank = std::make_shared<SoundBank>(have.freq);
    const int rate = have.freq;
    const int clips = audio->_bank->LoadFolder(soundsFolder, [rate](const std::filesystem::path& f) { return DecodeWav(f, rate); });
    audio->_mixer = std::make_unique<Mixer>(audio->_bank, have.freq);
    Log::Info("audio: {} at {} Hz, {} clips from {}", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", have.freq, clips,
              soundsFolder.string());
    SDL_PauseAudioDevice(audio->_device, 0);
    return audio;
}

bool SdlAudio::Install(Engine& engine) {
    auto audio = Open(engine.GetContent().Root() / "sounds");
    if (!audio) return false;
    engine.GetOrAddSystem<AudioSystem>().SetBackend(std::move(audio));
    return true;
}

SdlAudio::~SdlAudio() {
    // Closing waits for a running callback, so the mixer is never freed under it.
    if (_device != 0) SDL_CloseAudioDevice(_device);
    if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, Uint8* stream, int len) {
    auto* audio = static_cast<SdlAudio*>(self);
    const int frames = len / static_cast<int>(sizeof(float) * Mixer::Channels);
    if (!audio->_mixer) { // still loading clips
        std::memset(stream, 0, static_cast<size_t>(len));
        return;
    }
    audio->_mixer->Mix(reinterpret_cast<float*>(stream), frames);
    audio->_framesMixed += frames;
}

std::optional<ClipSamples> SdlAudio::DecodeWav(const std::filesystem::path& file, int rate) {
    StreamFormat wavFormat{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wavFormat, &data, &length)) {
        Log::Warning("audio: {}: {}", file.string(), SDL_GetError());
        return std::nullopt;
    }
    const int channels = std::min<int>(wavFormat.channels, 2);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, static_cast<Uint8>(channels), rate) < 0) {
        Log::Warning("audio: {} cannot be converted ({})", file.string(), SDL_GetError());
        SDL_FreeWAV(data);
        return std::nullopt;
    }
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), data, length);
    SDL_FreeWAV(data);
    cvt.len = static_cast<int>(length);
    cvt.buf = work.data();
    if (SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning("audio: {} cannot be converted ({})", file.string(), SDL_GetError());
        return std::nullopt;
    }
    ClipSamples clip;
    clip.sampleRate = rate;
    clip.channels = channels;
    size_t count = static_cast<size_t>(cvt.len_cvt) / sizeof(float);
    count -= count % static_cast<size_t>(channels);
    const size_t limit = static_cast<size_t>(MaxRecordingSeconds * static_cast<float>(rate)) * static_cast<size_t>(channels);
    if (count > limit) {
        Log::Warning("audio: {} is longer than {} seconds; only its start is kept", file.string(), MaxRecordingSeconds);
        count = limit;
    }
    clip.samples.resize(count);
    std::memcpy(clip.samples.data(), work.data(), count * sizeof(float));
    for (float& s : clip.samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    if (clip.samples.empty()) {
        Log::Warning("audio: {} holds no sound", file.string());
        return std::nullopt;
    }
    return clip;
}

int SdlAudio::Start(const AudioVoice& voice) {
    DeviceLock lock(_device);
    return _mixer->Start(voice);
}

void SdlAudio::Update(int id, const AudioVoice& voice) {
    DeviceLock lock(_device);
    _mixer->Update(id, voice);
}

void SdlAudio::Stop(int id) {
    DeviceLock lock(_device);
    _mixer->Stop(id);
}

void SdlAudio::SetListener(const Vector3& position, const Quaternion& rotation, float volume) {
    DeviceLock lock(_device);
    _mixer->SetListener(position, rotation, volume);
}

// The bank never changes after Open, so its lengths need no lock.
float SdlAudio::ClipLength(std::string_view clip) { return _bank->Length(clip); }

int SdlAudio::VoiceCount() {
    DeviceLock lock(_device);
    return _mixer->VoiceCount();
}

} // namespace fp
