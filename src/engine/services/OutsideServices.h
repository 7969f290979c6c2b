// Frostpath engine: the services that live outside the game on a phone (haptics, the network,
// advertising, the purchase store, analytics, remote configuration). None of them is reachable
// here, so each has a local stand-in with the shape of the real client; game code reaches them
// only through these interfaces, and tests swap in their own.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fp {

// --- Device ---------------------------------------------------------------------------------

enum class HapticKind { LightImpact, MediumImpact, HeavyImpact, Selection };

class IDeviceServices {
public:
    virtual ~IDeviceServices() = default;
    virtual void Haptic(HapticKind kind) = 0;
    // Whether the device has any network at all; the probe decides whether it reaches anything.
    virtual bool IsNetworkReachable() const = 0;
    // The store's update flow exists only on Android phones.
    virtual bool IsAndroid() const { return false; }
};

// One HTTP GET that runs off the main thread; the main thread polls for its outcome.
class IHttpRequest {
public:
    virtual ~IHttpRequest() = default;
    // Nothing while the request runs; then true for a 2xx/3xx answer, false for anything else.
    virtual std::optional<bool> Poll() = 0;
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual std::unique_ptr<IHttpRequest> Get(const std::string& url, float timeoutSeconds) = 0;
};

// --- Analytics and remote configuration -------------------------------------------------------

enum class AnalyticsSeverity { Debug, Info, Warning, Error, Critical };

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void DesignEvent(std::string_view name, float value) = 0;
    virtual void ErrorEvent(AnalyticsSeverity severity, std::string_view message) = 0;
    // Earned ("Source") or spent ("Sink") currency.
    virtual void ResourceEvent(std::string_view flow, std::string_view currency, float amount, std::string_view itemType,
                               std::string_view itemId) = 0;
    virtual void CustomEvent(std::string_view name, const nlohmann::json& fields) = 0;
    // A design event that counts an occurrence without a value.
    virtual void DesignMark(std::string_view name) { DesignEvent(name, 0); }
    // status: "Start", "Complete" or "Fail".
    virtual void ProgressionEvent(std::string_view /*status*/, std::string_view /*name*/) {}
    virtual void BusinessEvent(std::string_view /*currency*/, int /*amountCents*/, std::string_view /*itemType*/,
                               std::string_view /*itemId*/, std::string_view /*cartType*/) {}
    // action: "Show" or "RewardReceived"; adType: "Interstitial" or "RewardedVideo".
    virtual void AdEvent(std::string_view /*action*/, std::string_view /*adType*/, std::string_view /*network*/,
                         std::string_view /*placement*/) {}
};

// The second analytics service: named events with typed parameters, after a dependency check
// that answers once, possibly off the main thread.
struct EventParameter {
    std::string name;
    std::variant<std::string, long long> value;
};

class IEventLog {
public:
    virtual ~IEventLog() = default;
    // The answer may come on any thread; available is false with a status for anything else.
    virtual void CheckDependencies(std::function<void(bool available, std::string status)> onDone) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) = 0;
    // The service's own fetched configuration (the main menu's news text).
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
};

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    // Starts fetching; the values become ready a little later, as with a real service.
    virtual void Fetch() = 0;
    virtual bool IsReady() const = 0;
    // The value as text, or the default when the key is missing (or nothing is ready).
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
};

// --- Advertising -------------------------------------------------------------------------------

enum class GdprConsent { Unknown, Personalized, NonPersonalized };
enum class CcpaConsent { Unknown, OptIn, OptOut };
enum class AdFormat { Interstitial, Rewarded };
// Finished: watched to the end (a rewarded advert grants its reward); Closed: left early;
// Failed: the advert could not be shown after all.
enum class AdOutcome { Finished, Closed, Failed };

class IAdvertising {
public:
    virtual ~IAdvertising() = default;
    virtual void SetConsent(GdprConsent gdpr, CcpaConsent ccpa) = 0;
    virtual GdprConsent Gdpr() const = 0;
    virtual CcpaConsent Ccpa() const = 0;
    virtual void Initialize() = 0;
    // The application key of the network; any key is accepted here.
    virtual void SetAppKey(std::string_view /*key*/) {}
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoaded(AdFormat format) const = 0;
    // Whether the network allows a rewarded advert for this placement now (caps per placement).
    virtual bool CanShow(AdFormat /*format*/, std::string_view /*placement*/) const { return true; }
    // Shows a loaded advert; the callback runs on the main thread when it is over.
    virtual bool Show(AdFormat format, std::string_view placement, std::function<void(AdOutcome)> onDone) = 0;
    virtual bool IsShowing() const = 0;
    // Advances loading and showing by real seconds; the game calls it every frame.
    virtual void Tick(float realSeconds) = 0;
};

// --- Purchase store ----------------------------------------------------------------------------

enum class PurchaseOutcome { Success, Cancelled, Failed };

class IStore {
public:
    virtual ~IStore() = default;
    // Starts connecting; IsInitialized turns true when the store answered (later, as a real one).
    virtual void Initialize(const std::vector<std::string>& productIds) = 0;
    virtual bool IsInitialized() const = 0;
    // The answer comes later with a message for the log; it may come after its asker is gone.
    virtual void Purchase(const std::string& productId,
                          std::function<void(PurchaseOutcome, const std::string& message)> onDone) = 0;
    virtual bool IsOwned(std::string_view productId) const = 0;
    // The price as the store shows it in the player's currency; empty while unknown.
    virtual std::string LocalizedPrice(std::string_view /*productId*/) const { return {}; }
    // Advances connecting and pending answers by real seconds; the game calls it every frame.
    virtual void Tick(float /*realSeconds*/) {}
};

// --- App store flows and local notifications ---------------------------------------------------

class IAppStoreFlows {
public:
    virtual ~IAppStoreFlows() = default;
    // The review flow: a request, then the launch with what the request returned.
    virtual void RequestReview(std::function<void(bool ok)> onDone) = 0;
    virtual void LaunchReview(std::function<void()> onDone) = 0;
    // The immediate in-app update: the update information, then the blocking flow.
    virtual void RequestUpdateInfo(std::function<void(bool ok)> onDone) = 0;
    virtual void StartImmediateUpdate(std::function<void()> onDone) = 0;
};

struct LocalNotification {
    std::string title, text;
    std::chrono::system_clock::time_point fireTime;
    std::string smallIcon, largeIcon, data;
};

class INotifications {
public:
    virtual ~INotifications() = default;
    virtual void RegisterChannel(std::string_view id, std::string_view name, std::string_view description) = 0;
    virtual void CancelAll() = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual const std::vector<LocalNotification>& Pending() const = 0;
};

// --- The locator ---------------------------------------------------------------------------------

// Each getter makes the local stand-in on first use; tests install their own and reset afterwards.
class OutsideServices {
public:
    static IDeviceServices& Device();
    static IHttpClient& Http();
    static IAnalyticsService& Analytics();
    static IRemoteConfig& RemoteConfig();
    static IAdvertising& Advertising();
    static IStore& Store();
    static IEventLog& EventLog();
    static IAppStoreFlows& AppStore();
    static INotifications& Notifications();

    static void SetDevice(std::unique_ptr<IDeviceServices> s);
    static void SetHttp(std::unique_ptr<IHttpClient> s);
    static void SetAnalytics(std::unique_ptr<IAnalyticsService> s);
    static void SetRemoteConfig(std::unique_ptr<IRemoteConfig> s);
    static void SetAdvertising(std::unique_ptr<IAdvertising> s);
    static void SetStore(std::unique_ptr<IStore> s);
    static void SetEventLog(std::unique_ptr<IEventLog> s);
    static void SetAppStore(std::unique_ptr<IAppStoreFlows> s);
    static void SetNotifications(std::unique_ptr<INotifications> s);
    // Back to the local stand-ins, made afresh on next use (so they see the current data folder).
    static void Reset();
};

} // namespace fp

