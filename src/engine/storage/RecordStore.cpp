#include "engine/storage/RecordStore.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

namespace fp {
namespace {

constexpr std::string_view kBackupSuffix = ".bak";
constexpr std::string_view kDamagedSuffix = ".bad";
constexpr std::array<std::string_view, 4> kReservedSuffixes = {".bak", ".bad", ".tmp", ".commit"};
// Present only while a batch is being put in place; see RecoverBatch.
constexpr std::string_view kCommitMarker = "batch.commit";

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

bool PathExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// A refused key may hold anything; the log line must stay one readable line.
std::string Printable(std::string_view key) {
    constexpr std::size_t kShown = 120;
    std::string out;
    for (char c : key.substr(0, kShown)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    if (key.size() > kShown) out += "...";
    return out;
}

bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (!ec) return true;
    Log::Error("Could not move {} aside to {}: {}", from.string(), to.string(), ec.message());
    return false;
}

// Each file keeps at most this many damaged copies: the newest as KEY.bad, older ones as
// KEY.2.bad, KEY.3.bad... Past the bound the oldest goes, so a record damaged on every launch
// cannot fill the disk.
constexpr int kMaxDamagedCopies = 8;

std::string DamagedCopyName(const std::string& base, int number) {
    return number == 1 ? base + std::string(kDamagedSuffix) : fmt::format("{}.{}{}", base, number, kDamagedSuffix);
}

// The copy number of `name` as a damaged copy of `base`, or 0 when it is none.
int DamagedCopyNumber(std::string_view name, std::string_view base) {
    if (!name.starts_with(base) || !name.ends_with(kDamagedSuffix)) return 0;
    const std::string_view middle = name.substr(base.size(), name.size() - base.size() - kDamagedSuffix.size());
    if (middle.empty()) return 1;
    if (middle.size() < 2 || middle.size() > 4 || middle[0] != '.') return 0;
    int number = 0;
    for (char c : middle.substr(1)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number >= 2 ? number : 0;
}

// Moves a damaged file aside as its newest damaged copy; the earlier copies move one number up
// rather than being written over. Returns the name it was kept under, or nothing when it stayed.
std::optional<std::string> KeepDamaged(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    const std::string base = file.filename().string();
    std::vector<int> numbers;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (const int n = DamagedCopyNumber(it->path().filename().string(), base)) numbers.push_back(n);
    // Highest first, so each copy moves into a number already vacated.
    std::sort(numbers.rbegin(), numbers.rend());
    for (const int n : numbers) {
        const std::filesystem::path copy = folder / DamagedCopyName(base, n);
        if (n >= kMaxDamagedCopies) {
            std::error_code removeError;
            std::filesystem::remove(copy, removeError);
            Log::Warning("'{}' was damaged more than {} times; its oldest damaged copy was removed", base, kMaxDamagedCopies);
        } else if (!MoveAside(copy, folder / DamagedCopyName(base, n + 1))) {
            break;
        }
    }
    const std::string name = DamagedCopyName(base, 1);
    if (PathExists(folder / name)) {
        Log::Error("{} stays where it is: its earlier damaged copy could not be moved up", file.string());
        return std::nullopt;
    }
    if (!MoveAside(file, folder / name)) return std::nullopt;
    return name;
}

std::string KeptAsideNote(const std::optional<std::string>& aside) {
    return aside ? fmt::format("kept aside as '{}'", *aside) : std::string("left in place");
}

} // namespace

// One thread writes the queued saves in the order they were queued, so two saves of a key land
// as the second; the store's other calls wait for the queue to run dry, so while the thread
// writes, nothing else touches the store's state or its files.
struct RecordStore::Worker {
    struct Job {
        std::string key;
        std::string text;
    };
    std::mutex mutex;
    std::condition_variable wake; // the thread: a job, or the store's end
    std::condition_variable idle; // the callers: the queue ran dry
    std::deque<Job> jobs;
    bool writing = false; // a job taken off the queue is not finished yet
    bool stopping = false;
    bool failed = false; // since the last Flush
    std::thread thread;
};

RecordStore::RecordStore(std::filesystem::path folder)
    : _folder(std::move(folder)), _encoder(std::make_shared<PlainRecordEncoder>()) {
    // A kill during the last run's save: finish or undo it before anything reads a record, then
    // clear what the killed writer left behind.
    RecoverBatch(_folder / std::string(kCommitMarker));
    RemoveStaleTemporaries(_folder);
}

RecordStore::~RecordStore() {
    if (!_worker) return;
    {
        std::lock_guard lock(_worker->mutex);
        _worker->stopping = true;
    }
    _worker->wake.notify_one();
    _worker->thread.join(); // the thread empties its queue first
}

void RecordStore::Wait() const {
    if (!_worker) return;
    std::unique_lock lock(_worker->mutex);
    _worker->idle.wait(lock, [this] { return _worker->jobs.empty() && !_worker->writing; });
}

bool RecordStore::Flush() {
    if (!_worker) return true;
    Wait();
    std::lock_guard lock(_worker->mutex);
    return !std::exchange(_worker->failed, false);
}

RecordStore::SaveCounts RecordStore::Saves() const {
    Wait();
    return _saves;
}

bool RecordStore::SaveJsonLater(std::string_view key, const nlohmann::json& value) {
    if (!CheckKey(key, "save") || Unreadable()) {
        Wait(); // the count is the worker's while it writes
        return Counted(false);
    }
    // The caller's document may change as soon as this returns; its text may not.
    std::string text = JsonText(key, value);
    if (!_worker) {
        _worker = std::make_unique<Worker>();
        _worker->thread = std::thread([this, &w = *_worker] {
            std::unique_lock lock(w.mutex);
            for (;;) {
                w.wake.wait(lock, [&w] { return w.stopping || !w.jobs.empty(); });
                if (w.jobs.empty()) return;
                Worker::Job job = std::move(w.jobs.front());
                w.jobs.pop_front();
                w.writing = true;
                lock.unlock();
                bool written = false;
                try {
                    written = Write(job.key, job.text);
                } catch (const std::exception&) {
                    // Nothing may escape a thread; the game goes on with the record's last save.
                    Log::Error("Record '{}' could not be saved", job.key);
                    Counted(false);
                }
                lock.lock();
                w.writing = false;
                if (!written) w.failed = true;
                if (w.jobs.empty()) w.idle.notify_all();
            }
        });
    }
    {
        std::lock_guard lock(_worker->mutex);
        _worker->jobs.push_back({std::string(key), std::move(text)});
    }
    _worker->wake.notify_one();
    return true;
}

void RecordStore::SetEncoder(std::shared_ptr<IRecordEncoder> encoder) {
    Wait();
    _encoder = encoder ? std::move(encoder) : std::make_shared<PlainRecordEncoder>();
    _unreadable.reset();
}

bool RecordStore::Unreadable() const {
    if (_unreadable) return *_unreadable;
    Wait();
    // One damaged record is damage; many records of which none decodes is a wrong key.
    const std::vector<std::string> keys = Keys();
    bool anyDecodes = keys.size() < 2;
    for (std::size_t i = 0; i < keys.size() && !anyDecodes; ++i) {
        const std::filesystem::path main = PathFor(keys[i]);
        for (const auto& path : {main, WithSuffix(main, kBackupSuffix)}) {
            const auto bytes = ReadFile(path);
            if (!bytes) continue;
            try {
                if (_encoder->Decode(*bytes)) anyDecodes = true;
            } catch (const std::exception&) {
            }
            if (anyDecodes) break;
        }
    }
    _unreadable = !anyDecodes;
    if (*_unreadable)
        Log::Error("None of the {} saved records in {} could be decoded: the record password or the data folder is wrong. "
                   "The game runs on defaults and saves nothing, so the records stay as they are",
                   keys.size(), _folder.string());
    return *_unreadable;
}

bool RecordStore::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyBytes || key == "." || key == "..") return false;
    for (char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    return std::none_of(kReservedSuffixes.begin(), kReservedSuffixes.end(),
                        [&](std::string_view suffix) { return EndsWithNoCase(key, suffix); });
}

bool RecordStore::Exists(std::string_view key) const {
    Wait();
    if (!CheckKey(key, "look up") || Unreadable()) return false;
    const std::filesystem::path main = PathFor(key);
    return PathExists(main) || PathExists(WithSuffix(main, kBackupSuffix));
}

std::optional<nlohmann::json> RecordStore::LoadJson(std::string_view key) {
    Wait();
    if (!CheckKey(key, "load") || Unreadable()) return std::nullopt;
    const std::filesystem::path main = PathFor(key);
    const std::filesystem::path backup = WithSuffix(main, kBackupSuffix);

    const bool mainPresent = PathExists(main);
    // Restoring the backup over the main file is only safe once the main file is out of the way
    // (or was never there); an unreadable file might still be the player's good save.
    bool mayRestore = !mainPresent;
    if (mainPresent) {
        if (auto bytes = ReadFile(main)) {
            const char* problem = nullptr;
            if (auto value = Decode(*bytes, problem)) {
                Remember(key, *bytes);
                return value;
            }
            const auto aside = KeepDamaged(main);
            Log::Warning("Record '{}' {}; {}, trying its backup", key, problem, KeptAsideNote(aside));
            mayRestore = aside.has_value();
        } else {
            Log::Warning("Record '{}' could not be read; trying its backup", key);
        }
    }

    if (!PathExists(backup)) {
        if (mainPresent) Log::Warning("Record '{}' has no backup; starting from defaults", key);
        return std::nullopt;
    }
    const auto bytes = ReadFile(backup);
    const char* problem = "could not be read";
    std::optional<nlohmann::json> value;
    if (bytes) value = Decode(*bytes, problem);
    if (!value) {
        if (bytes) {
            // Out of the way so later loads stay quiet, but kept: support may still recover it.
            Log::Warning("Backup of record '{}' {}; {}, starting from defaults", key, problem, KeptAsideNote(KeepDamaged(backup)));
        } else {
            Log::Warning("Backup of record '{}' {}; starting from defaults", key, problem);
        }
        return std::nullopt;
    }

    if (mainPresent) Log::Info("Record '{}' restored from its backup", key);
    else Log::Warning("Record '{}' was missing; using its backup", key);
    // Put the good copy back as the record, so the next load is clean and the next save
    // keeps it as the backup.
    if (mayRestore) {
        if (WriteFileAtomic(main, *bytes)) Remember(key, *bytes);
        else Log::Warning("Record '{}' could not be restored from its backup on disk; it will be on the next save", key);
    }
    return value;
}

bool RecordStore::SaveJson(std::string_view key, const nlohmann::json& value) {
    Wait();
    if (!CheckKey(key, "save") || Unreadable()) return Counted(false);
    return Write(key, JsonText(key, value));
}

bool RecordStore::Write(std::string_view key, const std::string& text) {
    const auto bytes = EncodeText(key, text);
    if (!bytes) return Counted(false);
    KeepBackup(key);
    const bool written = WriteFileAtomic(PathFor(key), *bytes);
    if (written) Remember(key, *bytes);
    return Counted(written);
}

bool RecordStore::Counted(bool written) {
    ++(written ? _saves.written : _saves.failed);
    return written;
}

bool RecordStore::Delete(std::string_view key) {
    Wait();
    if (!CheckKey(key, "delete") || Unreadable()) return false;
    _known.erase(std::string(key));
    const std::filesystem::path main = PathFor(key);
    // Backup first: a crash in between must not leave a lone backup that would load as the record.
    for (const auto& path : {WithSuffix(main, kBackupSuffix), main}) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (ec) {
            Log::Error("Could not delete {}: {}", path.string(), ec.message());
            return false;
        }
    }
    if (std::error_code ec; std::filesystem::is_directory(_folder, ec)) SyncFolder(_folder);
    return true;
}

RecordStore::Batch RecordStore::BeginBatch() {
    Wait();
    return Batch(*this);
}

std::vector<std::string> RecordStore::Keys() const {
    Wait();
    std::set<std::string> keys;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (name == Preferences::kFileName || name == kLogFileName) continue;
        if (IsValidKey(name)) {
            keys.insert(name);
        } else if (name.ends_with(kBackupSuffix)) {
            // A record whose main file is gone still loads from its backup.
            std::string stem = name.substr(0, name.size() - kBackupSuffix.size());
            if (IsValidKey(stem)) keys.insert(std::move(stem));
        }
    }
    return {keys.begin(), keys.end()};
}

std::filesystem::path RecordStore::PathFor(std::string_view key) const { return _folder / std::string(key); }

bool RecordStore::CheckKey(std::string_view key, std::string_view action) const {
    if (IsValidKey(key)) return true;
    Log::Error("Refused to {} a record with the unsafe key '{}'", action, Printable(key));
    return false;
}

std::string RecordStore::JsonText(std::string_view key, const nlohmann::json& value) {
    try {
        return value.dump();
    } catch (const nlohmann::json::type_error&) {
        // Losing one bad character beats refusing the whole save.
        Log::Warning("Record '{}' holds text that is not valid UTF-8; the bad bytes are saved as U+FFFD", key);
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

std::optional<std::string> RecordStore::Encode(std::string_view key, const nlohmann::json& value) {
    return EncodeText(key, JsonText(key, value));
}

std::optional<std::string> RecordStore::EncodeText(std::string_view key, const std::string& text) {
    try {
        return _encoder->Encode(text);
    } catch (const std::exception&) {
        // The exception text could quote the record; it stays out of the log.
        Log::Error("Record '{}' could not be encoded; not saved", key);
        return std::nullopt;
    }
}

std::optional<nlohmann::json> RecordStore::PeekJson(std::string_view key, bool* fromBackup) {
    Wait();
    if (fromBackup) *fromBackup = false;
    if (!CheckKey(key, "read")) return std::nullopt;
    const std::filesystem::path main = PathFor(key);
    const char* problem = nullptr;
    if (auto bytes = ReadFile(main))
        if (auto value = Decode(*bytes, problem)) return value;
    if (auto bytes = ReadFile(WithSuffix(main, kBackupSuffix)))
        if (auto value = Decode(*bytes, problem)) {
            if (fromBackup) *fromBackup = true;
            return value;
        }
    return std::nullopt;
}

std::optional<nlohmann::json> RecordStore::Decode(std::string_view bytes, const char*& problem) {
    std::optional<std::string> text;
    try {
        text = _encoder->Decode(bytes);
    } catch (const std::exception&) {
        text.reset();
    }
    if (!text) {
        problem = "could not be decoded";
        return std::nullopt;
    }
    // The library's message quotes the text around the fault, a player's save: only the place is told.
    JsonTextError error;
    auto value = ParseJsonText(*text, error);
    if (!value) {
        problem = "is not valid JSON";
        return std::nullopt;
    }
    return value;
}

bool RecordStore::KnownGood(std::string_view key, std::string_view bytes) const {
    auto it = _known.find(key);
    return it != _known.end() && it->second.size == bytes.size() && it->second.hash == ContentHash(bytes);
}

void RecordStore::Remember(std::string_view key, std::string_view bytes) {
    _known.insert_or_assign(std::string(key), Fingerprint{bytes.size(), ContentHash(bytes)});
}

std::optional<std::string> RecordStore::BackupBytes(std::string_view key) {
    const std::filesystem::path main = PathFor(key);
    if (!PathExists(main)) return std::nullopt;
    auto bytes = ReadFile(main);
    if (!bytes) {
        Log::Warning("Record '{}' could not be read before saving; its backup was left as it was", key);
        return std::nullopt;
    }
    // Decoding costs a key derivation; a file that still holds exactly what this store wrote or
    // read successfully is good without it. Anything else (changed on disk by anyone) is decoded.
    const char* problem = nullptr;
    if (!KnownGood(key, *bytes) && !Decode(*bytes, problem)) {
        // A damaged record must never become the backup: the older backup is the better copy.
        Log::Warning("Record '{}' {} before saving; {}, its backup left as it was", key, problem, KeptAsideNote(KeepDamaged(main)));
        return std::nullopt;
    }
    return bytes;
}

void RecordStore::KeepBackup(std::string_view key) {
    // A separate copy, never a hard link: with a shared inode, anything that damages the record
    // in place (bad blocks, a tool writing into the file) would damage the backup with it.
    if (const auto bytes = BackupBytes(key); bytes && !WriteFileAtomic(WithSuffix(PathFor(key), kBackupSuffix), *bytes))
        Log::Warning("Record '{}': its backup could not be refreshed", key);
}

bool RecordStore::Batch::Save(std::string_view key, const nlohmann::json& value) {
    _store->Wait();
    if (_failed) return false;
    if (!_store->CheckKey(key, "save") || _store->Unreadable()) {
        _failed = true;
        _failedKey = Printable(key);
        return false;
    }
    if (_store->_encoder->ConcurrentEncode()) {
        // Encoded and written aside on a worker: each record derives its own key, and flushes
        // started together finish together. A record that fails still spoils the whole batch,
        // at Commit.
        _pending.push_back({std::string(key), std::async(std::launch::async, [encoder = _store->_encoder, path = _store->PathFor(key),
                                                                               text = _store->JsonText(key, value)] {
                                Prepared p;
                                try {
                                    p.bytes = encoder->Encode(text);
                                } catch (const std::exception&) {
                                    return p;
                                }
                                p.temp = AtomicBatch::WriteAside(path, *p.bytes);
                                return p;
                            })});
    } else {
        std::optional<std::string> bytes = _store->Encode(key, value);
        if (!bytes || !_files.Stage(_store->PathFor(key), *bytes)) {
            _failed = true;
            _failedKey = Printable(key);
            return false;
        }
        _written.emplace_back(std::string(key), std::move(*bytes));
    }
    if (std::find(_keys.begin(), _keys.end(), key) == _keys.end()) _keys.emplace_back(key);
    return true;
}

// Waits for the workers and takes their files into the batch, in the order they were saved.
bool RecordStore::Batch::StageEncoded() {
    auto pending = std::move(_pending);
    _pending.clear();
    for (Pending& p : pending) {
        Prepared prepared = p.prepared.get();
        // Adopted even when the batch is spoilt, so the refusal below removes the file.
        if (prepared.temp) _files.Adopt(_store->PathFor(p.key), *prepared.temp, *prepared.bytes);
        if (_failed) continue;
        if (!prepared.bytes) Log::Error("Record '{}' could not be encoded; not saved", p.key);
        if (!prepared.temp) {
            _failed = true;
            _failedKey = Printable(p.key);
            continue;
        }
        _written.emplace_back(std::move(p.key), std::move(*prepared.bytes));
    }
    return !_failed;
}

bool RecordStore::Batch::Commit() {
    _store->Wait();
    if (!StageEncoded() || _files.Failed()) {
        if (_store->Unreadable())
            Log::Error("A batch save was refused: the saved records could not be decoded, and none is written over");
        else
            Log::Error("A batch save was refused because record '{}' could not be prepared; {} other records were left as they were",
                       _failedKey, _keys.size());
        _files.Discard();
        _keys.clear();
        _written.clear();
        _failed = false;
        _failedKey.clear();
        return _store->Counted(false);
    }
    // Each current record becomes its backup: the copies are written side by side, and their
    // folder entries reach the disk with the commit marker's folder flush, before the first
    // record is replaced.
    std::vector<std::pair<std::string, std::future<bool>>> backups;
    for (const std::string& key : _keys)
        if (auto bytes = _store->BackupBytes(key))
            backups.emplace_back(key, std::async(std::launch::async, [path = WithSuffix(_store->PathFor(key), kBackupSuffix), bytes = std::move(*bytes)] {
                                     return WriteFileAtomicUnsynced(path, bytes);
                                 }));
    for (auto& [key, written] : backups)
        if (!written.get()) Log::Warning("Record '{}': its backup could not be refreshed", key);
    _keys.clear();
    const bool committed = _files.Commit(_store->_folder / std::string(kCommitMarker));
    if (committed)
        for (const auto& [key, bytes] : _written) _store->Remember(key, bytes);
    _written.clear();
    return _store->Counted(committed);
}

} // namespace fp
