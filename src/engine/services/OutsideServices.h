// Frostpath engine: the services that live outside the game on a phone (haptics, the network,
// advertising, the purchase store, analytics, remote configuration). None of them is reachable
// here, so each has a local stand-in with the shape of the real client; game code reaches them
// only through these interfaces, and tests swap in their own.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
// Finished: watched to the end (a rewarded advert grants its reward); Closed: left early.
enum class AdOutcome { Finished, Closed, Failed };

class IAdvertising {
public:
    virtual ~IAdvertising() = default;
    virtual void SetConsent(GdprConsent gdpr, CcpaConsent ccpa) = 0;
    virtual GdprConsent Gdpr() const = 0;
    virtual CcpaConsent Ccpa() const = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoaded(AdFormat format) const = 0;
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
    virtual void Initialize(const std::vector<std::string>& productIds) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Purchase(const std::string& productId, std::function<void(PurchaseOutcome)> onDone) = 0;
    virtual bool IsOwned(std::string_view productId) const = 0;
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

    static void SetDevice(std::unique_ptr<IDeviceServices> s);
    static void SetHttp(std::unique_ptr<IHttpClient> s);
    static void SetAnalytics(std::unique_ptr<IAnalyticsService> s);
    static void SetRemoteConfig(std::unique_ptr<IRemoteConfig> s);
    static void SetAdvertising(std::unique_ptr<IAdvertising> s);
    static void SetStore(std::unique_ptr<IStore> s);
    // Back to the local stand-ins, made afresh on next use (so they see the current data folder).
    static void Reset();
};

} // namespace fp

