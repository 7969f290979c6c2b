/*
 * Turns a clip description into mono samples. SynthesizeClip works on a sanitized copy and fits
 * the envelope into the duration. One loop then makes the wave, adds crackle, runs both through
 * the low-pass filter and applies envelope, volume and tremolo, in that order. Random values come
 * from a generator seeded by the description, so the order of draws is part of the result.
 */
#include "engine/audio/ClipSynth.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fp {

void ClipDescription::Describe(TypeBuilder<ClipDescription>& t) {
    t.Field("name", &ClipDescription::name)
        .Field("file", &ClipDescription::file)
        .Field("wave", &ClipDescription::wave)
        .Field("frequency", &ClipDescription::frequency)
        .Field("frequencyEnd", &ClipDescription::frequencyEnd)
        .Field("vibratoRate", &ClipDescription::vibratoRate)
        .Field("vibratoDepth", &ClipDescription::vibratoDepth)
        .Field("duration", &ClipDescription::duration)
        .Field("attack", &ClipDescription::attack)
        .Field("decay", &ClipDescription::decay)
        .Field("sustain", &ClipDescription::sustain)
        .Field("release", &ClipDescription::release)
        .Field("volume", &ClipDescription::volume)
        .Field("lowPass", &ClipDescription::lowPass)
        .Field("tremoloRate", &ClipDescription::tremoloRate)
        .Field("tremoloDepth", &ClipDescription::tremoloDepth)
        .Field("crackle", &ClipDescription::crackle)
        .Field("seed", &ClipDescription::seed);
}

namespace {

// Longer clips are not sound effects; the cap keeps a typo from allocating gigabytes.
constexpr float MaxDuration = 30.0f;

void Clamp(float& value, float lo, float hi, float fallback, const char* field, std::string_view source) {
    // Tested first because every comparison with NaN is false, so the range check below would let
    // it through.
    if (!std::isfinite(value)) {
        Log::Warning("{}: '{}' is not a number; using {}", source, field, fallback);
        value = fallback;
    } else if (value < lo || value > hi) {
        const float clamped = std::clamp(value, lo, hi);
        Log::Warning("{}: '{}' {} is outside {} to {}; using {}", source, field, value, lo, hi, clamped);
        value = clamped;
    }
}

// Small, fast and the same everywhere: noise must not depend on the standard library's engines.
struct Noise {
    uint32_t state;
    explicit Noise(int seed) : state(static_cast<uint32_t>(seed) * 2654435761u + 0x9E3779B9u) {
        // Shifts and xors can never leave zero, so a seed that lands there starts from 1 instead.
        if (state == 0) state = 1;
    }
    float Next() { // -1 to 1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by half the 32-bit range gives 0 to 2, then shifts it: a state of 3221225472
        // becomes 1.5 - 1 = 0.5.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    float Unit() { return 0.5f * (Next() + 1.0f); } // 0 to 1
};

// Gain at time t, found by taking each finished stage off t. The stages must already fit in the
// duration. With duration 0.5, attack 0.01, decay 0.1, sustain 0.7 and release 0.1, the level
// holds for 0.29 s; t = 0.45 is then 0.05 s into the release, giving 0.7 * 0.5 = 0.35.
float Envelope(const ClipDescription& d, float attack, float decay, float release, float t) {
    // A stage of length zero is skipped by its own test, so neither division here meets a zero.
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) return 1.0f + (d.sustain - 1.0f) * (t / decay);
    const float releaseStart = d.duration - attack - decay - release;
    t -= decay;
    if (t < releaseStart || release <= 0) return d.sustain;
    return d.sustain * std::max(0.0f, 1.0f - (t - releaseStart) / release);
}

} // namespace

// Each field is checked alone; whether the envelope stages fit the duration together is settled in
// SynthesizeClip.
void ClipDescription::Sanitize(std::string_view source) {
    Clamp(duration, 0.001f, MaxDuration, 0.5f, "duration", source);
    Clamp(frequency, 0, 20000, 440, "frequency", source);
    Clamp(frequencyEnd, 0, 20000, 0, "frequencyEnd", source);
    Clamp(vibratoRate, 0, 100, 0, "vibratoRate", source);
    Clamp(vibratoDepth, 0, 1, 0, "vibratoDepth", source);
    Clamp(attack, 0, MaxDuration, 0.01f, "attack", source);
    Clamp(decay, 0, MaxDuration, 0.1f, "decay", source);
    Clamp(sustain, 0, 1, 0.7f, "sustain", source);
    Clamp(release, 0, MaxDuration, 0.1f, "release", source);
    Clamp(volume, 0, 1, 0.8f, "volume", source);
    Clamp(lowPass, 0, 20000, 0, "lowPass", source);
    Clamp(tremoloRate, 0, 100, 0, "tremoloRate", source);
    Clamp(tremoloDepth, 0, 1, 0, "tremoloDepth", source);
    Clamp(crackle, 0, 1000, 0, "crackle", source);
}

ClipSamples SynthesizeClip(const ClipDescription& description, int sampleRate) {
    ClipDescription d = description;
    d.Sanitize(d.name.empty() ? "sound" : d.name);
    ClipSamples out;
    out.sampleRate = std::clamp(sampleRate, 8000, 192000);
    out.channels = 1;
    const float rate = static_cast<float>(out.sampleRate);
    const int frames = std::max(1, static_cast<int>(std::lround(d.duration * rate)));
    out.samples.resize(static_cast<size_t>(frames));

    // Stages that together outlast the clip are shortened alike, so the shape stays recognisable.
    float attack = d.attack, decay = d.decay, release = d.release;
    // Stages of 0.3, 0.4 and 0.3 in a 0.5-second clip give k = 0.5 and become 0.15, 0.2 and 0.15,
    // with no time left to hold the sustain level.
    if (const float stages = attack + decay + release; stages > d.duration) {
        const float k = d.duration / stages;
        attack *= k;
        decay *= k;
        release *= k;
    }
    d.attack = attack;
    d.decay = decay;
    d.release = release;

    // A tone above half the sample rate would fold back as a different, lower one, so both ends of
    // the slide stop there.
    const float nyquist = rate * 0.5f;
    const float startHz = std::min(d.frequency, nyquist);
    const float endHz = d.frequencyEnd > 0 ? std::min(d.frequencyEnd, nyquist) : startHz;
    // The share of the gap to the input that the filter closes per sample: about 0.13 for a 1000
    // Hz cutoff at 44100 Hz. A share of 1 passes the sound unchanged.
    const float lowPassK = d.lowPass > 0 ? 1.0f - std::exp(-2.0f * math::Pi * std::min(d.lowPass, nyquist) / rate) : 1.0f;
    // A pop lasts a couple of milliseconds whatever the rate.
    const float popFade = std::exp(-1.0f / (0.002f * rate));
    // Chance of a new pop at each sample, so the pops per second average out to crackle at any
    // rate.
    const float popChance = d.crackle / rate;

    Noise noise(d.seed);
    // Summed step by step because the frequency changes during the clip; computing it from t and
    // the current frequency would make the wave jump.
    double phase = 0; // in cycles
    float filtered = 0, pop = 0;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float along = frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 0.0f;
        float hz = startHz + (endHz - startHz) * along;
        if (d.vibratoRate > 0) hz *= 1.0f + d.vibratoDepth * std::sin(2.0f * math::Pi * d.vibratoRate * t);

        const float p = static_cast<float>(phase - std::floor(phase));
        float s = 0;
        switch (d.wave) {
        case SynthWave::Noise: s = noise.Next(); break;
        case SynthWave::Sine: s = std::sin(2.0f * math::Pi * p); break;
        case SynthWave::Square: s = p < 0.5f ? 1.0f : -1.0f; break;
        // Runs from 1 at p = 0 down to -1 at p = 0.5 and back up.
        case SynthWave::Triangle: s = 4.0f * std::fabs(p - 0.5f) - 1.0f; break;
        case SynthWave::Saw: s = 2.0f * p - 1.0f; break;
        }
        phase += hz / rate;

        if (popChance > 0) {
            // A new pop replaces the level of one still fading, at a strength from 0.5 to 1. The
            // level scales fresh noise, so a pop is a short burst.
            if (noise.Unit() < popChance) pop = 0.5f + 0.5f * noise.Unit();
            s += pop * noise.Next();
            pop *= popFade;
        }
        filtered += lowPassK * (s - filtered);
        s = filtered;

        float gain = Envelope(d, attack, decay, release, t) * d.volume;
        // Tremolo only lowers the gain: a depth of 0.4 swings it between 0.6 and 1 times its
        // value.
        if (d.tremoloRate > 0) gain *= 1.0f - d.tremoloDepth * (0.5f + 0.5f * std::sin(2.0f * math::Pi * d.tremoloRate * t));
        // Crackle laid over a full-strength wave can pass 1, hence the clamp.
        out.samples[static_cast<size_t>(i)] = std::clamp(s * gain, -1.0f, 1.0f);
    }
    // The last sample is silence when the clip has a release, so its end never clicks.
    if (release > 0) out.samples.back() = 0;
    return out;
}

} // namespace fp
