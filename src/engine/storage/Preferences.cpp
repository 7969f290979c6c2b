/*
 * Holds the settings as one JSON object in memory and mirrors it to a file. The constructor loads
 * that file once; from then on the getters answer from memory alone. The setters go through Put,
 * which skips a value already held and otherwise has Save rewrite the whole file, while the
 * deletions call Save themselves. The table must stay a JSON object for erasing and storing by key
 * to work, so Load accepts nothing else and DeleteAll puts in an empty object rather than null.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace fp {
namespace {

// The shortest text that reads back as the same float: 0.1f is kept as 0.1 rather than
// 0.10000000149011612, which keeps the file and the state dump readable.
double ShortestDouble(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // Starts from the plain widened value, so a failed conversion would cost only readability.
    double result = value;
    if (written.ec == std::errc()) std::from_chars(text, written.ptr, result);
    return result;
}

} // namespace

Preferences::Preferences(const std::filesystem::path& dataFolder) : _file(dataFolder / kFileName) { Load(); }

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // A decimal such as 2.0 is not an integer here and gives the default silently; a whole number
    // too big for an int, such as 3000000000, is also logged.
    if (!it->is_number_integer()) return defaultValue;
    if (const auto value = JsonInteger<int>(*it)) return *value;
    Log::Warning("Preference '{}' holds {}, beyond a whole number's range; {} is used", key, it->dump(), defaultValue);
    return defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end() || !it->is_number()) return defaultValue;
    if (const auto value = JsonFloat(*it)) return *value;
    Log::Warning("Preference '{}' holds {}, beyond a decimal number's range; {} is used", key, it->dump(), defaultValue);
    return defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

void Preferences::SetInt(std::string_view key, int value) { Put(key, value); }

void Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Preference '{}' not changed: {} cannot be stored", key, value);
        return;
    }
    Put(key, ShortestDouble(value));
}

void Preferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool Preferences::HasKey(std::string_view key) const { return _values.contains(key); }

void Preferences::DeleteKey(std::string_view key) {
    // Erasing a key that is not there removes nothing and costs no disk write.
    if (_values.erase(std::string(key)) > 0) Save();
}

void Preferences::DeleteAll() {
    _values = nlohmann::json::object();
    Save();
}

bool Preferences::Save() {
    std::string text;
    try {
        text = _values.dump(2);
    } catch (const nlohmann::json::type_error&) {
        Log::Warning("A preference holds text that is not valid UTF-8; the bad bytes are saved as U+FFFD");
        // The same two-space layout, but with bad bytes replaced instead of throwing, so one bad
        // string does not keep the other settings from being saved. The table in memory is not
        // altered.
        text = _values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    text += '\n';
    return WriteFileAtomic(_file, text);
}

void Preferences::Load() {
    std::error_code ec;
    // The link itself is checked, not what it points to, so a dangling link still counts as
    // present. A missing file, as on a first run, is no problem and gives no warning.
    if (!std::filesystem::exists(std::filesystem::symlink_status(_file, ec))) return;

    const auto bytes = ReadFile(_file);
    // Stays empty only when a JSON object was parsed, which is what makes the move out of parsed
    // below valid.
    std::string problem;
    std::optional<nlohmann::json> parsed;
    if (!bytes) {
        problem = "could not be read";
    } else {
        JsonTextError error;
        parsed = ParseJsonText(*bytes, error);
        if (!parsed) problem = "is not valid JSON at " + error.Place();
        else if (!parsed->is_object()) problem = "does not hold a table of settings";
    }
    if (problem.empty()) {
        _values = std::move(*parsed);
        return;
    }

    // Kept aside rather than overwritten by the next Set: the player's settings may be recoverable.
    std::filesystem::path aside = _file;
    aside += ".bad";
    std::filesystem::rename(_file, aside, ec);
    if (ec) Log::Warning("Preferences file {} {}; starting with defaults (could not keep it aside: {})", _file.string(), problem, ec.message());
    else Log::Warning("Preferences file {} {}; kept aside as {}, starting with defaults", _file.string(), problem, aside.string());
}

void Preferences::Put(std::string_view key, nlohmann::json value) {
    const auto it = _values.find(key);
    // Sliders set the same value every frame; only a change is worth a disk write.
    if (it != _values.end() && *it == value && it->type() == value.type()) return;
    _values[std::string(key)] = std::move(value);
    Save();
}

} // namespace fp
