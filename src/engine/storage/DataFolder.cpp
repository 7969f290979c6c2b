/*
 * Picks the folders for saves and logs and, as a separate step, creates one. Both public resolvers
 * feed the same helper, differing only in the XDG variable and the path under home; it tries the
 * caller's override first, then the variable, then the home folder. The path returned may name a
 * folder that does not exist yet.
 */
#include "engine/storage/DataFolder.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fp {
namespace {

constexpr const char* kGameFolder = "frostpath";

// Only an absolute value counts: XDG says relative paths are invalid and must be ignored.
std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::filesystem::path HomeFolder() {
    if (auto home = AbsoluteFromEnv("HOME")) return *home;
    // A service or a stripped environment may have no HOME; the password database still knows.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    Log::Warning("No home folder found; keeping game data under the working folder {}", cwd.string());
    return cwd;
}

// An override is returned as given, without the game's own subfolder, and an empty one counts as
// none. With XDG_DATA_HOME=/data the result is /data/frostpath; with it unset and HOME=/home/p it
// is /home/p/.local/share/frostpath.
std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overrideDir, const char* xdgVariable,
                              const std::filesystem::path& homeRelative) {
    if (overrideDir && !overrideDir->empty()) return *overrideDir;
    if (auto base = AbsoluteFromEnv(xdgVariable)) return *base / kGameFolder;
    return HomeFolder() / homeRelative / kGameFolder;
}

} // namespace

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& overrideDir) {
    return Resolve(overrideDir, "XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

std::filesystem::path ResolveLogFolder(const std::optional<std::filesystem::path>& overrideDir) {
    return Resolve(overrideDir, "XDG_STATE_HOME", std::filesystem::path(".local") / "state");
}

bool EnsureFolder(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Judged by whether a folder is there now, so one that already existed counts as success.
    if (std::filesystem::is_directory(path)) return true;
    Log::Error("Could not create folder {}: {}", path.string(), ec ? ec.message() : std::string("a file is in the way"));
    return false;
}

} // namespace fp
