/*
 * Fills a map from clip name to shared samples in two passes over one folder: WAV files first,
 * then JSON descriptions, both in sorted path order. Each description ends in AddDescribed, which
 * decodes the recording it names or synthesizes a clip. Every clip is stored through Add, which
 * replaces an entry of the same name, so the order of the passes decides which one stays.
 */
#include "engine/audio/SoundBank.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <algorithm>
#include <fstream>

namespace fp {

namespace fs = std::filesystem;

// The clamp keeps zero and negative rates from the synthesizer: a request for 0 becomes 8000.
SoundBank::SoundBank(int sampleRate) : _sampleRate(std::clamp(sampleRate, 8000, 192000)) {}

void SoundBank::Add(std::string name, ClipSamples clip) {
    // Replacing swaps the pointer and leaves the old samples untouched, so a caller still holding
    // a clip from Find can go on reading it.
    _clips[std::move(name)] = std::make_shared<const ClipSamples>(std::move(clip));
}

std::shared_ptr<const ClipSamples> SoundBank::Find(std::string_view name) const {
    auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : it->second;
}

float SoundBank::Length(std::string_view name) const {
    auto clip = Find(name);
    return clip ? clip->Length() : 0.0f;
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : _clips) names.push_back(name);
    return names;
}

namespace {
// Only the path's side is lowered, so ext must be lower case with its dot: "Hit.WAV" matches
// ".wav". The unsigned char parameter matters because tolower is undefined for negative values.
bool IsExtension(const fs::path& p, std::string_view ext) {
    std::string e = p.extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e == ext;
}
} // namespace

bool SoundBank::AddDescribed(ClipDescription d, const fs::path& folder, const WavDecoder& decodeWav) {
    if (!d.file.empty()) {
        // The file must sit directly in the folder once dots are resolved: for content/sounds,
        // "../x.wav" has the parent content and "ui/x.wav" has content/sounds/ui, so both are
        // refused.
        const fs::path file = folder / d.file;
        // The description may not send the loader outside the sounds folder.
        const bool inside = fs::path(d.file).is_relative() && file.lexically_normal().parent_path() == folder.lexically_normal();
        if (!inside) Log::Warning("sound '{}': file '{}' is not in {}; synthesizing it", d.name, d.file, folder.string());
        else if (!decodeWav) Log::Debug("sound '{}': no decoder for '{}'; synthesizing it", d.name, d.file);
        else if (auto samples = decodeWav(file)) {
            Add(d.name, std::move(*samples));
            return true;
        } else {
            Log::Warning("sound '{}': '{}' could not be read; synthesizing it", d.name, file.string());
        }
    } else if (Find(d.name)) {
        return false; // a recording of that name already came from the folder
    }
    // Also reached when a named file was refused or unreadable; the synthesized clip then replaces
    // whatever held the name.
    Add(d.name, SynthesizeClip(d, _sampleRate));
    return true;
}

int SoundBank::LoadFolder(const fs::path& folder, const WavDecoder& decodeWav) {
    // With an error code, a failed folder check reads as a missing folder instead of throwing.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Log::Info("no sounds folder at {}; clips will be silent", folder.string());
        return 0;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end()); // the same bank whatever order the folder lists

    // Counts successful adds, not distinct names: hit.wav and a description of "hit" that loads a
    // file count as two but leave one clip.
    int added = 0;
    // Recordings first, so a description of the same name without a file defers to them.
    if (decodeWav)
        for (const fs::path& f : files)
            if (IsExtension(f, ".wav")) {
                if (auto samples = decodeWav(f)) {
                    Add(f.stem().string(), std::move(*samples));
                    ++added;
                } else {
                    Log::Warning("sound file {} could not be read; skipped", f.string());
                }
            }

    for (const fs::path& f : files) {
        if (!IsExtension(f, ".json")) continue;
        JsonTextError error;
        std::optional<Json> parsed;
        if (const auto text = ReadFile(f)) parsed = ParseJsonText(*text, error);
        else error.message = "could not be read";
        if (!parsed) {
            Log::Warning("sound description {} is not valid JSON ({}); skipped", f.string(), error.Describe());
            continue;
        }
        Json json = std::move(*parsed);
        // A list under "clips" yields its elements, any other "clips" value yields nothing, and a
        // document without that key is itself the single entry, even if it is not an object; the
        // loop below rejects that.
        std::vector<Json> entries;
        if (json.is_object() && json.contains("clips")) {
            if (json["clips"].is_array()) entries.assign(json["clips"].begin(), json["clips"].end());
            else Log::Warning("{}: 'clips' is not a list; skipped", f.string());
        } else {
            entries.push_back(json);
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string source = json.contains("clips") ? fmt::format("{} clips[{}]", f.string(), i) : f.string();
            if (!entries[i].is_object()) {
                Log::Warning("{}: a sound description is a JSON object; skipped", source);
                continue;
            }
            ClipDescription d;
            ReadContext ctx;
            ctx.source = source;
            TypeOf<ClipDescription>().Read(&d, entries[i], ctx);
            // The file's stem serves a lone description. In a list, a missing name is refused
            // below, while a name present but empty takes the stem.
            if (d.name.empty()) d.name = f.stem().string();
            if (json.contains("clips") && !entries[i].contains("name")) {
                Log::Warning("{}: a clip in a list needs a name; skipped", source);
                continue;
            }
            d.Sanitize(source);
            if (AddDescribed(std::move(d), folder, decodeWav)) ++added;
        }
    }
    return added;
}

} // namespace fp
