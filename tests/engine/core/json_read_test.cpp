// What the game does with JSON text it did not write: numbers beyond range, nesting deep enough
// to blow the stack, and library exceptions must all end as a damaged file and a default.
#include "engine/core/TestTypes.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Content.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/RecordStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace fp {
namespace {

namespace fs = std::filesystem;
using test::Probe;

// Nested(2) is [[]]: valid JSON, so depth is the only thing that can be wrong with it.
std::string Nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

void WriteText(const fs::path& file, const std::string& text) {
    // The preferences folder is deleted between rounds, so parents are made anew when needed.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(JsonText, DamageIsAReasonWithItsPlaceNeverAnException) {
    struct Case {
        std::string text;
        std::string message;
        std::string place;
    };
    // 1e400 is beyond the largest double, about 1.8e308. The place names the key being read when
    // the damage was met, with a line unless depth was the trouble. The byte 0xff is never valid
    // in UTF-8, and comments are refused unless asked for.
    const Case cases[] = {
        {"{\"a\": 1,\n \"health\": 1e400}", "number overflow", "line 2, key 'health'"},
        {"{\"a\": [1, 2,", "syntax error", "line 1, key 'a'"},
        {"{\"children\": " + Nested(100000) + "}", "nested deeper than 256 levels", "key 'children'"},
        {"\"\xff\"", "UTF-8", "line 1"},
        {"// note\n{}", "syntax error", "line 1"},
    };
    for (const Case& c : cases) {
        JsonTextError error;
        // The nested text is over 200,000 characters long, so only its start is printed.
        EXPECT_FALSE(ParseJsonText(c.text, error)) << c.text.substr(0, 40);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.Describe();
        EXPECT_EQ(error.Place(), c.place) << error.Describe();
    }

    JsonTextError error;
    // Exactly the limit must still pass; one level more is what counts as too deep.
    const auto deepest = ParseJsonText(Nested(kMaxJsonDepth), error);
    ASSERT_TRUE(deepest) << error.Describe();
    // The last argument lets comments through. The second "a" replaces the whole object read for
    // the first, nested list included.
    const auto commented = ParseJsonText("// designers write notes\n{\"a\": {\"b\": [1, 2.5, \"x\", null, true]}, \"a\": 3}", error, true);
    ASSERT_TRUE(commented) << error.Describe();
    EXPECT_EQ(*commented, nlohmann::json::parse(R"({"a": 3})")); // a repeated key keeps its last value
    EXPECT_EQ(*ParseJsonText(R"({"a": {"b": [1, 2.5, "x", null, true]}})", error),
              nlohmann::json::parse(R"({"a": {"b": [1, 2.5, "x", null, true]}})"));
}

TEST(JsonText, NumbersAFieldCannotHoldKeepTheDefaultWithAWarning) {
    struct Case {
        const char* json;
        int count;
        float speed;
    };
    // _count is an int, so it ends at 2147483647, and _speed is a float, ending near 3.4028e38:
    // 3.4e38 fits and -1e39 does not. A number with a fraction, 2.5, is refused for an int, but
    // 7.0 is whole and taken.
    const Case cases[] = {
        {R"({"_count": 3000000000})", 3, 1.5f},
        {R"({"_count": -3000000000})", 3, 1.5f},
        {R"({"_count": 18446744073709551615})", 3, 1.5f},
        {R"({"_count": 9.3e18})", 3, 1.5f},
        {R"({"_count": 2.5})", 3, 1.5f},
        {R"({"_speed": 1e300})", 3, 1.5f},
        {R"({"_speed": -1e39})", 3, 1.5f},
        {R"({"_count": -2147483648, "_speed": 3.4e38})", -2147483648, 3.4e38f},
        {R"({"_count": 7.0, "_speed": -2})", 7, -2.0f},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Probe probe;
        ReadContext ctx;
        ctx.source = "probe.json";
        TypeOf<Probe>().Read(&probe, nlohmann::json::parse(c.json), ctx);
        EXPECT_EQ(probe._count, c.count) << c.json;
        EXPECT_FLOAT_EQ(probe._speed, c.speed) << c.json;
        // Works because each accepted case sets _count to something other than its default of 3. A
        // new accepted case must do the same.
        const bool rejected = c.count == 3;
        EXPECT_EQ(log.Contains("probe.json", LogLevel::Warning), rejected) << c.json;
    }

    Probe probe;
    ReadContext ctx;
    TypeOf<Probe>().Read(&probe, nlohmann::json::parse(R"({"_offset": [1, 1e300, 2], "_tint": [1, 1, -1e40]})"), ctx);
    // One element out of range rejects the whole _offset, so the valid 1 and 2 beside it are not
    // stored either.
    EXPECT_EQ(probe._offset, (Vector3{0, 1, 0}));
    EXPECT_EQ(probe._tint.b, 0.0f);
}

TEST(JsonText, EveryFileTheGameReadsTakesDamageAsDamage) {
    test::TempFolder folder("fp-json-read");
    const std::string overflow = R"({"fields": {"_weight": 1e400}, "type": "TestItem"})";
    const std::string deep = "{\"a\": " + Nested(100000) + "}";

    { // content: the file and key are named, the game goes on
        LogCapture log;
        EXPECT_FALSE(Content::ParseJson(overflow, "assets/Axe.json"));
        EXPECT_TRUE(log.Contains("assets/Axe.json:1: not valid JSON (line 1, key '_weight': ", LogLevel::Error));
        EXPECT_FALSE(Content::ParseJson(deep, "scenes/Deep.json"));
        EXPECT_TRUE(log.Contains("scenes/Deep.json: not valid JSON (key 'a': nested deeper", LogLevel::Error));
    }
    { // preferences: put aside, defaults, and writing back does not recurse
        for (const std::string& text : {std::string(R"({"fps": 1e400})"), deep}) {
            WriteText(folder.Path() / "prefs" / Preferences::kFileName, text);
            LogCapture log;
            Preferences prefs(folder.Path() / "prefs");
            EXPECT_FALSE(prefs.HasKey("fps"));
            prefs.SetInt("fps", 30);
            EXPECT_TRUE(log.Contains("is not valid JSON", LogLevel::Warning));
            EXPECT_TRUE(fs::exists(folder.Path() / "prefs" / (std::string(Preferences::kFileName) + ".bad")));
            // Without this the .bad file from the first round would satisfy the check in the
            // second.
            fs::remove_all(folder.Path() / "prefs");
        }
        // Valid JSON this time: the numbers only fail to fit when asked for as int or float, and
        // the caller's default is returned.
        WriteText(folder.Path() / "prefs" / Preferences::kFileName, R"({"fps": 3000000000, "volume": 1e300})");
        LogCapture log;
        Preferences prefs(folder.Path() / "prefs");
        EXPECT_EQ(prefs.GetInt("fps", 60), 60);
        EXPECT_EQ(prefs.GetFloat("volume", 0.5f), 0.5f);
        EXPECT_TRUE(log.Contains("'fps' holds 3000000000", LogLevel::Warning));
        EXPECT_TRUE(log.Contains("'volume' holds", LogLevel::Warning));
    }
    { // records: a deep or overflowing record is damaged, its backup serves
        RecordStore store(folder.Path() / "records");
        ASSERT_TRUE(store.SaveJson("Player", {{"hp", 1}}));
        // The second save makes the first one, hp 1, the backup that the damaged rounds fall back
        // on.
        ASSERT_TRUE(store.SaveJson("Player", {{"hp", 2}}));
        for (const std::string& text : {deep, std::string(R"({"hp": 1e400})")}) {
            WriteText(folder.Path() / "records" / "Player", text);
            LogCapture log;
            const auto loaded = store.LoadJson("Player");
            ASSERT_TRUE(loaded);
            EXPECT_EQ(*loaded, (nlohmann::json{{"hp", 1}}));
            EXPECT_TRUE(log.Contains("Record 'Player' is not valid JSON", LogLevel::Warning));
            // Saving over a damaged record must not turn the damaged text into the backup: the
            // second round expects hp 1 again.
            ASSERT_TRUE(store.SaveJson("Player", {{"hp", 2}}));
        }
    }
    { // sound descriptions: skipped with the file named
        WriteText(folder.Path() / "sounds" / "wind.json", R"({"name": "wind", "duration": 1e400})");
        LogCapture log;
        SoundBank bank(8000);
        bank.LoadFolder(folder.Path() / "sounds");
        // The whole description is dropped; the clip does not get the default duration instead.
        EXPECT_EQ(bank.Find("wind"), nullptr);
        EXPECT_TRUE(log.Contains("wind.json is not valid JSON (line 1, key 'duration'", LogLevel::Warning));
    }
}

} // namespace
} // namespace fp
