// Frostpath engine: sounds made from a few numbers. Content describes a clip as noise or a tone
// shaped by an envelope; whatever no recording provides is synthesized from that, so every
// named sound is heard without any audio files in the repository.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/TypeInfo.h"

#include <string>
#include <vector>

namespace fp {

enum class SynthWave { Noise, Sine, Square, Triangle, Saw };

// One clip as content/sounds/*.json describes it. Times are seconds, frequencies Hz.
struct ClipDescription {
    FP_RECORD(ClipDescription)
    std::string name;        // as scenes and code name the clip; the file's name when empty
    std::string file;        // a WAV beside the description, played instead when it loads
    SynthWave wave = SynthWave::Sine;
    float frequency = 440;   // at the start
    float frequencyEnd = 0;  // at the end, sliding there linearly; 0 keeps it steady
    float vibratoRate = 0;   // pitch wobble, Hz
    float vibratoDepth = 0;  // as a fraction of the frequency
    float duration = 0.5f;   // the whole clip, envelope included
    float attack = 0.01f;    // rise from silence to full
    float decay = 0.1f;      // fall from full to the sustain level
    float sustain = 0.7f;    // level held until the release, 0 to 1
    float release = 0.1f;    // fall to silence at the end
    float volume = 0.8f;     // peak, 0 to 1
    float lowPass = 0;       // cutoff; 0 leaves the sound unfiltered (softens noise into snow or wind)
    float tremoloRate = 0;   // loudness wobble (wind gusts, purring), Hz
    float tremoloDepth = 0;  // 0 to 1
    float crackle = 0;       // random pops per second laid over it (fire)
    int seed = 1;            // the same description always makes the same samples

    static void Describe(TypeBuilder<ClipDescription>& t);
    // Out-of-range or non-finite values become usable ones, each with a warning naming source.
    void Sanitize(std::string_view source);
};

// Decoded or synthesized samples, interleaved by channel, -1 to 1.
struct ClipSamples {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    int Frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float Length() const { return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0.0f; }
};

// Mono samples of the description at the rate (clamped to 8 kHz - 192 kHz). The envelope's
// stages are shortened in proportion when together they outlast the clip.
ClipSamples SynthesizeClip(const ClipDescription& description, int sampleRate);

} // namespace fp

FP_ENUM_NAMES(fp::SynthWave, Noise, Sine, Square, Triangle, Saw)
