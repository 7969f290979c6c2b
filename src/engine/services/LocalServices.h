// Frostpath engine: the local stand-ins behind OutsideServices. They behave like the real
// clients as far as the game can tell (delays, callbacks, outcomes) and leave a trace in the log
// or the data folder, so every flow can be run and checked on a desktop.
#pragma once

#include "engine/services/OutsideServices.h"

#include <atomic>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

namespace fp {

// Haptics become log lines; the network counts as reachable when any interface but the
// loopback is up.
class DesktopDevice final : public IDeviceServices {
public:
    void Haptic(HapticKind kind) override;
    bool IsNetworkReachable() const override;
};

// libcurl on worker threads; the result is read on the main thread by Poll. A worker stays for
// the next request once its own is answered or dropped: the connectivity probe asks every few
// seconds, and a thread started each time cost the frame that asked a few heap allocations.
class CurlHttpClient final : public IHttpClient {
public:
    CurlHttpClient();
    // Cancels what is still running and waits for the workers; a request still held answers false.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::unique_ptr<IHttpRequest> Get(const std::string& url, float timeoutSeconds) override;

    class Workers;

private:
    std::shared_ptr<Workers> _workers; // shared with the requests, which may outlive the client
};

// One JSON object per line in analytics.jsonl in the data folder (the log when there is none).
class JsonLinesAnalytics final : public IAnalyticsService {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    explicit JsonLinesAnalytics(std::filesystem::path folder);

    void DesignEvent(std::string_view name, float value) override;
    void ErrorEvent(AnalyticsSeverity severity, std::string_view message) override;
    void ResourceEvent(std::string_view flow, std::string_view currency, float amount, std::string_view itemType,
                       std::string_view itemId) override;
    void CustomEvent(std::string_view name, const nlohmann::json& fields) override;
    void DesignMark(std::string_view name) override;
    void ProgressionEvent(std::string_view status, std::string_view name) override;
    void BusinessEvent(std::string_view currency, int amountCents, std::string_view itemType, std::string_view itemId,
                       std::string_view cartType) override;
    void AdEvent(std::string_view action, std::string_view adType, std::string_view network, std::string_view placement) override;

private:
    void Append(nlohmann::json line);
    std::filesystem::path _file;
};

// The second service writes to the same analytics.jsonl, marked as service 2. Its dependency
// check answers from a worker thread a moment later, as the real one does; an
// "eventlog_sandbox.json" of {"status": "missing"} in the data folder makes it fail. Its fetched
// configuration ("news") comes from remote_config.json like the first service's.
class JsonLinesEventLog final : public IEventLog {
public:
    static constexpr std::string_view kSandboxFile = "eventlog_sandbox.json";
    JsonLinesEventLog(std::filesystem::path dataFolder, std::filesystem::path contentFolder);
    ~JsonLinesEventLog() override;

    void CheckDependencies(std::function<void(bool available, std::string status)> onDone) override;
    void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;

private:
    std::filesystem::path _dataFolder, _contentFolder, _file;
    std::thread _check;
};

// The review and update flows succeed at once and leave a line in the log and in
// app_store.jsonl in the data folder.
class LoggedAppStore final : public IAppStoreFlows {
public:
    static constexpr std::string_view kFileName = "app_store.jsonl";
    explicit LoggedAppStore(std::filesystem::path dataFolder);
    void RequestReview(std::function<void(bool ok)> onDone) override;
    void LaunchReview(std::function<void()> onDone) override;
    void RequestUpdateInfo(std::function<void(bool ok)> onDone) override;
    void StartImmediateUpdate(std::function<void()> onDone) override;

private:
    void Note(std::string_view flow);
    std::filesystem::path _file;
};

// The pending notifications live in notifications.json in the data folder (rewritten at every
// change, so they outlast the run as a device's would) and each change is logged.
class FileNotifications final : public INotifications {
public:
    static constexpr std::string_view kFileName = "notifications.json";
    explicit FileNotifications(std::filesystem::path dataFolder);
    void RegisterChannel(std::string_view id, std::string_view name, std::string_view description) override;
    void CancelAll() override;
    void Schedule(const LocalNotification& notification) override;
    const std::vector<LocalNotification>& Pending() const override { return _pending; }

private:
    void Write() const;
    std::filesystem::path _file;
    std::string _channel;
    std::vector<LocalNotification> _pending;
};

// remote_config.json from the data folder when it has one, else from the content folder;
// ready a short real-time delay after Fetch. A broken file gives an empty (but ready) table,
// so every reader falls back to its default.
class LocalRemoteConfig final : public IRemoteConfig {
public:
    static constexpr std::string_view kFileName = "remote_config.json";
    LocalRemoteConfig(std::filesystem::path dataFolder, std::filesystem::path contentFolder, float readyDelay = 1.0f);

    void Fetch() override;
    bool IsReady() const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;

private:
    std::filesystem::path _dataFolder, _contentFolder;
    float _readyDelay;
    double _readyAt = -1;
    std::map<std::string, std::string, std::less<>> _values;
};

// Adverts that take a few seconds to load and to show, then report their outcome. The outcome
// and the times come from ads_sandbox.json in the data folder, read again before every show so
// a tester can change the answer while the game runs:
//   {"outcome": "finished" | "closed" | "failed" | "nofill", "loadSeconds": 2, "showSeconds": 3}
// "failed" loads but fails when shown; "nofill" never loads anything.
class LocalAdvertising final : public IAdvertising {
public:
    static constexpr std::string_view kFileName = "ads_sandbox.json";
    explicit LocalAdvertising(std::filesystem::path dataFolder);

    void SetConsent(GdprConsent gdpr, CcpaConsent ccpa) override;
    GdprConsent Gdpr() const override { return _gdpr; }
    CcpaConsent Ccpa() const override { return _ccpa; }
    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    bool IsLoaded(AdFormat format) const override;
    bool Show(AdFormat format, std::string_view placement, std::function<void(AdOutcome)> onDone) override;
    bool IsShowing() const override { return static_cast<bool>(_onDone); }
    void Tick(float realSeconds) override;
    // The script's and the tests' way to change the next answers.
    void SetOutcome(AdOutcome outcome, bool noFill = false);

private:
    void ReadSettings();
    std::filesystem::path _file;
    bool _noFill = false;
    GdprConsent _gdpr = GdprConsent::Unknown;
    CcpaConsent _ccpa = CcpaConsent::Unknown;
    bool _initialized = false;
    float _loadSeconds = 2, _showSeconds = 3;
    AdOutcome _outcome = AdOutcome::Finished;
    float _loadLeft[2] = {0, 0};
    bool _loaded[2] = {false, false};
    float _showLeft = 0;
    std::function<void(AdOutcome)> _onDone;
};

// A store that sells anything; it connects a moment after Initialize and answers every purchase
// a moment after it was asked. Answers, delays and prices come from store_sandbox.json in the
// data folder, read at every purchase:
//   {"outcome": "success" | "cancel" | "failure", "products": {"BunchofCoins": "cancel"},
//    "initSeconds": 1, "answerSeconds": 0.5, "prices": {"BunchofCoins": "1,99 €"}}
class SandboxStore final : public IStore {
public:
    static constexpr std::string_view kFileName = "store_sandbox.json";
    static constexpr std::string_view kDefaultPrice = "$0.99";
    explicit SandboxStore(std::filesystem::path dataFolder);

    void Initialize(const std::vector<std::string>& productIds) override;
    bool IsInitialized() const override { return _initialized; }
    void Purchase(const std::string& productId,
                  std::function<void(PurchaseOutcome, const std::string& message)> onDone) override;
    bool IsOwned(std::string_view productId) const override;
    std::string LocalizedPrice(std::string_view productId) const override;
    void Tick(float realSeconds) override;

private:
    struct Pending {
        std::string product;
        PurchaseOutcome outcome;
        float left;
        std::function<void(PurchaseOutcome, const std::string&)> onDone;
    };
    nlohmann::json Settings() const;
    PurchaseOutcome OutcomeFor(const nlohmann::json& settings, const std::string& productId) const;
    std::filesystem::path _dataFolder;
    bool _initialized = false;
    bool _connecting = false;
    float _initLeft = 0;
    std::map<std::string, std::string, std::less<>> _prices;
    std::deque<Pending> _pending;
    std::set<std::string, std::less<>> _owned;
};

} // namespace fp
