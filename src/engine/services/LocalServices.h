// Frostpath engine: the local stand-ins behind OutsideServices. They behave like the real
// clients as far as the game can tell (delays, callbacks, outcomes) and leave a trace in the log
// or the data folder, so every flow can be run and checked on a desktop.
#pragma once

#include "engine/services/OutsideServices.h"

#include <filesystem>
#include <map>
#include <set>

namespace fp {

// Haptics become log lines; the network counts as reachable when any interface but the
// loopback is up.
class DesktopDevice final : public IDeviceServices {
public:
    void Haptic(HapticKind kind) override;
    bool IsNetworkReachable() const override;
};

// libcurl on a worker thread per request; the result is read on the main thread by Poll.
class CurlHttpClient final : public IHttpClient {
public:
    std::unique_ptr<IHttpRequest> Get(const std::string& url, float timeoutSeconds) override;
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

private:
    void Append(nlohmann::json line);
    std::filesystem::path _file;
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
// and the times come from ads_sandbox.json in the data folder:
//   {"outcome": "finished" | "closed" | "failed", "loadSeconds": 2, "showSeconds": 3}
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

private:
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

// A store that sells anything; the answer comes from store_sandbox.json in the data folder:
//   {"outcome": "success" | "cancel" | "failure", "products": {"coins_100": "cancel"}}
class SandboxStore final : public IStore {
public:
    static constexpr std::string_view kFileName = "store_sandbox.json";
    explicit SandboxStore(std::filesystem::path dataFolder);

    void Initialize(const std::vector<std::string>& productIds) override;
    bool IsInitialized() const override { return _initialized; }
    void Purchase(const std::string& productId, std::function<void(PurchaseOutcome)> onDone) override;
    bool IsOwned(std::string_view productId) const override;

private:
    PurchaseOutcome OutcomeFor(const std::string& productId) const;
    std::filesystem::path _dataFolder;
    bool _initialized = false;
    std::set<std::string, std::less<>> _owned;
};

} // namespace fp
