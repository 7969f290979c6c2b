// Frostpath engine: the game's saved records (player, world, inventory...), one JSON document
// per key, one file per key. A damaged file never costs the player more than the last save:
// each save keeps the previous good file as KEY.bak, and a load that finds KEY damaged puts it
// aside as KEY.bad (earlier damaged copies move up to KEY.2.bad, KEY.3.bad...) and falls back
// to the backup. A folder where no record decodes at all is never written over: see Unreadable.
#pragma once

#include "engine/storage/AtomicFile.h"
#include "engine/storage/RecordEncoder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fp {

// Not thread-safe: one owner (the save system) per folder. Saves handed to SaveJsonLater are
// written on the store's own worker thread; every other call waits for them first.
class RecordStore {
public:
    class Batch;

    // Nothing is created until the first save.
    explicit RecordStore(std::filesystem::path folder);
    // Waits for the saves still being written.
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // How records become file bytes; null restores the plain encoder. Records already on disk
    // must be readable by the new encoder, or they load as damaged.
    void SetEncoder(std::shared_ptr<IRecordEncoder> encoder);

    // True when the folder holds records of two keys or more and not one of them decodes with the
    // encoder: the record password or the data folder is wrong, not the records. Until the encoder
    // changes, the store then shows no record, sets nothing aside and writes nothing (saves fail,
    // deletes are refused), so the records wait intact while the game runs on defaults. Logged once.
    bool Unreadable() const;

    // True when the record or its backup is on disk (and the folder is not Unreadable).
    bool Exists(std::string_view key) const;
    // Nothing when the record is not stored, or neither it nor its backup is readable:
    // the caller then starts from its default.
    std::optional<nlohmann::json> LoadJson(std::string_view key);
    bool SaveJson(std::string_view key, const nlohmann::json& value);
    // SaveJson with the encoding and the file work done on the store's worker thread, so the
    // caller's frame does not wait for the disk. False at once when the save is refused (an
    // unsafe key, an Unreadable folder); a failure on the worker is logged and counted in Saves,
    // and Flush tells a caller that needs it.
    bool SaveJsonLater(std::string_view key, const nlohmann::json& value);
    // Waits until every save handed to SaveJsonLater is on disk; false when any of them failed
    // since the last Flush.
    bool Flush();
    // Reads like LoadJson but changes nothing on disk (no setting aside, no restoring), for
    // tools that only look: the record, else its backup (fromBackup says which), else nothing.
    std::optional<nlohmann::json> PeekJson(std::string_view key, bool* fromBackup = nullptr);
    // Removes the record and its backup; true when nothing of it is left (also if never saved).
    bool Delete(std::string_view key);

    // Several records saved as one, all or nothing even across a kill: the next store made on
    // the folder completes or undoes a commit that was cut short.
    Batch BeginBatch();

    // Stored record keys, sorted, for debug tools: backups and temporaries are not keys, nor are
    // the preferences and the log that share the data folder, but a record that survives only as
    // its backup is listed under its own key.
    std::vector<std::string> Keys() const;
    const std::filesystem::path& Folder() const { return _folder; }

    // Saves (single records and batches) since the store was made, for the runner's exit status.
    struct SaveCounts {
        int written = 0;
        int failed = 0;
    };
    SaveCounts Saves() const;

    // A key names a file in the folder and nothing else: not empty, no path separators, NUL or
    // control characters, not "." or "..", no suffix the store uses itself (.bak .bad .tmp, any
    // case, so a case-insensitive disk cannot mix them up; .commit, the batch marker's), at most
    // kMaxKeyBytes long.
    static bool IsValidKey(std::string_view key);
    static constexpr std::size_t kMaxKeyBytes = 100;

    class Batch {
    public:
        Batch(Batch&&) noexcept = default;
        Batch& operator=(Batch&&) noexcept = default;
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Encodes and writes the record's new file aside; nothing visible changes yet.
        // A refused record spoils the batch, so Commit then saves nothing.
        bool Save(std::string_view key, const nlohmann::json& value);
        // Keeps each current record as its backup, then puts all new files in place.
        bool Commit();

    private:
        friend class RecordStore;
        explicit Batch(RecordStore& store) : _store(&store) {}

        // A record encoded and written aside on a worker thread, when the encoder allows it
        // (else both are done at once in Save).
        struct Prepared {
            std::optional<std::string> bytes; // nothing: it could not be encoded
            std::optional<std::filesystem::path> temp; // nothing: it could not be written
        };
        struct Pending {
            std::string key;
            std::future<Prepared> prepared;
        };
        bool StageEncoded();

        RecordStore* _store;
        AtomicBatch _files;
        std::vector<std::string> _keys;
        std::vector<Pending> _pending;
        std::vector<std::pair<std::string, std::string>> _written; // key and file bytes, once staged
        bool _failed = false;
        std::string _failedKey;
    };

private:
    struct Worker;
    // Waits for the worker's queue to run dry; every call that reads or writes starts with it.
    void Wait() const;
    // The save itself, on either thread: encodes the JSON text, keeps the backup, writes the file.
    bool Write(std::string_view key, const std::string& text);

    std::filesystem::path PathFor(std::string_view key) const;
    bool CheckKey(std::string_view key, std::string_view action) const;
    std::optional<std::string> Encode(std::string_view key, const nlohmann::json& value);
    std::optional<std::string> EncodeText(std::string_view key, const std::string& text);
    std::string JsonText(std::string_view key, const nlohmann::json& value);
    std::optional<nlohmann::json> Decode(std::string_view bytes, const char*& problem);
    // Keeps the current record as its backup.
    void KeepBackup(std::string_view key);
    // What the backup of the key is to hold: the current file when it is good; nothing when
    // there is none or it is damaged (then kept aside, as the log says).
    std::optional<std::string> BackupBytes(std::string_view key);
    // Whether the bytes are what this store last wrote or read successfully as the key's file:
    // such a file needs no decoding to be known good.
    bool KnownGood(std::string_view key, std::string_view bytes) const;
    void Remember(std::string_view key, std::string_view bytes);

    bool Counted(bool written);

    std::filesystem::path _folder;
    std::shared_ptr<IRecordEncoder> _encoder;
    mutable std::optional<bool> _unreadable; // worked out on first use of each encoder
    SaveCounts _saves;
    struct Fingerprint {
        std::size_t size = 0;
        std::uint64_t hash = 0;
    };
    std::map<std::string, Fingerprint, std::less<>> _known;
    std::unique_ptr<Worker> _worker; // made by the first SaveJsonLater
};

} // namespace fp
