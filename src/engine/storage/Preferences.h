// Frostpath engine: the player's settings (volume, sensitivity, language...) as a small
// key-value table in one file, preferences.json in the data folder.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace fp {

// Every change is written to disk at once, so a crash never loses a choice the player made.
// Not thread-safe: settings belong to the main thread.
class Preferences {
public:
    static constexpr std::string_view kFileName = "preferences.json";

    // Reads the file if there is one. A damaged file is kept aside as preferences.json.bad
    // with a warning and the game starts from defaults.
    explicit Preferences(const std::filesystem::path& dataFolder);

    // A key that is missing or holds another type gives the default, except that an int
    // reads as a float (a value typed by hand as 1 rather than 1.0 still counts).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    // NaN and infinity have no JSON form; they are refused with a warning.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the table again; false (with an error logged) when the disk refused. A Set that
    // could not be written stays in memory, so a later Save can still keep it.
    bool Save();

    // Key to value, for the state dump.
    const nlohmann::json& All() const { return _values; }
    const std::filesystem::path& File() const { return _file; }

private:
    void Load();
    void Put(std::string_view key, nlohmann::json value);

    std::filesystem::path _file;
    nlohmann::json _values = nlohmann::json::object();
};

} // namespace fp
