/*
 * Loads tables of translated text from CSV and looks texts up by key, falling back to English.
 * CsvReader splits the text into records; LoadCsvText maps the header's columns to indexes in
 * _languages and stores a row's cells in _texts in that index order. Loads add to what is already
 * there until Clear empties it. Parsing, clearing and changing the language take a new revision
 * number, which shows that texts may have changed. DeviceLocale and LanguageFromLocale turn the
 * environment's locale into a language name of the kind SetLanguage takes.
 */
#include "engine/localization/Localization.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

namespace fp {
namespace {

constexpr std::string_view kEnglish = "English";
constexpr std::string_view kKeyColumn = "Key";

// The size test comes first because std::equal reads as many characters from b as a has. The casts
// matter too: tolower is undefined for negative char values, which UTF-8 bytes can be.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// RFC 4180 records, one at a time. Line numbers are physical lines, so an error points at the
// spot a translator's editor shows, even after quoted cells that span several lines.
class CsvReader {
public:
    struct Record {
        std::vector<std::string> fields;
        int line = 0;
    };

    explicit CsvReader(std::string_view text) : _text(text) {
        // Drops a UTF-8 byte order mark, which would otherwise become part of the first header
        // name and keep it from matching the key column.
        if (_text.starts_with("\xEF\xBB\xBF")) _text.remove_prefix(3);
    }

    bool AtEnd() const { return _pos >= _text.size(); }
    const std::string& Error() const { return _error; }
    int ErrorLine() const { return _errorLine; }

    // False at the end of the text or on a malformed record (then Error() is set).
    bool Next(Record& record) {
        if (AtEnd()) return false;
        record.fields.clear();
        // Taken before any field is read, since a quoted cell can move _line on.
        record.line = _line;
        for (;;) {
            std::string field;
            if (!ReadField(field)) return false;
            record.fields.push_back(std::move(field));
            // Checked after a field is stored, so a comma that ends the text still yields a last
            // empty cell: "a," gives "a" and "".
            if (AtEnd()) return true;
            if (_text[_pos] == ',') {
                ++_pos;
                continue;
            }
            SkipLineEnd();
            return true;
        }
    }

private:
    bool AtLineEnd() const {
        // A carriage return counts only when a newline follows; alone it is ordinary text. The
        // caller must make sure the position is not past the end.
        return _text[_pos] == '\n' || (_text[_pos] == '\r' && _pos + 1 < _text.size() && _text[_pos + 1] == '\n');
    }

    void SkipLineEnd() {
        // Must be called at a line end: a carriage return there is known to have its newline
        // behind it, so two characters are skipped.
        _pos += _text[_pos] == '\r' ? 2 : 1;
        ++_line;
    }

    bool ReadField(std::string& field) {
        if (AtEnd() || _text[_pos] != '"') {
            // Unquoted: up to the next comma or line end. A stray quote inside is kept as text,
            // as spreadsheets read it.
            while (!AtEnd() && _text[_pos] != ',' && !AtLineEnd()) field += _text[_pos++];
            return true;
        }
        const int openedOn = _line;
        ++_pos;
        for (;;) {
            if (AtEnd()) return Fail(openedOn, "a quoted cell is never closed");
            const char c = _text[_pos];
            if (c == '"') {
                // A doubled quote stands for one quote character; a single one closes the cell.
                if (_pos + 1 < _text.size() && _text[_pos + 1] == '"') {
                    field += '"';
                    _pos += 2;
                    continue;
                }
                ++_pos;
                break;
            }
            if (AtLineEnd()) {
                // Game text uses \n alone, whichever line ends the exporting tool wrote.
                field += '\n';
                SkipLineEnd();
                continue;
            }
            field += c;
            ++_pos;
        }
        // After the closing quote only a comma, a line end or the end of the text may follow, so
        // "a"b is a malformed record.
        if (!AtEnd() && _text[_pos] != ',' && !AtLineEnd()) return Fail(_line, "text follows a closing quote");
        return true;
    }

    bool Fail(int line, std::string message) {
        _error = std::move(message);
        _errorLine = line;
        // Moving to the end makes later calls to Next return false, so a reader does not resume in
        // the middle of a broken record.
        _pos = _text.size();
        return false;
    }

    std::string_view _text;
    std::size_t _pos = 0;
    int _line = 1;
    std::string _error;
    int _errorLine = 0;
};

} // namespace

bool Localization::LoadCsv(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::Error("Localization file {} not found", file.string());
        return false;
    }
    const auto text = ReadFile(file);
    if (!text) {
        Log::Error("Localization file {} could not be read", file.string());
        return false;
    }
    return LoadCsvText(*text, file.string());
}

uint64_t Localization::NextRevision() {
    // One counter serves the whole process, so two tables are not handed the same number. The
    // first is 1.
    static uint64_t revisions = 0;
    return ++revisions;
}

void Localization::Touch() { _revision = NextRevision(); }

bool Localization::LoadCsvText(std::string_view text, std::string_view sourceName) {
    // Even a failed load may have added the rows before its fault.
    Touch();
    CsvReader reader(text);
    CsvReader::Record record;
    if (!reader.Next(record)) {
        // Next returns false both for a fault and for the end of the text; the error string tells
        // them apart.
        if (!reader.Error().empty())
            Log::Error("Localization file {} line {}: {}", sourceName, reader.ErrorLine(), reader.Error());
        else Log::Error("Localization file {} is empty", sourceName);
        return false;
    }

    // Header: one key column, every other named column a language.
    int keyColumn = -1;
    // Maps a column to its index in _languages, with -1 for a column that holds no usable
    // language. On an empty table the header "Key,English,French" gives -1, 0, 1.
    std::vector<int> languageOfColumn(record.fields.size(), -1);
    for (std::size_t column = 0; column < record.fields.size(); ++column) {
        const std::string_view name = Trim(record.fields[column]);
        if (EqualsNoCase(name, kKeyColumn) && keyColumn < 0) {
            keyColumn = static_cast<int>(column);
            continue;
        }
        if (name.empty()) {
            Log::Warning("Localization file {} line {}: column {} has no language name and is ignored", sourceName,
                         record.line, column + 1);
            continue;
        }
        int index = LanguageIndex(name);
        // A known language is not yet a duplicate, as an earlier file may have added it. It is one
        // only if this header has already claimed its index.
        if (index >= 0 && std::find(languageOfColumn.begin(), languageOfColumn.end(), index) != languageOfColumn.end()) {
            Log::Warning("Localization file {} line {}: language {} appears twice; the first column is used", sourceName,
                         record.line, name);
            continue;
        }
        if (index < 0) {
            // New languages go at the end, so the indexes used by rows already stored stay valid.
            _languages.emplace_back(name);
            index = static_cast<int>(_languages.size()) - 1;
        }
        languageOfColumn[column] = index;
    }
    if (keyColumn < 0) {
        Log::Error("Localization file {} line {}: the header has no {} column", sourceName, record.line, kKeyColumn);
        return false;
    }

    // Covers this load alone, so a key that replaces one from an earlier load gives no warning.
    std::set<std::string, std::less<>> keysInFile;
    while (reader.Next(record)) {
        // An empty line arrives as one empty field and is skipped silently, as is a row of bare
        // commas.
        const bool blank = std::all_of(record.fields.begin(), record.fields.end(), [](const std::string& f) { return f.empty(); });
        if (blank) continue;
        if (record.fields.size() > languageOfColumn.size())
            Log::Warning("Localization file {} line {}: {} cells where the header has {}; the extra ones are ignored",
                         sourceName, record.line, record.fields.size(), languageOfColumn.size());
        // A short row may end before the key column, which then counts as an empty key. The key is
        // copied, so it does not depend on the record's fields, which are moved from below.
        const std::string key(
            static_cast<std::size_t>(keyColumn) < record.fields.size() ? Trim(record.fields[keyColumn]) : std::string_view());
        if (key.empty()) {
            Log::Warning("Localization file {} line {}: a row without a key is ignored", sourceName, record.line);
            continue;
        }
        // Sized for the languages known now, including those this file lacks. Their cells stay
        // empty, and so do the cells a short row leaves out.
        std::vector<std::string> texts(_languages.size());
        const std::size_t cells = std::min(record.fields.size(), languageOfColumn.size());
        for (std::size_t column = 0; column < cells; ++column)
            if (languageOfColumn[column] >= 0) texts[languageOfColumn[column]] = std::move(record.fields[column]);
        if (!keysInFile.insert(key).second)
            Log::Warning("Localization file {} line {}: key '{}' appears again; this row replaces the earlier one",
                         sourceName, record.line, key);
        // The whole row is replaced, not merged: a language missing from this file loses the text
        // an earlier load gave this key.
        _texts.insert_or_assign(key, std::move(texts));
    }
    if (!reader.Error().empty()) {
        Log::Error("Localization file {} line {}: {}; the rows before it are kept", sourceName, reader.ErrorLine(),
                   reader.Error());
        return false;
    }
    return true;
}

void Localization::Clear() {
    _languages.clear();
    _texts.clear();
    // After a clear, a key that is still missing is reported once more.
    _reportedMissing.clear();
    Touch();
}

std::vector<std::string> Localization::Languages() const { return _languages; }

bool Localization::SetLanguage(std::string_view name) {
    const int index = LanguageIndex(name);
    if (index < 0) {
        Log::Warning("Unknown language '{}'; staying with {}", name, _language);
        return false;
    }
    if (_languages[index] == _language) return true;
    // Takes the spelling of the table's header, not the caller's.
    _language = _languages[index];
    // The revision changes before the event is raised, so a listener that compares it already sees
    // the new one.
    Touch();
    LanguageChanged.Raise();
    return true;
}

std::string Localization::Get(std::string_view key) const {
    const auto it = _texts.find(key);
    if (it == _texts.end()) {
        // The set keeps a key that is asked for repeatedly from filling the log; emplace succeeds
        // only the first time.
        if (_reportedMissing.emplace(key).second) Log::Warning("No localized text for key '{}'", key);
        return std::string(key);
    }
    const std::vector<std::string>& texts = it->second;
    const auto cell = [&](int index) -> const std::string* {
        // A row can be shorter than _languages when a later load added languages, so the index is
        // checked against the row itself.
        return index >= 0 && static_cast<std::size_t>(index) < texts.size() ? &texts[index] : nullptr;
    };
    // An empty cell counts as untranslated and falls through to English. If the English cell is
    // empty or absent too, the result is an empty string, not the key.
    if (const std::string* text = cell(LanguageIndex(_language)); text && !text->empty()) return *text;
    if (const std::string* english = cell(LanguageIndex(kEnglish))) return *english;
    return {};
}

bool Localization::Has(std::string_view key) const { return _texts.find(key) != _texts.end(); }

// Looks in one language without fallback or warning, so an unknown key, an unknown language and an
// empty cell all give an empty view. The view points into the stored row and must not be kept
// after that row is replaced or cleared.
std::string_view Localization::TextIn(std::string_view key, std::string_view language) const {
    const auto it = _texts.find(key);
    const int index = LanguageIndex(language);
    if (it == _texts.end() || index < 0 || static_cast<std::size_t>(index) >= it->second.size()) return {};
    return it->second[static_cast<std::size_t>(index)];
}

int Localization::LanguageIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _languages.size(); ++i)
        if (EqualsNoCase(_languages[i], name)) return static_cast<int>(i);
    return -1;
}

std::string LanguageFromLocale(std::string_view localeValue) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kLanguages = {{
        {"fr", "French"}, {"de", "German"}, {"ja", "Japanese"}, {"pt", "Portuguese"},
        {"ru", "Russian"}, {"es", "Spanish"}, {"th", "Thai"}, {"tr", "Turkish"},
    }};
    // "ll_CC.codeset@modifier"; the hyphen form (pt-BR) comes from some launchers.
    const std::string_view code = localeValue.substr(0, localeValue.find_first_of("_-.@"));
    for (const auto& [prefix, language] : kLanguages)
        if (EqualsNoCase(code, prefix)) return std::string(language);
    return std::string(kEnglish);
}

std::string DeviceLocale() {
    // The order is the POSIX precedence, where LC_ALL overrides the others. A variable set to an
    // empty string counts as unset, so the next one is tried.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
    return {};
}

} // namespace fp
