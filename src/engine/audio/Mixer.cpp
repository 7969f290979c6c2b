/*
 * Mixes the playing voices into an interleaved stereo buffer. Start finds the clip in the bank and
 * adds a voice with its own read position; Update and Stop reach it by id. Mix resamples each
 * voice by its pitch, weights it with gains worked out from the listener, adds it to the buffer
 * and drops it once it has run out.
 */
#include "engine/audio/Mixer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace fp {

namespace {
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
// Far beyond any useful speed-up; keeps the step bounded however odd the pitch.
constexpr float MaxPitch = 16.0f;
} // namespace

Mixer::Mixer(std::shared_ptr<const SoundBank> bank, int outputRate)
    : _bank(bank ? std::move(bank) : std::make_shared<const SoundBank>(outputRate)), _outputRate(std::clamp(outputRate, 8000, 192000)) {
    // Start adds nothing beyond MaxVoices, so the list never outgrows this reserve and need not
    // reallocate while sound plays.
    _voices.reserve(MaxVoices);
}

Mixer::Playing* Mixer::Find(int id) {
    for (Playing& p : _voices)
        if (p.id == id) return &p;
    return nullptr;
}

int Mixer::Start(const AudioVoice& voice) {
    const int id = _nextId++;
    auto clip = _bank->Find(voice.clip);
    if (!clip || clip->Frames() == 0) {
        if (_warnedMissing.insert(voice.clip).second) Log::Warning("audio: there is no sound '{}'; it plays silent", voice.clip);
        // The caller still gets an id of its own; Update and Stop find no voice under it and do
        // nothing.
        return id;
    }
    if (static_cast<int>(_voices.size()) >= MaxVoices) {
        Log::Debug("audio: {} voices already play; '{}' is not heard", MaxVoices, voice.clip);
        return id;
    }
    const float pitch = Finite(voice.pitch, 1.0f);
    // Backward play starts on the last frame; from 0 the first step would already leave the clip.
    const double cursor = pitch < 0 ? clip->Frames() - 1 : 0;
    _voices.push_back(Playing{id, voice, std::move(clip), cursor, {0, 0}, true});
    return id;
}

void Mixer::Update(int id, const AudioVoice& voice) {
    if (Playing* p = Find(id)) {
        // The clip stays what it started with; only how it is heard follows the source.
        std::string clip = std::move(p->voice.clip);
        p->voice = voice;
        p->voice.clip = std::move(clip);
    }
}

void Mixer::Stop(int id) {
    std::erase_if(_voices, [id](const Playing& p) { return p.id == id; });
}

void Mixer::SetListener(const Vector3& position, const Quaternion& rotation, float volume) {
    _listener = position;
    _facing = rotation;
    _masterVolume = std::clamp(Finite(volume, 1.0f), 0.0f, 1.0f);
}

float Mixer::ClipLength(std::string_view clip) { return _bank->Length(clip); }

std::array<float, 2> Mixer::Gains(const AudioVoice& voice, const Vector3& listener, const Quaternion& facing, float masterVolume) {
    const float volume = std::max(Finite(voice.volume, 0.0f), 0.0f) * std::clamp(Finite(masterVolume, 1.0f), 0.0f, 1.0f);
    const float blend = std::clamp(Finite(voice.spatialBlend, 0.0f), 0.0f, 1.0f);
    if (blend <= 0) return {volume, volume};

    const float minD = std::max(Finite(voice.minDistance, 1.0f), 0.01f);
    // Never below minD. When the two are equal, no distance lies between them, so the division by
    // 1 - floor is not reached with a zero.
    const float maxD = std::max(Finite(voice.maxDistance, 500.0f), minD);
    const Vector3 offset = voice.position - listener;
    const float d = glm::length(offset);
    float attenuation = 1;
    if (!std::isfinite(d) || d >= maxD) attenuation = d <= minD ? 1.0f : 0.0f;
    else if (d > minD) {
        // Inverse distance, lowered so it meets silence at maxDistance instead of cutting off there.
        const float floor = minD / maxD;
        // With limits 1 and 5 the floor is 0.2, and a distance of 2 gives (0.5 - 0.2) / 0.8 =
        // 0.375. It is 1 at the near limit and 0 at the far one.
        attenuation = (minD / d - floor) / (1.0f - floor);
    }
    float pan = 0; // -1 left, 1 right
    // A sound almost at the listener has no usable direction and stays centred.
    if (std::isfinite(d) && d > 1e-4f) {
        const Vector3 right = facing * Vector3(1, 0, 0);
        pan = std::clamp(glm::dot(offset / d, right), -1.0f, 1.0f);
    }
    // Only the far ear gets quieter: pan 0.5 gives left 0.5 and right 1, and a centred sound keeps
    // both at full.
    const float spatialL = attenuation * std::min(1.0f, 1.0f - pan);
    const float spatialR = attenuation * std::min(1.0f, 1.0f + pan);
    return {volume * ((1 - blend) + blend * spatialL), volume * ((1 - blend) + blend * spatialR)};
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * Channels, 0.0f);
    const float invFrames = 1.0f / static_cast<float>(frames);

    // The predicate does the mixing itself and returns true for a voice that has played out, so
    // one pass both mixes and removes.
    std::erase_if(_voices, [&](Playing& p) {
        const ClipSamples& clip = *p.clip;
        const int n = clip.Frames();
        const int ch = clip.channels;
        const std::array<float, 2> target = Gains(p.voice, _listener, _facing, _masterVolume);
        // A new voice begins at its target gains, as a ramp up from zero would dull its start.
        if (p.fresh) {
            p.gain = target;
            p.fresh = false;
        }
        const float pitch = std::clamp(Finite(p.voice.pitch, 1.0f), -MaxPitch, MaxPitch);
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 moves 0.5 per frame into 44100
        // Hz output.
        const double step = static_cast<double>(pitch) * clip.sampleRate / _outputRate;
        if (step == 0) { // held in place: nothing to hear, nothing ends
            p.gain = target;
            return false;
        }
        const bool loop = p.voice.loop;
        bool done = false;
        for (int f = 0; f < frames; ++f) {
            // Gains slide across the block, since a sudden jump would click. Counting from f + 1
            // makes the last frame land on the target.
            const float t = static_cast<float>(f + 1) * invFrames;
            const float gl = p.gain[0] + (target[0] - p.gain[0]) * t;
            const float gr = p.gain[1] + (target[1] - p.gain[1]) * t;

            const int i = static_cast<int>(p.cursor);
            const float frac = static_cast<float>(p.cursor - i);
            // The neighbour to blend with: past the end a loop takes its first frame, while other
            // clips repeat their last.
            const int j = i + 1 < n ? i + 1 : (loop ? 0 : i);
            const float* a = &clip.samples[static_cast<size_t>(i) * ch];
            const float* b = &clip.samples[static_cast<size_t>(j) * ch];
            const float left = a[0] + (b[0] - a[0]) * frac;
            const float right = ch > 1 ? a[1] + (b[1] - a[1]) * frac : left;
            out[2 * f] += left * gl;
            out[2 * f + 1] += right * gr;

            p.cursor += step;
            if (p.cursor >= n || p.cursor < 0) {
                if (!loop) {
                    done = true;
                    break;
                }
                // A step can be longer than a short clip, so one subtraction may not be enough.
                // With n = 4, a cursor of -5.5 becomes -1.5, then 2.5.
                p.cursor = std::fmod(p.cursor, static_cast<double>(n));
                if (p.cursor < 0) p.cursor += n;
            }
        }
        p.gain = target;
        return done;
    });

    // Clamped after all voices are added, so loud voices that cancel each other are not cut early.
    for (size_t k = 0; k < static_cast<size_t>(frames) * Channels; ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

} // namespace fp
