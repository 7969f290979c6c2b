#include "engine/storage/AtomicFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fp {
namespace {

// Leaves room for the unique tail within the usual 255-byte name limit.
constexpr std::size_t kMaxTempStem = 128;

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    std::filesystem::path parent = target.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

bool EnsureParentFolder(const std::filesystem::path& target) {
    const std::filesystem::path folder = FolderOf(target);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (std::filesystem::is_directory(folder)) return true;
    Log::Error("Could not write {}: cannot create its folder ({})", target.string(),
               ec ? ec.message() : std::string("a file is in the way"));
    return false;
}

bool WriteAll(int fd, std::string_view bytes, int& err) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Unique per process and call; O_EXCL below catches a clash with anyone else. The ".tmp" end is
// what lets folder listings (the record store's keys) skip a temporary left by a crash.
std::filesystem::path TempPathFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::string stem = target.filename().string();
    if (stem.size() > kMaxTempStem) stem.resize(kMaxTempStem);
    const unsigned serial = counter.fetch_add(1, std::memory_order_relaxed);
    return FolderOf(target) / (stem + "." + std::to_string(::getpid()) + "-" + std::to_string(serial) + ".tmp");
}

// Creates the temporary, writes and flushes it. Returns its path, or nothing with the error logged.
std::optional<std::filesystem::path> WriteTemp(const std::filesystem::path& target, std::string_view bytes) {
    std::filesystem::path temp;
    int fd = -1;
    // O_EXCL makes a name clash (another writer, a stale file) a retry rather than a shared file.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = TempPathFor(target);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Log::Error("Could not write {}: cannot create a temporary file ({})", target.string(), ErrnoText(errno));
        return std::nullopt;
    }

    int err = 0;
    const char* step = nullptr;
    if (!WriteAll(fd, bytes, err)) {
        step = "write";
    } else {
        int rc;
        do rc = ::fdatasync(fd);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            err = errno;
            step = "flush";
        }
    }
    // close() may report a delayed write error (NFS); it is not retried on EINTR, which on Linux
    // would close a descriptor another thread may already have reused.
    if (::close(fd) != 0 && step == nullptr) {
        err = errno;
        step = "close";
    }
    if (step != nullptr) {
        ::unlink(temp.c_str());
        Log::Error("Could not write {}: {} failed ({})", target.string(), step, ErrnoText(err));
        return std::nullopt;
    }
    return temp;
}

bool RenameIntoPlace(const std::filesystem::path& temp, const std::filesystem::path& target) {
    if (::rename(temp.c_str(), target.c_str()) == 0) return true;
    const int err = errno;
    ::unlink(temp.c_str());
    Log::Error("Could not write {}: rename failed ({})", target.string(), ErrnoText(err));
    return false;
}

} // namespace

bool SyncFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return SyncFolder(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Log::Error("Could not flush folder {}: {}", folder.string(), ErrnoText(errno));
        return false;
    }
    int rc;
    do rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    const int err = errno;
    ::close(fd);
    // Some filesystems cannot flush a folder at all; there is nothing better to do there.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) {
        Log::Error("Could not flush folder {}: {}", folder.string(), ErrnoText(err));
        return false;
    }
    return true;
}

bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes) {
    if (!EnsureParentFolder(target)) return false;
    const auto temp = WriteTemp(target, bytes);
    if (!temp) return false;
    if (!RenameIntoPlace(*temp, target)) return false;
    return SyncFolder(FolderOf(target));
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) Log::Error("Could not read {}: {}", path.string(), ErrnoText(errno));
        return std::nullopt;
    }
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            Log::Error("Could not read {}: {}", path.string(), ErrnoText(err));
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

AtomicBatch::~AtomicBatch() { Discard(); }

AtomicBatch::AtomicBatch(AtomicBatch&& other) noexcept : _staged(std::move(other._staged)), _failed(other._failed) {
    other._staged.clear();
    other._failed = false;
}

AtomicBatch& AtomicBatch::operator=(AtomicBatch&& other) noexcept {
    if (this != &other) {
        Discard();
        _staged = std::move(other._staged);
        _failed = other._failed;
        other._staged.clear();
        other._failed = false;
    }
    return *this;
}

bool AtomicBatch::Stage(const std::filesystem::path& target, std::string_view bytes) {
    if (_failed) return false;
    std::optional<std::filesystem::path> temp;
    if (EnsureParentFolder(target)) temp = WriteTemp(target, bytes);
    if (!temp) {
        _failed = true;
        return false;
    }
    const auto same = std::find_if(_staged.begin(), _staged.end(), [&](const Staged& s) {
        return s.target.lexically_normal() == target.lexically_normal();
    });
    if (same != _staged.end()) {
        ::unlink(same->temp.c_str());
        same->temp = *temp;
    } else {
        _staged.push_back({target, *temp});
    }
    return true;
}

bool AtomicBatch::Commit() {
    if (_failed) {
        Log::Error("A batch of {} files was not saved because one of its files could not be written", _staged.size());
        Discard();
        return false;
    }
    bool ok = true;
    std::size_t renamed = 0;
    std::vector<std::filesystem::path> folders;
    for (const Staged& s : _staged) {
        if (!ok) {
            ::unlink(s.temp.c_str());
            continue;
        }
        if (!RenameIntoPlace(s.temp, s.target)) {
            ok = false;
            Log::Error("A batch save stopped after {} of {} files", renamed, _staged.size());
            continue;
        }
        ++renamed;
        std::filesystem::path folder = FolderOf(s.target);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    }
    for (const auto& folder : folders) ok = SyncFolder(folder) && ok;
    _staged.clear();
    return ok;
}

void AtomicBatch::Discard() {
    for (const Staged& s : _staged) ::unlink(s.temp.c_str());
    _staged.clear();
    _failed = false;
}

} // namespace fp
