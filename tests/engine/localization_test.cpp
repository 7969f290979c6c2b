/*
 * Checks the translation table from CSV text to looked-up string, and the choice of a language
 * from the device's locale. Tables are loaded from memory or a temporary file, then read with Get
 * under the language that SetLanguage chose. Lookups degrade in steps: an empty cell gives the
 * English text, and an unknown key gives the key itself with a warning. LogCapture records the
 * messages logged after it is created, so each test creates it just before the calls it judges.
 * The last tests cover environment variables and the mapping from locale to language.
 */
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace fp {
namespace {

namespace fs = std::filesystem;

// As a spreadsheet exports it: BOM, CRLF, quoted cells with commas, doubled quotes and line
// breaks, a blank line, untranslated cells.
constexpr std::string_view kTable =
    "\xEF\xBB\xBF"
    "Key,English,French,German\r\n"
    "menu.play,Play,Jouer,Spielen\r\n"
    "hint.fire,\"Gather wood, then strike\",\"Ramassez du bois, puis frappez\",\r\n"
    "npc.warning,\"He said \"\"run\"\"\",\"Il a dit \"\"cours\"\"\",\r\n"
    "intro,\"Line one\r\nLine two\",\"Ligne un\nLigne deux\",Zeile\r\n"
    "\r\n"
    "item.axe,Axe,,\r\n";

TEST(LocalizationTest, ReadsQuotedCellsWithCommasQuotesAndLineBreaks) {
    Localization table;
    ASSERT_TRUE(table.LoadCsvText(kTable, "Localization.csv"));
    EXPECT_EQ(table.Languages(), (std::vector<std::string>{"English", "French", "German"}));
    // Five rows carry a key. The header and the blank line add none, and the line break inside the
    // intro row does not split it in two.
    EXPECT_EQ(table.KeyCount(), 5);
    EXPECT_EQ(table.CurrentLanguage(), "English");

    EXPECT_EQ(table.Get("menu.play"), "Play");
    EXPECT_EQ(table.Get("hint.fire"), "Gather wood, then strike");
    EXPECT_EQ(table.Get("npc.warning"), "He said \"run\"");
    // The English cell contains a CRLF and the French one a bare line feed. Both read back as a
    // single line feed.
    EXPECT_EQ(table.Get("intro"), "Line one\nLine two");

    ASSERT_TRUE(table.SetLanguage("French"));
    EXPECT_EQ(table.Get("hint.fire"), "Ramassez du bois, puis frappez");
    EXPECT_EQ(table.Get("npc.warning"), "Il a dit \"cours\"");
    EXPECT_EQ(table.Get("intro"), "Ligne un\nLigne deux");
}

TEST(LocalizationTest, EmptyCellFallsBackToEnglish) {
    Localization table;
    ASSERT_TRUE(table.LoadCsvText(kTable, "Localization.csv"));
    ASSERT_TRUE(table.SetLanguage("German"));
    EXPECT_EQ(table.Get("menu.play"), "Spielen");
    // The German cell of this row is empty. For item.axe below, the French and German cells both
    // are.
    EXPECT_EQ(table.Get("hint.fire"), "Gather wood, then strike");
    EXPECT_EQ(table.Get("item.axe"), "Axe");
}

TEST(LocalizationTest, LanguagesAreWhateverTheHeaderNames) {
    Localization table;
    // English is the last column here, so its place in the header carries no meaning. The row for
    // "short" ends after two of its three cells, which leaves no English text to fall back on.
    ASSERT_TRUE(table.LoadCsvText("Key,Japanese,English\ngreeting,\xE3\x81\x93\xE3\x82\x93,Hello\nshort,\n", "ja.csv"));
    EXPECT_EQ(table.Languages(), (std::vector<std::string>{"Japanese", "English"}));
    ASSERT_TRUE(table.SetLanguage("japanese"));
    // The name was matched without regard to case, but the header's spelling is what is kept and
    // returned.
    EXPECT_EQ(table.CurrentLanguage(), "Japanese");
    EXPECT_EQ(table.Get("greeting"), "\xE3\x81\x93\xE3\x82\x93");
    EXPECT_EQ(table.Get("short"), ""); // a row with missing cells is empty in every language

    LogCapture log;
    EXPECT_FALSE(table.SetLanguage("French"));
    EXPECT_TRUE(log.Contains("French", LogLevel::Warning));
    // A language that is refused leaves the current one in place.
    EXPECT_EQ(table.CurrentLanguage(), "Japanese");
}

TEST(LocalizationTest, MissingKeyShowsTheKeyAndWarnsOncePerKey) {
    Localization table;
    ASSERT_TRUE(table.LoadCsvText(kTable, "Localization.csv"));
    LogCapture log;
    EXPECT_EQ(table.Get("menu.quit"), "menu.quit");
    EXPECT_EQ(table.Get("menu.quit"), "menu.quit");
    EXPECT_FALSE(table.Has("menu.quit"));
    // Two failed lookups of one key and a call to Has together log a single warning. Has reports a
    // missing key quietly.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("menu.quit", LogLevel::Warning));
    table.Get("menu.options");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(LocalizationTest, MalformedFileNamesFileAndLineAndKeepsEarlierRows) {
    struct Case {
        const char* what;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"quote never closed", "Key,English\nok,Fine\nbroken,\"never closed\nnext,Row\n", "line 3"},
        {"text after a closing quote", "Key,English\nok,Fine\nbad,\"x\"y\n", "line 3"},
        {"fault after a cell spanning lines", "Key,English\nok,\"Fine\non two lines\"\nbad,\"x\"y\n", "line 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Localization table;
        LogCapture log;
        EXPECT_FALSE(table.LoadCsvText(c.text, "strings.csv"));
        EXPECT_TRUE(log.Contains("strings.csv", LogLevel::Error));
        EXPECT_TRUE(log.Contains(c.line, LogLevel::Error));
        EXPECT_TRUE(table.Has("ok"));
        // Only the row before the fault survives. In the first case the row named "next" was
        // swallowed by the open quote and is not a key.
        EXPECT_EQ(table.KeyCount(), 1);
    }
}

TEST(LocalizationTest, LoadsFromFileAndNamesAMissingOne) {
    const test::TempFolder folder{"fp-loc"};
    const fs::path& root = folder.Path();
    // Binary mode keeps the byte order mark and the mixed line endings as they are. The stream is
    // a temporary, so the file is flushed and closed before it is loaded.
    std::ofstream(root / "Localization.csv", std::ios::binary) << kTable;

    Localization table;
    EXPECT_TRUE(table.LoadCsv(root / "Localization.csv"));
    EXPECT_EQ(table.KeyCount(), 5);

    LogCapture log;
    EXPECT_FALSE(table.LoadCsv(root / "Missing.csv"));
    EXPECT_TRUE(log.Contains("Missing.csv", LogLevel::Error));
    // A file that can't be opened leaves the table loaded earlier untouched.
    EXPECT_EQ(table.KeyCount(), 5);
}

TEST(LocalizationTest, LocaleValueMapsToGameLanguage) {
    // The language code ends at the first underscore, hyphen, dot or at sign, and is compared
    // whole and without regard to case. So "fry_NL" does not pass for "fr", nor "d" for "de".
    // Languages outside the mapping, such as "it", and the C and POSIX locales give English.
    const std::pair<const char*, const char*> cases[] = {
        {"fr_FR.UTF-8", "French"},  {"de", "German"},          {"ja_JP.eucJP", "Japanese"},
        {"pt_BR", "Portuguese"},    {"pt-BR", "Portuguese"},   {"ru_RU.KOI8-R", "Russian"},
        {"es_ES@euro", "Spanish"},  {"th_TH", "Thai"},         {"tr_TR.UTF-8", "Turkish"},
        {"FR_fr", "French"},        {"en_GB.UTF-8", "English"}, {"it_IT", "English"},
        {"C", "English"},           {"C.UTF-8", "English"},    {"POSIX", "English"},
        {"", "English"},            {"fry_NL", "English"},     {"d", "English"},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(LanguageFromLocale(locale), language) << locale;
}

// Environment variables belong to the whole process, so they are saved before each test and put
// back afterwards. Otherwise later tests in the same run would see the values set here.
class LocalizationDeviceLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            // Copied into a string because a later setenv may invalidate the pointer from getenv.
            // nullopt records that the variable was unset, which is not the same as being empty.
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : _saved) Set(name.c_str(), value ? value->c_str() : nullptr);
    }
    // A null value removes the variable, so one call can both prepare a case and restore what was
    // saved.
    static void Set(const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }

    std::map<std::string, std::optional<std::string>> _saved;
};

TEST_F(LocalizationDeviceLocaleTest, FirstNonEmptyOfLcAllLcMessagesLang) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // An empty variable is passed over like an unset one. The winning value is returned whole,
    // codeset included, and the result is empty when none of the three is set.
    const Case cases[] = {
        {"fr_FR.UTF-8", "de_DE", "es_ES", "fr_FR.UTF-8"},
        {"", "de_DE", "es_ES", "de_DE"},
        {nullptr, "", "es_ES", "es_ES"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // All three are written on each pass, nulls included, so nothing from the previous case
        // remains.
        Set("LC_ALL", c.lcAll);
        Set("LC_MESSAGES", c.lcMessages);
        Set("LANG", c.lang);
        EXPECT_EQ(DeviceLocale(), c.expected);
    }
}

} // namespace
} // namespace fp
