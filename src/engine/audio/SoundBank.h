// Frostpath engine: every clip the game can play, by name, decoded once at the output's rate.
// content/sounds/ holds WAV files and JSON descriptions ({"name", "wave", "duration", ...} or
// {"clips": [...]}); a described clip plays its recording when one loads and is synthesized
// from its description otherwise. A WAV without a description is a clip named after its file.
#pragma once

#include "engine/audio/ClipSynth.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

class SoundBank {
public:
    // Decodes a WAV file into samples at the bank's rate, or nothing (the SDL backend provides it;
    // without one, recordings are skipped and descriptions synthesized).
    using WavDecoder = std::function<std::optional<ClipSamples>(const std::filesystem::path&)>;

    explicit SoundBank(int sampleRate = 44100);

    int SampleRate() const { return _sampleRate; }

    // Reads the folder (not below it). Broken files are logged and skipped; a missing folder is
    // an empty bank. Returns how many clips it added.
    int LoadFolder(const std::filesystem::path& folder, const WavDecoder& decodeWav = {});
    // Replaces a clip of the same name.
    void Add(std::string name, ClipSamples clip);

    // Null when there is no such clip.
    std::shared_ptr<const ClipSamples> Find(std::string_view name) const;
    // Seconds; 0 when there is no such clip.
    float Length(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    bool AddDescribed(ClipDescription d, const std::filesystem::path& folder, const WavDecoder& decodeWav);

    int _sampleRate;
    std::map<std::string, std::shared_ptr<const ClipSamples>, std::less<>> _clips;
};

} // namespace fp
