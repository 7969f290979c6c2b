/*
 * Replaces files so that a reader finds either the old content or the new. The bytes go to a
 * temporary in the target's folder, are flushed, and are renamed over the target; then the folder
 * is flushed. AtomicBatch collects several such temporaries and renames them together. Given a
 * marker, it first writes down the planned renames, so that RecoverBatch can finish or undo them
 * after a crash through the same FinishBatch. Run RecoverBatch before RemoveStaleTemporaries: the
 * files a marker names end in ".tmp", and the cleanup would delete them once their process is
 * gone.
 */
#include "engine/storage/AtomicFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fp {
namespace {

// Leaves room for the unique tail within the usual 255-byte name limit.
constexpr std::size_t kMaxTempStem = 128;

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// A bare name such as "Player" has an empty parent path, which cannot be opened or flushed, so it
// becomes ".".
std::filesystem::path FolderOf(const std::filesystem::path& target) {
    std::filesystem::path parent = target.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

bool EnsureParentFolder(const std::filesystem::path& target) {
    const std::filesystem::path folder = FolderOf(target);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The folder's presence decides, not ec, so a folder that was already there counts as success.
    if (std::filesystem::is_directory(folder)) return true;
    Log::Error("Could not write {}: cannot create its folder ({})", target.string(),
               ec ? ec.message() : std::string("a file is in the way"));
    return false;
}

// write may take fewer bytes than asked: if it takes 4 of 10, the loop goes on with the remaining
// 6. An interrupted call is repeated, and err is set only when false is returned.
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
    // The temporary sits beside its target because rename cannot cross filesystems. Target
    // "Player" in process 4242 with serial 7 gives "Player.4242-7.tmp", the form TempOwner parses.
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
        // Each attempt draws a new serial, which helps only against a taken name; any other error
        // would come back, so the loop ends with errno intact for the message.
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
        // The data must be on disk before the caller renames the file. Otherwise a power cut could
        // keep the rename but lose the bytes, leaving an empty or partial file under the real
        // name.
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
    // step names the first failure, and a failing close does not replace an earlier error. The
    // partial temporary is removed here, so callers have nothing to clean up after an empty
    // result.
    if (step != nullptr) {
        ::unlink(temp.c_str());
        Log::Error("Could not write {}: {} failed ({})", target.string(), step, ErrnoText(err));
        return std::nullopt;
    }
    return temp;
}

// Stable across builds and runs (unlike std::hash): a marker written by one version is checked by the next.
std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    // The bytes are read as unsigned char because plain char is signed on some platforms, where
    // values above 127 would give another hash.
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The pid in a temporary's name ("Player.4242-7.tmp"), or 0 when the name is not one of ours.
pid_t TempOwner(const std::string& name) {
    if (!name.ends_with(".tmp")) return 0;
    const std::string body = name.substr(0, name.size() - 4);
    const std::size_t dot = body.rfind('.');
    const std::size_t dash = body.rfind('-');
    // For "Player.4242-7" the dot is at 6 and the dash at 11, giving pid "4242" and serial "7".
    // The dash must be at least two places after the dot and have something behind it, so neither
    // number can be empty.
    if (dot == std::string::npos || dash == std::string::npos || dash < dot + 2 || dash + 1 >= body.size()) return 0;
    const std::string pid = body.substr(dot + 1, dash - dot - 1), serial = body.substr(dash + 1);
    const auto digits = [](const std::string& s) { return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    // Nine digits at most, 999999999, fit a 32-bit pid_t, so the conversion cannot overflow.
    if (!digits(pid) || !digits(serial) || pid.size() > 9) return 0;
    return static_cast<pid_t>(std::atol(pid.c_str()));
}

bool RenameIntoPlace(const std::filesystem::path& temp, const std::filesystem::path& target) {
    if (::rename(temp.c_str(), target.c_str()) == 0) return true;
    // Saved at once, because the unlink that follows may overwrite errno.
    const int err = errno;
    ::unlink(temp.c_str());
    Log::Error("Could not write {}: rename failed ({})", target.string(), ErrnoText(err));
    return false;
}

} // namespace

// A rename changes the folder, not the file, so it may be lost in a power cut until the folder
// itself is flushed.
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
    // Kept before close, which may change errno.
    const int err = errno;
    ::close(fd);
    // Some filesystems cannot flush a folder at all; there is nothing better to do there.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) {
        Log::Error("Could not flush folder {}: {}", folder.string(), ErrnoText(err));
        return false;
    }
    return true;
}

// False does not prove that the old file is still there: the rename may have succeeded and only
// the folder flush failed.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes) {
    return WriteFileAtomicUnsynced(target, bytes) && SyncFolder(FolderOf(target));
}

// The content is flushed but the rename is not. A caller writing many files to one folder can call
// SyncFolder once at the end instead of paying for a flush per file.
bool WriteFileAtomicUnsynced(const std::filesystem::path& target, std::string_view bytes) {
    if (!EnsureParentFolder(target)) return false;
    const auto temp = WriteTemp(target, bytes);
    return temp && RenameIntoPlace(*temp, target);
}

std::uint64_t ContentHash(std::string_view bytes) { return Fnv1a(bytes); }

// A missing file gives nothing without a log line, while an empty file gives an empty string, so
// callers can tell them apart.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) Log::Error("Could not read {}: {}", path.string(), ErrnoText(errno));
        return std::nullopt;
    }
    std::string bytes;
    struct stat info {};
    // The size only spares reallocations. The loop reads to the end of the file, so a wrong or
    // zero size does no harm.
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

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    // A folder that cannot be opened sets ec and ends the loop at once, giving 0.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = TempOwner(it->path().filename().string());
        // This process's own temporaries may still be staged in a batch, so they stay. Zero must
        // not reach kill, where it means the whole process group.
        if (owner <= 0 || owner == ::getpid()) continue;
        // EPERM means alive under another user: only a process that is gone gives ESRCH.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0) Log::Info("Removed {} temporary files left in {} by an interrupted save", removed, folder.string());
    return removed;
}

namespace {

constexpr std::string_view kMarkerHeader = "frostpath batch 1";

// One planned rename. The size and hash describe the new content, so it can be recognised under
// either the temporary's name or the target's.
struct MarkerEntry {
    std::string temp, target, old; // names within the marker's folder; old is empty when there was no file
    std::size_t size = 0;
    std::uint64_t hash = 0;
};

bool HoldsStaged(const std::filesystem::path& file, const MarkerEntry& e) {
    std::error_code ec;
    // Comparing sizes first avoids reading and hashing a file that cannot match; a missing file
    // sets ec and fails here too.
    if (std::filesystem::file_size(file, ec) != e.size || ec) return false;
    const auto bytes = ReadFile(file);
    return bytes && Fnv1a(*bytes) == e.hash;
}

// The listed renames, all made or all undone, then the marker removed.
bool FinishBatch(const std::filesystem::path& marker, const std::vector<MarkerEntry>& entries, bool& completed) {
    const std::filesystem::path folder = FolderOf(marker);
    std::vector<bool> inPlace(entries.size(), false), staged(entries.size(), false);
    bool whole = true;
    // Finds out how far an earlier run got. A kill after two of three renames leaves two entries
    // in place and one staged, so only the third is still to do. An entry whose new content is
    // under neither name makes the batch impossible to complete.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        staged[i] = HoldsStaged(folder / entries[i].temp, entries[i]);
        inPlace[i] = !staged[i] && HoldsStaged(folder / entries[i].target, entries[i]);
        whole = whole && (staged[i] || inPlace[i]);
    }
    // Starts only when every entry is accounted for. The flags are updated after each rename, so
    // the undo below also covers renames made in this run.
    for (std::size_t i = 0; whole && i < entries.size(); ++i) {
        if (!staged[i]) continue;
        if (::rename((folder / entries[i].temp).c_str(), (folder / entries[i].target).c_str()) != 0) {
            Log::Error("Could not write {}: rename failed ({})", (folder / entries[i].target).string(), ErrnoText(errno));
            whole = false;
            break;
        }
        staged[i] = false;
        inPlace[i] = true;
    }
    if (!whole) {
        // Undo: every file already replaced gets its old content back, or goes if it had none.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!inPlace[i]) continue;
            const std::filesystem::path target = folder / entries[i].target;
            if (!entries[i].old.empty()) {
                if (::rename((folder / entries[i].old).c_str(), target.c_str()) != 0)
                    Log::Error("Could not restore {} after an unfinished save: {}", target.string(), ErrnoText(errno));
            } else {
                ::unlink(target.c_str());
            }
        }
    }
    // The renames must be on disk before the marker disappears, or a power cut could lose some of
    // them with nothing left to redo them from.
    SyncFolder(folder);
    // The marker goes only once the folder agrees with it; the copies kept for undoing go last.
    ::unlink(marker.c_str());
    // Makes the marker's removal lasting before the files it names are deleted, so it cannot
    // reappear pointing at missing copies.
    SyncFolder(folder);
    for (const MarkerEntry& e : entries) {
        ::unlink((folder / e.temp).c_str());
        if (!e.old.empty()) ::unlink((folder / e.old).c_str());
    }
    completed = whole;
    return whole;
}

} // namespace

// True means that a marker was found and acted on, whether the batch was completed or undone;
// false means there was none or it was damaged. Call it before reading the records, which may be a
// mix of old and new until then.
bool RecoverBatch(const std::filesystem::path& marker) {
    const auto text = ReadFile(marker);
    if (!text) return false;
    std::istringstream in(*text);
    std::string line;
    std::vector<MarkerEntry> entries;
    bool readable = std::getline(in, line) && line == kMarkerHeader;
    while (readable && std::getline(in, line)) {
        std::istringstream fields(line);
        MarkerEntry e;
        std::string size, hash;
        readable = std::getline(fields, size, '\t') && std::getline(fields, hash, '\t') && std::getline(fields, e.temp, '\t') &&
                   std::getline(fields, e.target, '\t');
        // Not part of the readable test: when no old copy was listed the line ends in a tab, this
        // read fails, and e.old stays empty.
        std::getline(fields, e.old, '\t');
        if (!readable) break;
        e.size = static_cast<std::size_t>(std::strtoull(size.c_str(), nullptr, 10));
        e.hash = std::strtoull(hash.c_str(), nullptr, 16);
        // Keeps each rename and unlink inside the marker's folder. An empty name passes this check
        // because old may be empty, so temp and target are tested for that separately.
        const auto plain = [](const std::string& n) { return n.find('/') == std::string::npos && n != "." && n != ".."; };
        readable = plain(e.temp) && plain(e.target) && plain(e.old) && !e.temp.empty() && !e.target.empty();
        entries.push_back(std::move(e));
    }
    // One bad line rejects the whole marker before anything is renamed. The temporaries it named
    // are left for RemoveStaleTemporaries.
    if (!readable) {
        // The marker is written whole or not at all, so this is outside damage: nothing in it is trusted.
        Log::Warning("The save marker {} is damaged; it is removed and the records are left as they are", marker.string());
        ::unlink(marker.c_str());
        return false;
    }
    bool completed = false;
    FinishBatch(marker, entries, completed);
    if (completed) Log::Warning("A save interrupted while being written was completed ({} records)", entries.size());
    else Log::Warning("A save interrupted while being written was undone; the previous save is kept");
    return true;
}

// A batch dropped without a commit leaves its targets untouched and removes its temporaries.
AtomicBatch::~AtomicBatch() { Discard(); }

AtomicBatch::AtomicBatch(AtomicBatch&& other) noexcept : _staged(std::move(other._staged)), _failed(other._failed) {
    // The temporaries now belong to this batch; left listed in other, they would be deleted by its
    // destructor.
    other._staged.clear();
    other._failed = false;
}

AtomicBatch& AtomicBatch::operator=(AtomicBatch&& other) noexcept {
    if (this != &other) {
        // The files staged here would have no owner after the assignment, so they are deleted
        // first. The self-assignment check keeps that from destroying the batch being moved.
        Discard();
        _staged = std::move(other._staged);
        _failed = other._failed;
        other._staged.clear();
        other._failed = false;
    }
    return *this;
}

// Nothing reaches the target before Commit. One failure marks the whole batch, so later calls are
// refused and Commit saves none of it.
bool AtomicBatch::Stage(const std::filesystem::path& target, std::string_view bytes) {
    if (_failed) return false;
    const std::optional<std::filesystem::path> temp = WriteAside(target, bytes);
    if (!temp) {
        _failed = true;
        return false;
    }
    Adopt(target, *temp, bytes);
    return true;
}

// Touches no batch state: a failure here does not mark the batch, and the caller owns the
// temporary until it is passed to Adopt.
std::optional<std::filesystem::path> AtomicBatch::WriteAside(const std::filesystem::path& target, std::string_view bytes) {
    if (!EnsureParentFolder(target)) return std::nullopt;
    return WriteTemp(target, bytes);
}

// Takes over a temporary that must hold exactly these bytes, since the marker commit checks the
// file against the size and hash taken here. Staging a target twice keeps the later content and
// deletes the earlier temporary.
void AtomicBatch::Adopt(const std::filesystem::path& target, const std::filesystem::path& temp, std::string_view bytes) {
    const auto same = std::find_if(_staged.begin(), _staged.end(), [&](const Staged& s) {
        // Compared as normalised text, so "saves/./Player" and "saves/Player" are one target;
        // links on disk are not resolved.
        return s.target.lexically_normal() == target.lexically_normal();
    });
    if (same != _staged.end()) {
        ::unlink(same->temp.c_str());
        same->temp = temp;
        same->size = bytes.size();
        same->hash = Fnv1a(bytes);
    } else {
        _staged.push_back({target, temp, bytes.size(), Fnv1a(bytes)});
    }
}

// Each file is replaced atomically, but the set is not: if the second of three renames fails, the
// first file stays new and the other two keep their old content. An empty batch succeeds.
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
    // SyncFolder stands first so that each folder is flushed even after an earlier failure.
    for (const auto& folder : folders) ok = SyncFolder(folder) && ok;
    _staged.clear();
    return ok;
}

// The all-or-nothing commit. The targets are untouched until the marker is written; from then on a
// kill leaves RecoverBatch the list it needs to finish or undo the renames.
bool AtomicBatch::Commit(const std::filesystem::path& marker) {
    if (_failed || _staged.empty()) return Commit();
    const std::filesystem::path folder = FolderOf(marker);
    std::string text = std::string(kMarkerHeader) + "\n";
    std::vector<MarkerEntry> entries;
    bool listable = true;
    for (const Staged& s : _staged) {
        MarkerEntry e{s.temp.filename().string(), s.target.filename().string(), {}, s.size, s.hash};
        // The marker stores bare names, one entry per line with tabs between fields, so everything
        // must share its folder and a target name may not contain a tab or newline.
        listable = listable && FolderOf(s.target) == folder && FolderOf(s.temp) == folder &&
                   e.target.find_first_of("\t\n") == std::string::npos;
        // A second name for the old file, so an unfinished commit can be undone; ".tmp" so that
        // one a kill leaves behind is cleared with the other temporaries.
        const std::filesystem::path old = TempPathFor(s.target);
        // A hard link copies no data, and the old content lives on under this name after the
        // rename replaces the target.
        if (::link(s.target.c_str(), old.c_str()) == 0) e.old = old.filename().string();
        text += std::to_string(e.size) + "\t" + fmt::format("{:016x}", e.hash) + "\t" + e.temp + "\t" + e.target + "\t" + e.old + "\n";
        entries.push_back(std::move(e));
    }
    const auto dropOlds = [&] {
        for (const MarkerEntry& e : entries)
            if (!e.old.empty()) ::unlink((folder / e.old).c_str());
    };
    if (!listable) {
        dropOlds();
        Log::Error("A batch of {} files was not saved: its files are not all in the folder of {}", _staged.size(), marker.string());
        Discard();
        return false;
    }
    if (!WriteFileAtomic(marker, text)) {
        dropOlds();
        Log::Error("A batch of {} files was not saved: its commit marker could not be written", _staged.size());
        Discard();
        return false;
    }
    bool completed = false;
    FinishBatch(marker, entries, completed);
    if (!completed) Log::Error("A batch save of {} files was undone part-way; the previous files are kept", entries.size());
    // Cleared without deleting, because FinishBatch has already renamed or removed the
    // temporaries.
    _staged.clear();
    return completed;
}

// Also clears the failure mark, so the batch can be filled again.
void AtomicBatch::Discard() {
    for (const Staged& s : _staged) ::unlink(s.temp.c_str());
    _staged.clear();
    _failed = false;
}

} // namespace fp
