// Frostpath engine: the "Localization" table, every text the player reads, by key and language.
// Translators edit it as a spreadsheet and export CSV, so the columns (and the languages) are
// whatever the header row names.
#pragma once

#include "engine/core/Event.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

// Not thread-safe: text is looked up from the UI thread.
class Localization {
public:
    // Reads a CSV table: a header row "Key,English,French,..." and then one row per key.
    // Loading again adds to the table (a later row replaces a key's texts). A malformed file
    // logs an error naming the file and line, keeps the rows before the fault and returns false.
    bool LoadCsv(const std::filesystem::path& file);
    bool LoadCsvText(std::string_view text, std::string_view sourceName);
    void Clear();

    // Languages in header order, as the header spells them.
    std::vector<std::string> Languages() const;
    // Case-insensitive. An unknown language is refused with a warning and the current one kept.
    // A real change raises LanguageChanged before it returns.
    bool SetLanguage(std::string_view name);
    const std::string& CurrentLanguage() const { return _language; }

    // The text in the current language; an empty cell falls back to English. A missing key
    // warns once and gives the key itself, so the gap shows on screen instead of a blank.
    std::string Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    // The cell exactly as the table holds it, without the English fallback; empty when the key,
    // the language or the cell is missing. For checks of the table itself (tools, tests).
    std::string_view TextIn(std::string_view key, std::string_view language) const;
    int KeyCount() const { return static_cast<int>(_texts.size()); }

    // Changes whenever what Get returns may have changed (language, loads, clearing), and differs
    // between tables, so a text resolved from a key can tell it is stale by comparing one number.
    uint64_t Revision() const { return _revision; }
    // Views that compose a text from several keys rebuild it here; a Text set from one key
    // follows by itself (Text::SetKey).
    Event<> LanguageChanged;

private:
    int LanguageIndex(std::string_view name) const;
    void Touch();

    std::vector<std::string> _languages;
    // Per key, one text per entry of _languages (shorter when the row had fewer cells).
    std::map<std::string, std::vector<std::string>, std::less<>> _texts;
    std::string _language = "English";
    mutable std::set<std::string, std::less<>> _reportedMissing;
    uint64_t _revision = NextRevision();

    static uint64_t NextRevision();
};

// The game language for a POSIX locale value ("fr_FR.UTF-8", "de", "pt_BR", "C"); English for
// anything the game is not translated into.
std::string LanguageFromLocale(std::string_view localeValue);

// The locale the player's messages are in: LC_ALL, then LC_MESSAGES, then LANG, the first that
// is set and not empty; empty when none is.
std::string DeviceLocale();

} // namespace fp
