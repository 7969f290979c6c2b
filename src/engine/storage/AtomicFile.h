// Frostpath engine: file writes that survive a crash or power cut. A reader sees either the
// old file or the new one, whole, never a torn mix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

// Writes a temporary file beside the target, flushes it to disk and renames it over the target.
// Creates missing folders. On failure the target is untouched, no temporary is left behind and
// an error naming the file (never its bytes, which may be a player's save) is logged.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes);

// WriteFileAtomic without the folder flush, for several files put in place together: the caller
// flushes the folder once (SyncFolder) before anything relies on them.
bool WriteFileAtomicUnsynced(const std::filesystem::path& target, std::string_view bytes);

// A hash of file bytes, the same in every build and run, for telling whether a file still holds
// what was written or read (not a defence against anyone forging it).
std::uint64_t ContentHash(std::string_view bytes);

// The whole file, or nothing when it does not exist. Other read failures are logged as errors.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Flushes a folder's entries (renames, creations, removals) to disk.
bool SyncFolder(const std::filesystem::path& folder);

// Removes the temporary files that writers killed part-way left in the folder: only those of
// processes that are gone, so another running copy of the game keeps its own. Returns how many.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// Finishes a batch a crash interrupted while committing (see AtomicBatch::Commit with a marker):
// when every file the marker lists is still there, staged or already in place, the commit is
// completed; otherwise the files already replaced get their old content back. Either way the
// marker is gone afterwards. False when there was nothing to finish.
bool RecoverBatch(const std::filesystem::path& marker);

// Several files replaced together: every new file is written and flushed first, and only then
// are they renamed into place, so a crash while staging leaves all old files. One failed Stage
// spoils the batch: Commit then refuses, because saving half of a multi-file save is worse than
// saving none of it.
class AtomicBatch {
public:
    AtomicBatch() = default;
    ~AtomicBatch(); // removes the temporaries of anything not committed
    AtomicBatch(AtomicBatch&& other) noexcept;
    AtomicBatch& operator=(AtomicBatch&& other) noexcept;
    AtomicBatch(const AtomicBatch&) = delete;
    AtomicBatch& operator=(const AtomicBatch&) = delete;

    // Writes and flushes a temporary for the target; staging the same target again replaces it.
    bool Stage(const std::filesystem::path& target, std::string_view bytes);
    // Stage in two halves, so several files can be written and flushed at once on worker
    // threads (the disk then flushes them together): WriteAside touches no batch and is safe on
    // any thread; Adopt, on the batch's thread, takes the temporary in as Stage would have.
    static std::optional<std::filesystem::path> WriteAside(const std::filesystem::path& target, std::string_view bytes);
    void Adopt(const std::filesystem::path& target, const std::filesystem::path& temp, std::string_view bytes);
    // Renames every staged file into place and flushes each folder once. The batch is empty after.
    // A crash between two renames leaves some files new and some old.
    bool Commit();
    // All or nothing even across a crash: a marker listing every staged file is written before
    // the first rename and removed after the last, and RecoverBatch(marker) at the next start
    // completes or undoes what it finds. The marker and every target share one folder.
    bool Commit(const std::filesystem::path& marker);
    // Drops everything staged; the targets keep their old content.
    void Discard();

    bool Failed() const { return _failed; }
    std::size_t StagedCount() const { return _staged.size(); }

private:
    struct Staged {
        std::filesystem::path target;
        std::filesystem::path temp;
        std::size_t size = 0;
        std::uint64_t hash = 0;
    };
    std::vector<Staged> _staged;
    bool _failed = false;
};

} // namespace fp
