/*
 * Provides platform services on a desktop: HTTP requests through curl, and local versions of
 * analytics, app store, notifications, remote configuration, adverts and purchases that work from
 * JSON files and the log. HTTP transfers run on pooled worker threads and are polled for their
 * result. Adverts and the store advance by the seconds given to Tick, and their callbacks run
 * inside that call. Settings are read through ReadSandboxFile and event lines leave through
 * AppendJsonLine. An empty data folder gives empty paths, which these services accept by using
 * defaults and skipping the file.
 */
#include "engine/services/LocalServices.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectMemory.h"
#include "engine/core/Time.h"
#include "engine/storage/AtomicFile.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

namespace fp {

namespace {

std::string_view HapticName(HapticKind kind) {
    switch (kind) {
    case HapticKind::LightImpact: return "light impact";
    case HapticKind::MediumImpact: return "medium impact";
    case HapticKind::HeavyImpact: return "heavy impact";
    case HapticKind::Selection: return "selection";
    }
    return "?";
}

std::string_view SeverityName(AnalyticsSeverity s) {
    switch (s) {
    case AnalyticsSeverity::Debug: return "Debug";
    case AnalyticsSeverity::Info: return "Info";
    case AnalyticsSeverity::Warning: return "Warning";
    case AnalyticsSeverity::Error: return "Error";
    case AnalyticsSeverity::Critical: return "Critical";
    }
    return "?";
}

// A small optional settings file of a stand-in; a broken one is a warning and the defaults.
nlohmann::json ReadSandboxFile(const std::filesystem::path& file) {
    std::error_code ec;
    // An empty path or a missing file is normal and stays silent; only a file that is there can
    // cause a warning. Each way out gives a JSON object, so callers look keys up without checking
    // the type first.
    if (file.empty() || !std::filesystem::exists(file, ec)) return nlohmann::json::object();
    JsonTextError error;
    std::optional<nlohmann::json> j;
    if (const auto text = ReadFile(file)) j = ParseJsonText(*text, error);
    else error.message = "could not be read";
    if (!j) {
        Log::Warning("{}: not valid JSON ({}), the defaults are used", file.string(), error.Describe());
        return nlohmann::json::object();
    }
    if (!j->is_object()) {
        Log::Warning("{}: not a JSON object, the defaults are used", file.string());
        return nlohmann::json::object();
    }
    return *j;
}

// One event as a JSON line; service 0 leaves the service mark out.
void AppendJsonLine(const std::filesystem::path& file, nlohmann::json line, int service);

double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// --- HTTP ----------------------------------------------------------------------------------

void CurlGlobalInit() {
    // curl's global set-up has to come before its other calls and must not run twice at the same
    // time, so the first request does it once for the whole process.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Reporting every byte as consumed keeps the transfer going, since curl treats a smaller count as
// a write error. Without this callback curl would print the body to standard output.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// One worker thread and the transfer it runs. The flags without atomics are guarded by the
// pool's lock; a transfer's address and address text stay put while it runs.
struct Transfer {
    std::string url;
    float timeoutSeconds = 0;
    // Atomic because Poll reads it, and success after it, without taking the pool's lock.
    std::atomic<bool> done{false};
    std::atomic<bool> success{false};
    std::atomic<bool> cancelled{false}; // the progress callback aborts the transfer
    bool held = false;                  // a request holds it
    bool pending = false;               // asked for, not yet started
    bool running = false;
    std::thread thread;

    // All three flags must be off. A request dropped in mid-transfer clears held at once, but
    // running stays set until the worker has left Perform, so the transfer cannot be handed out
    // while its url is still being read.
    bool Free() const { return !held && !pending && !running; }
};

// A non-zero result makes curl abort, and curl_easy_perform then returns an error, so a cancelled
// transfer ends as a failure.
int Progress(void* p, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(p)->load() ? 1 : 0;
}

bool Perform(const std::string& url, float timeoutSeconds, std::atomic<bool>& cancelled) {
    bool ok = false;
    if (CURL* curl = curl_easy_init()) {
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardBody);
        // Keeps curl from using signals for its timeouts, which is not workable with transfers on
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // A redirect is not followed; its own status is the answer, and the range check below
        // counts it as success.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // curl takes whole milliseconds, so 2.5 seconds become 2500. The same limit covers
        // connecting and the transfer as a whole, and a value of 0 turns the overall limit off.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
        // curl leaves the progress callback off by default; without this line setting cancelled
        // would not stop a running transfer.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled);
        if (curl_easy_perform(curl) == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            // 204 and 302 count as success, 404 and 500 do not. A transfer that fails before any
            // status arrives leaves ok false.
            ok = status >= 200 && status < 400;
        }
        curl_easy_cleanup(curl);
    }
    return ok;
}

} // namespace

// As many workers as requests were ever held at once; a dropped request's worker first lets
// its cancelled transfer end, so an answer never reaches the request that follows it. Only the
// client asks for transfers, so none is asked for once it stops.
class CurlHttpClient::Workers {
public:
    // Reuses a free transfer, or adds one with its own thread when none is free. The reference
    // stays valid until the pool goes, and the caller must give the transfer back through Release.
    Transfer& Take(const std::string& url, float timeoutSeconds) {
        std::lock_guard lock(_mutex);
        Transfer* t = nullptr;
        for (auto& each : _transfers)
            if (each->Free()) t = each.get();
        if (!t) {
            // Each transfer sits in its own heap block, so growing the vector does not move one
            // that a worker or a request refers to.
            t = _transfers.emplace_back(std::make_unique<Transfer>()).get();
            // The new thread stops at the pool's lock until this method returns, so it first sees
            // the transfer fully filled in.
            t->thread = std::thread([this, t] { Run(*t); });
        }
        t->url.assign(url); // a kept transfer keeps its text's storage
        t->timeoutSeconds = timeoutSeconds;
        t->success = false;
        t->cancelled = false;
        t->done = false;
        t->held = true;
        t->pending = true;
        // The workers share one condition variable, and waking a single one could pick a worker
        // whose own transfer is not pending.
        _wake.notify_all();
        return *t;
    }

    // Clearing pending means a transfer that has not started never does. One already running sees
    // cancelled through Progress and becomes free when Run clears running.
    void Release(Transfer& t) {
        std::lock_guard lock(_mutex);
        t.cancelled = true;
        t.held = false;
        t.pending = false;
    }

    // Cancels everything, then waits for the threads. The lock is let go before the joins because
    // a worker coming out of Perform needs it to finish its round.
    void Stop() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
            for (auto& t : _transfers) {
                t->cancelled = true;
                // No worker will pick this one up any more, so it is marked done here; success is
                // still false from Take, and its request polls a failure instead of waiting for
                // good.
                if (t->pending) {
                    t->pending = false;
                    t->done = true;
                }
            }
        }
        _wake.notify_all();
        for (auto& t : _transfers)
            if (t->thread.joinable()) t->thread.join();
    }

private:
    // The body of one worker, bound to one transfer for life. The lock is held except during
    // Perform, so the flags change only under it.
    void Run(Transfer& t) {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [&] { return _stopping || t.pending; });
            if (_stopping) return;
            t.pending = false;
            t.running = true;
            lock.unlock();
            // Reading url and timeoutSeconds without the lock works because running is set, and
            // Take writes only to free transfers.
            const bool ok = Perform(t.url, t.timeoutSeconds, t.cancelled);
            lock.lock();
            // Stored before done, because Poll checks done first; the other order could show a
            // finished transfer with the old false.
            t.success = ok;
            t.done = true;
            t.running = false;
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<std::unique_ptr<Transfer>> _transfers;
    bool _stopping = false;
};

namespace {

class CurlRequest final : public IHttpRequest {
public:
    // The shared pointer keeps the pool alive for a request that outlives its client, so the
    // destructor can still call Release after Stop.
    CurlRequest(std::shared_ptr<CurlHttpClient::Workers> workers, Transfer& transfer)
        : _workers(std::move(workers)), _transfer(transfer) {}
    ~CurlRequest() override { _workers->Release(_transfer); }

    // Empty while the transfer is waiting or running, then true or false. It does not block, so it
    // can be asked each frame.
    std::optional<bool> Poll() override {
        if (!_transfer.done) return std::nullopt;
        return _transfer.success.load();
    }

    // Asked for every few seconds: a pooled block, not the general heap.
    static void* operator new(std::size_t size) { return ObjectMemory::Allocate(size); }
    // The destructor is virtual, so deleting through the interface still arrives here with the
    // size of CurlRequest, the same size that was allocated.
    static void operator delete(void* block, std::size_t size) noexcept { ObjectMemory::Free(block, size); }

private:
    std::shared_ptr<CurlHttpClient::Workers> _workers;
    Transfer& _transfer;
};

} // namespace

// --- Device ----------------------------------------------------------------------------------

void DesktopDevice::Haptic(HapticKind kind) { Log::Info("Haptic pulse: {}", HapticName(kind)); }

// True when some interface other than loopback is up and running. This tells of a local connection
// only, not that any server answers; a failed query counts as unreachable.
bool DesktopDevice::IsNetworkReachable() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool any = false;
    for (ifaddrs* a = list; a && !any; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        any = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return any;
}

CurlHttpClient::CurlHttpClient() : _workers(std::make_shared<Workers>()) {}

// Joins the workers while the pool still exists, since each thread uses the pool's lock and its
// own transfer.
CurlHttpClient::~CurlHttpClient() { _workers->Stop(); }

std::unique_ptr<IHttpRequest> CurlHttpClient::Get(const std::string& url, float timeoutSeconds) {
    // Comes before Take, which may start a thread that uses curl at once.
    CurlGlobalInit();
    return std::make_unique<CurlRequest>(_workers, _workers->Take(url, timeoutSeconds));
}

// --- Analytics -------------------------------------------------------------------------------

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path folder)
    : _file(folder.empty() ? std::filesystem::path{} : folder / std::string(kFileName)) {}

void JsonLinesAnalytics::DesignEvent(std::string_view name, float value) {
    Append({{"event", "design"}, {"name", name}, {"value", value}});
}

void JsonLinesAnalytics::ErrorEvent(AnalyticsSeverity severity, std::string_view message) {
    Append({{"event", "error"}, {"severity", SeverityName(severity)}, {"message", message}});
}

void JsonLinesAnalytics::ResourceEvent(std::string_view flow, std::string_view currency, float amount,
                                       std::string_view itemType, std::string_view itemId) {
    Append({{"event", "resource"}, {"flow", flow}, {"currency", currency}, {"amount", amount}, {"itemType", itemType},
            {"itemId", itemId}});
}

void JsonLinesAnalytics::CustomEvent(std::string_view name, const nlohmann::json& fields) {
    Append({{"event", "custom"}, {"name", name}, {"fields", fields}});
}

// Writes the same event kind as DesignEvent but without a value, so a reader can tell a bare mark
// from a value of 0.
void JsonLinesAnalytics::DesignMark(std::string_view name) { Append({{"event", "design"}, {"name", name}}); }

void JsonLinesAnalytics::ProgressionEvent(std::string_view status, std::string_view name) {
    Append({{"event", "progression"}, {"status", status}, {"name", name}});
}

// The amount is a whole number of cents, so 499 stands for 4.99, unlike the fractional amount of
// ResourceEvent.
void JsonLinesAnalytics::BusinessEvent(std::string_view currency, int amountCents, std::string_view itemType,
                                       std::string_view itemId, std::string_view cartType) {
    Append({{"event", "business"}, {"currency", currency}, {"amount", amountCents}, {"itemType", itemType}, {"itemId", itemId},
            {"cartType", cartType}});
}

void JsonLinesAnalytics::AdEvent(std::string_view action, std::string_view adType, std::string_view network,
                                 std::string_view placement) {
    Append({{"event", "ad"}, {"action", action}, {"adType", adType}, {"network", network}, {"placement", placement}});
}

void JsonLinesAnalytics::Append(nlohmann::json line) { AppendJsonLine(_file, std::move(line), 1); }

// --- Analytics service 2 ------------------------------------------------------------------------

JsonLinesEventLog::JsonLinesEventLog(std::filesystem::path dataFolder, std::filesystem::path contentFolder)
    : _dataFolder(std::move(dataFolder)), _contentFolder(std::move(contentFolder)),
      _file(_dataFolder.empty() ? std::filesystem::path{} : _dataFolder / std::string(JsonLinesAnalytics::kFileName)) {}

JsonLinesEventLog::~JsonLinesEventLog() {
    // Destroying a thread that is still joinable ends the program, so this waits for the check,
    // its callback included.
    if (_check.joinable()) _check.join();
}

void JsonLinesEventLog::CheckDependencies(std::function<void(bool, std::string)> onDone) {
    // Assigning over a joinable thread would end the program too, so a second check first waits
    // for the one before it.
    if (_check.joinable()) _check.join();
    const auto j = ReadSandboxFile(_dataFolder.empty() ? _dataFolder : _dataFolder / std::string(kSandboxFile));
    std::string status = j.contains("status") && j["status"].is_string() ? j["status"].get<std::string>() : "available";
    // The callback runs on this new thread, not the caller's. The thread owns its copy of the
    // status and touches no member of the log.
    _check = std::thread([status = std::move(status), onDone = std::move(onDone)] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (onDone) onDone(status == "available", status);
    });
}

void JsonLinesEventLog::LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) {
    // Starting from an object makes an event without parameters write {} rather than null. A name
    // given twice keeps its last value.
    nlohmann::json fields = nlohmann::json::object();
    for (const EventParameter& p : parameters)
        std::visit([&](const auto& v) { fields[p.name] = v; }, p.value);
    AppendJsonLine(_file, {{"event", "named"}, {"name", name}, {"parameters", fields}}, 2);
}

std::string JsonLinesEventLog::GetString(std::string_view key, std::string_view defaultValue) const {
    // The data folder goes first, and the first file that exists decides alone: a key missing
    // there gives the default even if the content folder's file has it. The file is read again on
    // each call.
    for (const auto& folder : {_dataFolder, _contentFolder}) {
        if (folder.empty()) continue;
        const auto file = folder / std::string(LocalRemoteConfig::kFileName);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        const auto j = ReadSandboxFile(file);
        const auto it = j.find(std::string(key));
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string(defaultValue);
    }
    return std::string(defaultValue);
}

// --- App store flows ------------------------------------------------------------------------------

LoggedAppStore::LoggedAppStore(std::filesystem::path dataFolder)
    : _file(dataFolder.empty() ? std::filesystem::path{} : dataFolder / std::string(kFileName)) {}

// Logs the step and appends it to the file. The four flows below call this first and then their
// callback before returning, so a caller must be ready for the answer inside its own call.
void LoggedAppStore::Note(std::string_view flow) {
    Log::Info("App store: {}", flow);
    AppendJsonLine(_file, {{"flow", flow}}, 0);
}

void LoggedAppStore::RequestReview(std::function<void(bool)> onDone) {
    Note("review requested");
    if (onDone) onDone(true);
}
void LoggedAppStore::LaunchReview(std::function<void()> onDone) {
    Note("review launched");
    if (onDone) onDone();
}
void LoggedAppStore::RequestUpdateInfo(std::function<void(bool)> onDone) {
    Note("update information requested");
    if (onDone) onDone(true);
}
void LoggedAppStore::StartImmediateUpdate(std::function<void()> onDone) {
    Note("immediate update started");
    if (onDone) onDone();
}

// --- Local notifications ----------------------------------------------------------------------------

FileNotifications::FileNotifications(std::filesystem::path dataFolder)
    : _file(dataFolder.empty() ? std::filesystem::path{} : dataFolder / std::string(kFileName)) {}

void FileNotifications::RegisterChannel(std::string_view id, std::string_view name, std::string_view description) {
    // Registering the current channel again does nothing. Another id takes its place, as a single
    // channel is kept.
    if (_channel == id) return;
    _channel = std::string(id);
    Log::Info("Notifications: channel '{}' ({}: {})", id, name, description);
}

void FileNotifications::CancelAll() {
    Log::Info("Notifications: {} pending cancelled", _pending.size());
    _pending.clear();
    // Writing the empty list as well keeps the file from showing notifications that were
    // cancelled.
    Write();
}

void FileNotifications::Schedule(const LocalNotification& n) {
    _pending.push_back(n);
    const auto at = std::chrono::duration<double>(n.fireTime.time_since_epoch()).count();
    Log::Info("Notifications: '{}' at {:.0f} ({})", n.title, at, n.data);
    Write();
}

// Rewrites the whole pending list each time, so the file mirrors _pending and is not a history.
// Without a data folder the list lives in memory only.
void FileNotifications::Write() const {
    if (_file.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const LocalNotification& n : _pending)
        list.push_back({{"channel", _channel}, {"title", n.title}, {"text", n.text},
                        {"fireTime", std::chrono::duration<double>(n.fireTime.time_since_epoch()).count()},
                        {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon}, {"data", n.data}});
    if (!WriteFileAtomic(_file, list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)))
        Log::Warning("Notifications: could not write {}", _file.string());
}

namespace {
void AppendJsonLine(const std::filesystem::path& file, nlohmann::json line, int service) {
    line["time"] = NowSeconds();
    if (service > 0) line["service"] = service;
    // Replacement of invalid UTF-8 keeps a stray byte in a message from losing the whole event.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Without a data folder the event goes to the debug log, so it can still be seen.
    if (file.empty()) {
        Log::Debug("Analytics: {}", text);
        return;
    }
    // Opened for appending at each event, so earlier lines stay and each line reaches the file
    // when the stream closes.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << text << '\n';
    if (!out) Log::Warning("Analytics: could not append to {}", file.string());
}
} // namespace

// --- Remote configuration ---------------------------------------------------------------------

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path dataFolder, std::filesystem::path contentFolder, float readyDelay)
    : _dataFolder(std::move(dataFolder)), _contentFolder(std::move(contentFolder)), _readyDelay(readyDelay) {}

// Loads the values at once but holds them back until the delay has passed. The first existing file
// wins as a whole, data folder before content folder; the two are not merged.
void LocalRemoteConfig::Fetch() {
    // Dropped first, so a key removed from the file does not survive a second fetch.
    _values.clear();
    std::filesystem::path file;
    std::error_code ec;
    for (const auto& folder : {_dataFolder, _contentFolder}) {
        if (folder.empty()) continue;
        auto candidate = folder / std::string(kFileName);
        if (std::filesystem::exists(candidate, ec)) {
            file = candidate;
            break;
        }
    }
    if (!file.empty()) {
        const auto j = ReadSandboxFile(file);
        for (auto& [key, value] : j.items()) {
            // Text is kept as it is, while numbers and booleans become their JSON spelling: 3 is
            // stored as "3" and true as "true". Null, lists and objects are refused with a
            // warning.
            if (value.is_string()) _values[key] = value.get<std::string>();
            else if (value.is_primitive() && !value.is_null()) _values[key] = value.dump();
            else Log::Warning("{}: {}: not a text or number, ignored", file.string(), key);
        }
    }
    // A fetch at 12 seconds with a delay of 0.5 is ready from 12.5. Fetching again moves this time
    // on, so GetString gives defaults until it is reached.
    _readyAt = Time::realtimeSinceStartup() + _readyDelay;
}

// A negative _readyAt counts as not fetched, whatever the clock says.
bool LocalRemoteConfig::IsReady() const { return _readyAt >= 0 && Time::realtimeSinceStartup() >= _readyAt; }

std::string LocalRemoteConfig::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!IsReady()) return std::string(defaultValue);
    auto it = _values.find(key);
    return it == _values.end() ? std::string(defaultValue) : it->second;
}

// --- Advertising -------------------------------------------------------------------------------

LocalAdvertising::LocalAdvertising(std::filesystem::path dataFolder)
    : _file(dataFolder.empty() ? dataFolder : dataFolder / std::string(kFileName)) {
    ReadSettings();
}

void LocalAdvertising::ReadSettings() {
    const auto j = ReadSandboxFile(_file);
    const std::string outcome = j.value("outcome", "finished");
    // With "nofill" the outcome is set to finished, but IsLoaded stays false, so Show refuses
    // before any outcome is used.
    _noFill = outcome == "nofill";
    if (outcome == "closed") _outcome = AdOutcome::Closed;
    else if (outcome == "failed") _outcome = AdOutcome::Failed;
    else if (outcome == "finished" || _noFill) _outcome = AdOutcome::Finished;
    else Log::Warning("Advertising sandbox: unknown outcome '{}', adverts finish", outcome);
    // A missing or non-numeric entry keeps the present value, and a negative one becomes 0, which
    // loads at the next Tick.
    if (auto it = j.find("loadSeconds"); it != j.end())
        if (const auto v = JsonFloat(*it)) _loadSeconds = std::max(0.0f, *v);
    if (auto it = j.find("showSeconds"); it != j.end())
        if (const auto v = JsonFloat(*it)) _showSeconds = std::max(0.0f, *v);
}

// Holds for as long as there is no settings file; Show reads an existing file again and overrides
// what was set here.
void LocalAdvertising::SetOutcome(AdOutcome outcome, bool noFill) {
    _outcome = outcome;
    _noFill = noFill;
}

void LocalAdvertising::SetConsent(GdprConsent gdpr, CcpaConsent ccpa) {
    _gdpr = gdpr;
    _ccpa = ccpa;
}

void LocalAdvertising::Initialize() {
    if (_initialized) return;
    _initialized = true;
    // Both formats start loading together. A second call returns above, so it cannot restart the
    // wait.
    _loadLeft[0] = _loadLeft[1] = _loadSeconds;
    Log::Info("Advertising: initialised ({}, {})", _gdpr == GdprConsent::Personalized ? "personalised" : "non-personalised",
              _ccpa == CcpaConsent::OptIn ? "opt-in" : "opt-out");
}

bool LocalAdvertising::IsLoaded(AdFormat format) const {
    return _initialized && !_noFill && _loaded[static_cast<int>(format)];
}

bool LocalAdvertising::Show(AdFormat format, std::string_view placement, std::function<void(AdOutcome)> onDone) {
    // One advert at a time, and only a loaded one. On false the callback is dropped without being
    // called, so the caller has to handle the refusal.
    if (!IsLoaded(format) || IsShowing()) return false;
    std::error_code ec;
    // Picks up edits made while the game runs. The check for the file matters: reading a missing
    // one would set the outcome back to finished and undo SetOutcome.
    if (!_file.empty() && std::filesystem::exists(_file, ec)) ReadSettings();
    const int i = static_cast<int>(format);
    _loaded[i] = false;
    _loadLeft[i] = _loadSeconds; // the next one loads after this one
    _showLeft = _showSeconds;
    // Tick takes a non-empty _onDone as the sign that an advert is showing, so a caller without a
    // callback gets one that does nothing.
    _onDone = onDone ? std::move(onDone) : [](AdOutcome) {};
    Log::Info("Advertising: showing {} advert for '{}'", format == AdFormat::Rewarded ? "a rewarded" : "an interstitial", placement);
    return true;
}

void LocalAdvertising::Tick(float realSeconds) {
    if (!_initialized) return;
    if (_onDone) {
        _showLeft -= realSeconds;
        if (_showLeft <= 0) {
            // Moved out and cleared before the call, so the callback can show the other format;
            // clearing afterwards would wipe the new advert's callback.
            auto done = std::move(_onDone);
            _onDone = nullptr;
            done(_outcome);
        }
        return; // nothing loads while an advert covers the screen
    }
    for (int i = 0; i < 2; ++i) {
        if (_loaded[i]) continue;
        // With 1 second to load and ticks of 0.4, the advert is ready at the third tick, when the
        // rest falls to about -0.2.
        _loadLeft[i] -= realSeconds;
        if (_loadLeft[i] <= 0) _loaded[i] = true;
    }
}

// --- Store ---------------------------------------------------------------------------------------

SandboxStore::SandboxStore(std::filesystem::path dataFolder) : _dataFolder(std::move(dataFolder)) {}

nlohmann::json SandboxStore::Settings() const {
    return ReadSandboxFile(_dataFolder.empty() ? _dataFolder : _dataFolder / std::string(kFileName));
}

namespace {
// Gives the fallback for a missing or non-numeric entry and raises a negative one to 0.
float SecondsSetting(const nlohmann::json& j, const char* key, float fallback) {
    if (auto it = j.find(key); it != j.end())
        if (const auto v = JsonFloat(*it)) return std::max(0.0f, *v);
    return fallback;
}
} // namespace

void SandboxStore::Initialize(const std::vector<std::string>& productIds) {
    // A call while connecting or once connected does nothing, so the first product list stands.
    if (_initialized || _connecting) return;
    const auto j = Settings();
    _prices.clear();
    // Each product asked for starts with the default price, then the file's text prices replace
    // it. The file can also add products that were not asked for.
    for (const std::string& id : productIds) _prices[id] = std::string(kDefaultPrice);
    if (auto it = j.find("prices"); it != j.end() && it->is_object())
        for (auto& [id, price] : it->items())
            if (price.is_string()) _prices[id] = price.get<std::string>();
    _connecting = true;
    _initLeft = SecondsSetting(j, "initSeconds", 1.0f);
    Log::Info("Store: sandbox connecting with {} products", productIds.size());
    // With initSeconds at 0 this finishes the connection now instead of at the next frame.
    Tick(0);
}

PurchaseOutcome SandboxStore::OutcomeFor(const nlohmann::json& j, const std::string& productId) const {
    std::string outcome = j.value("outcome", "success");
    // An entry for the product beats the general outcome: with "failure" for all and "success" for
    // one id, only that id can be bought.
    if (j.contains("products") && j["products"].is_object() && j["products"].contains(productId) &&
        j["products"][productId].is_string())
        outcome = j["products"][productId].get<std::string>();
    if (outcome == "cancel") return PurchaseOutcome::Cancelled;
    if (outcome == "failure") return PurchaseOutcome::Failed;
    if (outcome != "success") Log::Warning("Store sandbox: unknown outcome '{}', the purchase fails", outcome);
    return outcome == "success" ? PurchaseOutcome::Success : PurchaseOutcome::Failed;
}

void SandboxStore::Purchase(const std::string& productId, std::function<void(PurchaseOutcome, const std::string&)> onDone) {
    // Read at every purchase, so a tester can change the answer while the game runs.
    const auto j = Settings();
    // The outcome is fixed when the purchase is asked, so one asked before the store is ready
    // fails even if the store connects before the answer is due.
    const PurchaseOutcome outcome = _initialized ? OutcomeFor(j, productId) : PurchaseOutcome::Failed;
    Log::Info("Store: purchase of '{}' asked", productId);
    _pending.push_back({productId, outcome, SecondsSetting(j, "answerSeconds", 0.5f), std::move(onDone)});
}

void SandboxStore::Tick(float realSeconds) {
    if (_connecting) {
        _initLeft -= realSeconds;
        if (_initLeft <= 0) {
            _connecting = false;
            _initialized = true;
            Log::Info("Store: sandbox ready with {} products", _prices.size());
        }
    }
    // Answers come in the order asked; each waits its own delay.
    for (Pending& p : _pending) p.left -= realSeconds;
    // Only the front is looked at, which keeps the order: if A waits 0.5 seconds and B, asked just
    // after, 0.1, B is answered right behind A in the same tick.
    while (!_pending.empty() && _pending.front().left <= 0) {
        // Taken out of the queue before the callback runs, because the callback may call Purchase
        // and add to the queue.
        Pending p = std::move(_pending.front());
        _pending.pop_front();
        // Recorded before the callback, so IsOwned already says true when the game reacts to the
        // purchase.
        if (p.outcome == PurchaseOutcome::Success) _owned.insert(p.product);
        const std::string message = p.outcome == PurchaseOutcome::Success  ? "purchased"
                                    : p.outcome == PurchaseOutcome::Cancelled ? "cancelled by the player"
                                                                              : (_initialized ? "store error" : "store not initialised");
        Log::Info("Store: purchase of '{}' {}", p.product, message);
        if (p.onDone) p.onDone(p.outcome, message);
    }
}

bool SandboxStore::IsOwned(std::string_view productId) const { return _owned.find(productId) != _owned.end(); }

std::string SandboxStore::LocalizedPrice(std::string_view productId) const {
    // Empty until the store is connected, even though Initialize has filled the prices by then; an
    // unknown product afterwards gets the default price.
    if (!_initialized) return {};
    const auto it = _prices.find(productId);
    return it == _prices.end() ? std::string(kDefaultPrice) : it->second;
}

} // namespace fp
