// Frostpath fuzz harnesses: what every harness needs. Log lines are still formatted (that code
// runs too) but go nowhere, so a run prints only libFuzzer's own report.
#pragma once

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace fp::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

inline void Quiet() {
    Log::SetConsole(false);
    Log::SetMinLevel(LogLevel::Debug);
}

// A folder of this process's own for the whole run, removed when the run ends. Once per harness.
inline std::filesystem::path WorkFolder(std::string_view name) {
    struct Removal {
        std::filesystem::path folder;
        ~Removal() {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    };
    static const Removal removal{std::filesystem::temp_directory_path() / ("fp-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()))};
    std::filesystem::create_directories(removal.folder);
    return removal.folder;
}

} // namespace fp::fuzz
