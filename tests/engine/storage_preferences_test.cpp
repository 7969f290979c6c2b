/*
 * Checks the settings kept in preferences.json: each change must reach the disk without a separate
 * save call, and wrong or damaged content must lead to defaults. A new Preferences object on the
 * same folder plays the next run of the game, since it can know only what the file holds. WriteRaw
 * and ReadRaw go around the class to plant content and to see the exact bytes.
 */
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace fp {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
protected:
    // Creates the folder itself, because it runs before any Preferences object exists.
    void WriteRaw(const std::string& name, const std::string& text) {
        fs::create_directories(_folder);
        std::ofstream(_folder / name, std::ios::binary) << text;
    }
    // A missing file reads as an empty string, not as an error.
    std::string ReadRaw(const std::string& name) {
        std::ifstream in(_folder / name, std::ios::binary);
        std::stringstream out;
        out << in.rdbuf();
        return out.str();
    }

    test::TempFolder _temp{"fp-prefs"};
    fs::path _root = _temp.Path();
    // Not created by the fixture, so the first Set in a test also has to work without the folder.
    // The three members build on each other and must keep this order.
    fs::path _folder = _root / "data";
};

TEST_F(PreferencesTest, EverySetIsOnDiskForTheNextRun) {
    {
        Preferences prefs(_folder);
        prefs.SetInt("graphics.quality", 3);
        prefs.SetFloat("audio.volume", 0.1f);
        prefs.SetString("language", "Portugu\xC3\xAAs");
        // No Save(): the game may be killed right after the player picks a setting.
    }
    Preferences prefs(_folder);
    EXPECT_EQ(prefs.GetInt("graphics.quality", -1), 3);
    // Exact equality on purpose: 0.1f has no exact binary form, so the text in the file must carry
    // enough digits to give the same float back.
    EXPECT_EQ(prefs.GetFloat("audio.volume", -1.0f), 0.1f);
    EXPECT_EQ(prefs.GetString("language"), "Portugu\xC3\xAAs");
    EXPECT_TRUE(prefs.HasKey("audio.volume"));
    EXPECT_FALSE(prefs.HasKey("audio.music"));
    EXPECT_EQ(prefs.All().size(), 3u);
    EXPECT_EQ(prefs.File(), _folder / "preferences.json");
}

TEST_F(PreferencesTest, AValueOfAnotherTypeGivesTheDefault) {
    WriteRaw("preferences.json",
              R"({"int": 7, "negative": -3, "float": 2.5, "text": "seven", "huge": 5000000000, "flag": true})");
    Preferences prefs(_folder);
    EXPECT_EQ(prefs.GetInt("int", -1), 7);
    EXPECT_EQ(prefs.GetInt("negative", -1), -3);
    // 2.5 is not cut down to 2; a number with a fraction counts as another type.
    EXPECT_EQ(prefs.GetInt("float", -1), -1);
    EXPECT_EQ(prefs.GetInt("text", -1), -1);
    // 5000000000 is above the int maximum of 2147483647; wrapped to 32 bits it would read as
    // 705032704.
    EXPECT_EQ(prefs.GetInt("huge", -1), -1); // out of int range: not silently wrapped
    EXPECT_EQ(prefs.GetInt("flag", -1), -1);
    EXPECT_EQ(prefs.GetInt("missing", 42), 42);
    EXPECT_EQ(prefs.GetFloat("int", -1.0f), 7.0f); // the one conversion allowed
    EXPECT_EQ(prefs.GetFloat("text", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("int", "default"), "default");
    EXPECT_EQ(prefs.GetString("float", "default"), "default");
}

TEST_F(PreferencesTest, DamagedFileIsKeptAsideAndTheGameStartsFromDefaults) {
    // Cut off in the middle of the second key, as an interrupted write would leave it.
    const std::string damaged = R"({"audio.volume": 0.8, "graphics.qu)";
    WriteRaw("preferences.json", damaged);

    LogCapture log;
    Preferences prefs(_folder);
    EXPECT_TRUE(log.Contains("preferences.json", LogLevel::Warning));
    EXPECT_TRUE(prefs.All().empty());
    // The default 0.5, not the 0.8 still legible in the damaged text: nothing is salvaged from a
    // file that does not parse as a whole.
    EXPECT_EQ(prefs.GetFloat("audio.volume", 0.5f), 0.5f);
    EXPECT_EQ(ReadRaw("preferences.json.bad"), damaged);

    prefs.SetInt("graphics.quality", 2);
    EXPECT_EQ(Preferences(_folder).GetInt("graphics.quality"), 2);
    // Saving and loading again after the damage must not overwrite the copy set aside.
    EXPECT_EQ(ReadRaw("preferences.json.bad"), damaged);
}

TEST_F(PreferencesTest, DeletesAreOnDiskForTheNextRun) {
    {
        Preferences prefs(_folder);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.DeleteKey("a");
    }
    {
        Preferences prefs(_folder);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("b"), 2);
        prefs.DeleteAll();
    }
    EXPECT_TRUE(Preferences(_folder).All().empty());
}

TEST_F(PreferencesTest, NonFiniteFloatIsRefused) {
    Preferences prefs(_folder);
    prefs.SetFloat("mouse.sensitivity", 1.5f);
    LogCapture log;
    prefs.SetFloat("mouse.sensitivity", std::numeric_limits<float>::quiet_NaN());
    prefs.SetFloat("mouse.sensitivity", std::numeric_limits<float>::infinity());
    // One warning for each refused value, NaN and infinity.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(prefs.GetFloat("mouse.sensitivity"), 1.5f);
    // Read by a second object to show that the file, and not just the memory of the first, still
    // holds 1.5. JSON has no way to write NaN or infinity.
    EXPECT_EQ(Preferences(_folder).GetFloat("mouse.sensitivity"), 1.5f);
}

} // namespace
} // namespace fp
