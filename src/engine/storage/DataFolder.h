// Frostpath engine: where the game keeps its saves, preferences and logs on this machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace fp {

// Saves and preferences. The override (a command-line folder, a test's temp folder) wins;
// otherwise $XDG_DATA_HOME/frostpath, or ~/.local/share/frostpath when that is unset,
// empty or relative (a relative XDG path would move with the working directory).
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& overrideDir = std::nullopt);

// The game's log file in the log folder (with --data-dir, beside the saves).
inline constexpr std::string_view kLogFileName = "frostpath.log";

// Log files. The override is the log folder itself; otherwise $XDG_STATE_HOME/frostpath
// under the same rules, else ~/.local/state/frostpath.
std::filesystem::path ResolveLogFolder(const std::optional<std::filesystem::path>& overrideDir = std::nullopt);

// Resolving never touches the disk, so a dry run or a read-only tool leaves no folders behind;
// the game calls this once it really means to write. Logs an error and returns false on failure.
bool EnsureFolder(const std::filesystem::path& path);

} // namespace fp
