// Frostpath engine: the software mixer behind the desktop's sound output. It keeps the playing
// voices and sums them into stereo frames with volume, pitch (resampled, negative plays
// backwards), loops, and 3D distance attenuation and panning toward the listener.
//
// It is an audio backend on its own, so tests mix into a buffer with no device. It is not
// thread-safe: the SDL backend locks its device around every call, as Mix runs on the audio
// thread while the game starts and moves voices on the main thread.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundBank.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fp {

class Mixer final : public IAudioBackend {
public:
    static constexpr int Channels = 2; // interleaved left, right
    // More at once is noise, and each costs the audio thread; later starts are refused silently.
    static constexpr int MaxVoices = 64;

    // outputRate: frames a second of the buffers Mix fills. The bank's clips may differ in rate.
    Mixer(std::shared_ptr<const SoundBank> bank, int outputRate);

    int Start(const AudioVoice& voice) override;
    void Update(int id, const AudioVoice& voice) override;
    void Stop(int id) override;
    void SetListener(const Vector3& position, const Quaternion& rotation, float volume) override;
    float ClipLength(std::string_view clip) override;

    // Overwrites frames stereo frames with the sum of the voices, clamped to -1..1, and advances
    // them. Clips that played out are dropped. Volume changes glide over one buffer, so a moving
    // source never clicks.
    void Mix(float* out, int frames);

    // Voices still sounding.
    int VoiceCount() const { return static_cast<int>(_voices.size()); }
    int OutputRate() const { return _outputRate; }

    // Per-channel gain of a voice heard from the listener: its volume, the master volume, and,
    // by its spatial blend, distance attenuation (full up to minDistance, falling as
    // minDistance/distance, reaching silence at maxDistance) and left-right panning.
    static std::array<float, 2> Gains(const AudioVoice& voice, const Vector3& listener, const Quaternion& facing, float masterVolume);

private:
    struct Playing {
        int id;
        AudioVoice voice;
        std::shared_ptr<const ClipSamples> clip;
        double cursor;                 // in clip frames
        std::array<float, 2> gain;     // applied at the end of the last buffer
        bool fresh = true;             // no gain applied yet: start at the target, not from silence
    };
    Playing* Find(int id);

    std::shared_ptr<const SoundBank> _bank;
    int _outputRate;
    std::vector<Playing> _voices;
    Vector3 _listener{0, 0, 0};
    Quaternion _facing{1, 0, 0, 0};
    float _masterVolume = 1;
    int _nextId = 1;
    std::set<std::string, std::less<>> _warnedMissing;
};

} // namespace fp
