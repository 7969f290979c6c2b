// Every clip the shipped content names is one the sound bank has: the sound systems' lists and
// clips, the audio sources, the surfaces' steps, the foods' and recipes' own sounds.
#include "engine/audio/SoundBank.h"
#include "engine/core/TypeInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace fp::test {
namespace {

namespace fs = std::filesystem;

// The player's sounds: every field but its source is a clip or a list of clips.
constexpr const char* PlayerSounds = "SoundSystem";
// Fields that hold clips wherever they appear.
const std::set<std::string> ClipFields = {"clip", "Clip", "Sounds", "StepSounds", "ConsumeSound", "CraftSound", "_audioClips"};

void AddClips(const Json& value, const std::string& where, std::map<std::string, std::string>& clips) {
    if (value.is_string() && !value.get<std::string>().empty()) clips.emplace(value.get<std::string>(), where);
    if (value.is_array())
        for (const Json& v : value)
            if (v.is_string()) AddClips(v, where, clips);
}

void Collect(const Json& node, const std::string& where, std::map<std::string, std::string>& clips) {
    if (node.is_object()) {
        const auto type = node.find("type");
        const auto fields = node.find("fields");
        if (type != node.end() && *type == PlayerSounds && fields != node.end() && fields->is_object()) {
            for (const auto& [key, value] : fields->items())
                if (key != "_source") AddClips(value, where + " " + key, clips);
        }
        for (const auto& [key, value] : node.items()) {
            if (ClipFields.count(key)) AddClips(value, where + " " + key, clips);
            Collect(value, where, clips);
        }
    } else if (node.is_array()) {
        for (const Json& v : node) Collect(v, where, clips);
    }
}

TEST(SoundContent, EveryClipTheContentNamesIsInTheSoundBank) {
    const fs::path content = FROSTPATH_SOURCE_CONTENT;
    SoundBank bank(8000);
    ASSERT_GT(bank.LoadFolder(content / "sounds"), 0);

    std::map<std::string, std::string> clips;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "sounds") continue;
        std::ifstream in(entry.path());
        const Json file = Json::parse(in, nullptr, false);
        if (!file.is_discarded()) Collect(file, fs::relative(entry.path(), content).string(), clips);
    }
    EXPECT_GT(clips.size(), 30u);
    for (const auto& [clip, where] : clips) EXPECT_GT(bank.Length(clip), 0.0f) << clip << " named by " << where;
}

} // namespace
} // namespace fp::test
