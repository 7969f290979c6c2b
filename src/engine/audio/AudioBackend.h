// Frostpath engine: where sound goes. The audio system drives voices through this interface;
// the desktop build plays them, tests use the silent backend and read what it heard.
#pragma once

#include "engine/core/Math.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

// One playing sound as the backend sees it. Volume already includes mute (0 when muted).
struct AudioVoice {
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    float spatialBlend = 0; // 0 flat, 1 fully placed in the world
    Vector3 position{0, 0, 0};
    float minDistance = 1, maxDistance = 500;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Returns the voice's id (above 0).
    virtual int Start(const AudioVoice& voice) = 0;
    // Volume, pitch or position changed while it plays.
    virtual void Update(int id, const AudioVoice& voice) = 0;
    virtual void Stop(int id) = 0;
    virtual void SetListener(const Vector3& position, const Quaternion& rotation, float volume) = 0;
    // Seconds at pitch 1; 0 or less when the clip is unknown (it then ends at once).
    virtual float ClipLength(std::string_view clip) = 0;
};

// Plays nothing and remembers everything that started, for tests.
class SilentAudioBackend final : public IAudioBackend {
public:
    struct Played {
        std::string clip;
        float volume, pitch;
        Vector3 position;
        double time; // unscaled seconds since start-up when it started
        bool loop, oneShot;
        float spatialBlend;
    };

    // Clips are this long unless told otherwise.
    static constexpr float DefaultClipLength = 1.0f;
    void SetClipLength(std::string clip, float seconds) { _lengths[std::move(clip)] = seconds; }

    const std::vector<Played>& History() const { return _history; }
    void ClearHistory() { _history.clear(); }
    // Voices playing now (started and neither stopped nor finished).
    int PlayingCount() const { return static_cast<int>(_playing.size()); }
    const Vector3& ListenerPosition() const { return _listener; }
    float ListenerVolume() const { return _listenerVolume; }
    // The voice's state as last started or updated.
    const AudioVoice* Voice(int id) const;

    int Start(const AudioVoice& voice) override;
    void Update(int id, const AudioVoice& voice) override;
    void Stop(int id) override { _playing.erase(id); }
    void SetListener(const Vector3& position, const Quaternion&, float volume) override {
        _listener = position;
        _listenerVolume = volume;
    }
    float ClipLength(std::string_view clip) override;

private:
    std::vector<Played> _history;
    std::map<int, AudioVoice> _playing;
    std::map<std::string, float, std::less<>> _lengths;
    Vector3 _listener{0, 0, 0};
    float _listenerVolume = 1;
    int _nextId = 1;
};

} // namespace fp
