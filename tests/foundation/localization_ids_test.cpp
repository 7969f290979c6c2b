/*
 * Checks that localization ids keep their numbers and key names, that Localize follows the current
 * language, and that the shipped CSV has a text for the keys the game uses. The id tests go from
 * number to key and back and touch no table. Localize runs on a small inline table, so its
 * expected texts do not depend on shipped wording. The last two tests share one read-only load of
 * the shipped file, made on first use.
 */
#include "foundation/LocalizationIDs.h"

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fp {
namespace {

const std::filesystem::path kTablePath = std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "Localization.csv";

// Order counts: the list is compared with the table's columns as a vector, so a moved column fails
// as well as a missing one.
const std::vector<std::string> kLanguages = {"English",    "French",  "German",  "Japanese", "Portuguese",
                                             "Russian",    "Spanish", "Thai",    "Turkish"};

// The shipped table, loaded once; the log of the load is kept for the no-warnings check.
struct ShippedTable {
    Localization table;
    std::vector<std::pair<LogLevel, std::string>> loadLog;
    bool loaded = false;

    // The capture must exist before LoadCsv runs, and its lines are copied out because it ends
    // with this constructor.
    ShippedTable() {
        LogCapture capture;
        loaded = table.LoadCsv(kTablePath);
        loadLog = capture.Lines();
    }
};

// Built at the first call, from inside a running test, when the namespace-scope path above is
// already initialised.
const ShippedTable& Shipped() {
    static const ShippedTable shipped;
    return shipped;
}

TEST(LocalizationIDsTest, ValuesAndNamesFollowDeclarationOrder) {
    // The loop below trusts the count as its upper bound, so a mismatch with the member list stops
    // the test here.
    ASSERT_EQ(LocalizationIDMembers().size(), static_cast<std::size_t>(LocalizationIDsCount));
    std::set<std::string_view> names;
    for (int value = 0; value < LocalizationIDsCount; ++value) {
        const auto id = static_cast<LocalizationIDs>(value);
        const std::string_view key = ToKey(id);
        ASSERT_FALSE(key.empty()) << value;
        EXPECT_TRUE(names.insert(key).second) << "duplicate key " << key;
        EXPECT_EQ(EnumName(id), key);
        EXPECT_EQ(LocalizationIDFromKey(key), id) << key;
        EXPECT_EQ(EnumFromName<LocalizationIDs>(key), id) << key;
    }

    // Saved designer data holds these numbers, so they may never move.
    const struct {
        int value;
        std::string_view key;
    } pinned[] = {
        {0, "Item_Arrow_Desc"},   {83, "Item_Wood_Name"},    {84, "Receipt_Arrow_Desc"}, {105, "Thought_DontWantToSleep"},
        {177, "Discr_compass"},   {244, "FTUE_Header"},      {246, "FTUE_Accept"},       {293, "Interaction_Empty"},
        {303, "Interaction_Note"}, {327, "Interaction_MiniGame"}, {348, "Interaction_Press"}, {379, "SCENE_01_Name"},
        {437, "Credits_Developers"}, {486, "Receipt_BoiledBuckwheat_Desc"}, {493, "Tasks_ClaimX2"},
    };
    // Catches a member inserted in the middle. One added before 83 would push Item_Wood_Name to
    // 84, yet the loop above would still pass, since names and numbers shift together.
    for (const auto& p : pinned) EXPECT_EQ(ToKey(static_cast<LocalizationIDs>(p.value)), p.key) << p.value;
}

TEST(LocalizationIDsTest, UnknownNumbersAndNamesAreRefused) {
    // One below the first value, one past the last, and far outside. The text form falls back to
    // the digits, so -1 gives "-1".
    for (int value : {-1, LocalizationIDsCount, 100000}) {
        EXPECT_TRUE(ToKey(static_cast<LocalizationIDs>(value)).empty()) << value;
        EXPECT_EQ(EnumToString(static_cast<LocalizationIDs>(value)), std::to_string(value));
    }
    // Lookup is exact: a shortened key, another case or a trailing space finds nothing.
    for (std::string_view key : {"", "Item_Arrow", "item_arrow_desc", "Item_Arrow_Desc "})
        EXPECT_FALSE(LocalizationIDFromKey(key).has_value()) << key;
}

TEST(LocalizationIDsTest, LocalizeReadsTheCurrentLanguage) {
    test::TempFolder folder("fp_localization_ids_test");
    ScopedServices services(folder);
    ASSERT_TRUE(Services::Localization().LoadCsvText(
        "Key,English,French\nMenu_Yes,Yes,Oui\nMenu_No,No,\n", "inline"));

    EXPECT_EQ(Localize(LocalizationIDs::Menu_Yes), "Yes");
    ASSERT_TRUE(Services::Localization().SetLanguage("French"));
    EXPECT_EQ(Localize(LocalizationIDs::Menu_Yes), "Oui");
    EXPECT_EQ(Localize(LocalizationIDs::Menu_No), "No"); // empty cell: English
    // TextIn shows the cell as it is, without Localize's fallback to English. The table test below
    // relies on this to find missing translations.
    EXPECT_EQ(Services::Localization().TextIn("Menu_No", "French"), "");

    LogCapture capture;
    EXPECT_EQ(Localize(static_cast<LocalizationIDs>(LocalizationIDsCount)), "");
    EXPECT_TRUE(capture.Contains("names no LocalizationIDs member", LogLevel::Warning));
}

TEST(LocalizationTableTest, ShippedTableParsesCleanlyInNineLanguages) {
    const ShippedTable& shipped = Shipped();
    ASSERT_TRUE(shipped.loaded);
    for (const auto& [level, line] : shipped.loadLog) EXPECT_LT(level, LogLevel::Warning) << line;
    EXPECT_EQ(shipped.table.Languages(), kLanguages);
}

// Every member, and the keys the game builds from names rather than members: the location cards
// (scene name + "_Name"), the context button labels and the first-launch consent panel.
TEST(LocalizationTableTest, EveryKeyHasATextInEveryLanguage) {
    const ShippedTable& shipped = Shipped();
    std::vector<std::string> keys;
    for (const auto& member : LocalizationIDMembers()) keys.emplace_back(member.name);
    for (const char* scene : {"SCENE_01", "SCENE_02", "SCENE_03_1", "SCENE_04", "SCENE_05"})
        keys.push_back(std::string(scene) + "_Name");
    for (const char* type : {"Empty", "Take", "Open", "Hit", "Mine", "Build", "BonfireFuel", "Sleep", "Shop",
                             "Workbench", "Note", "MiniGame", "Press"})
        keys.push_back(std::string("Interaction_") + type);
    // FTUE_Header and FTUE_Accept are members too, so they are checked twice, which does no harm.
    for (const char* key : {"FTUE_Header", "FTUE_Description", "FTUE_Accept"}) keys.emplace_back(key);

    for (const auto& language : kLanguages) {
        int sameAsEnglish = 0;
        for (const auto& key : keys) {
            ASSERT_TRUE(shipped.table.Has(key)) << key;
            EXPECT_FALSE(shipped.table.TextIn(key, language).empty()) << language << " " << key;
            if (language != "English" && shipped.table.TextIn(key, language) == shipped.table.TextIn(key, "English"))
                ++sameAsEnglish;
        }
        // A few texts are the same everywhere (units, names); a column copied from English is not.
        EXPECT_LT(sameAsEnglish, static_cast<int>(keys.size()) / 20) << language << " looks untranslated";
    }
}

} // namespace
} // namespace fp
