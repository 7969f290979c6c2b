#include "engine/services/OutsideServices.h"

#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "engine/services/LocalServices.h"

namespace fp {

namespace {
struct Slots {
    std::unique_ptr<IDeviceServices> device;
    std::unique_ptr<IHttpClient> http;
    std::unique_ptr<IAnalyticsService> analytics;
    std::unique_ptr<IRemoteConfig> remoteConfig;
    std::unique_ptr<IAdvertising> advertising;
    std::unique_ptr<IStore> store;
    std::unique_ptr<IEventLog> eventLog;
    std::unique_ptr<IAppStoreFlows> appStore;
    std::unique_ptr<INotifications> notifications;
};
Slots& S() {
    // Built on the first call, so code running during static initialisation elsewhere can already
    // ask for a service.
    static Slots s;
    return s;
}
std::filesystem::path DataFolder() { return Services::Installed() ? Services::DataFolder() : std::filesystem::path{}; }
std::filesystem::path ContentFolder() {
    if (Engine* e = Engine::TryCurrent()) return e->GetContent().Root();
    return FROSTPATH_SOURCE_CONTENT;
}
template <class T, class Make>
T& Get(std::unique_ptr<T>& slot, Make make) {
    if (!slot) slot = make();
    return *slot;
}
} // namespace

IDeviceServices& OutsideServices::Device() { return Get(S().device, [] { return std::make_unique<DesktopDevice>(); }); }
IHttpClient& OutsideServices::Http() { return Get(S().http, [] { return std::make_unique<CurlHttpClient>(); }); }
IAnalyticsService& OutsideServices::Analytics() {
    return Get(S().analytics, [] { return std::make_unique<JsonLinesAnalytics>(DataFolder()); });
}
IRemoteConfig& OutsideServices::RemoteConfig() {
    return Get(S().remoteConfig, [] { return std::make_unique<LocalRemoteConfig>(DataFolder(), ContentFolder()); });
}
IAdvertising& OutsideServices::Advertising() {
    return Get(S().advertising, [] { return std::make_unique<LocalAdvertising>(DataFolder()); });
}
IStore& OutsideServices::Store() { return Get(S().store, [] { return std::make_unique<SandboxStore>(DataFolder()); }); }
IEventLog& OutsideServices::EventLog() {
    return Get(S().eventLog, [] { return std::make_unique<JsonLinesEventLog>(DataFolder(), ContentFolder()); });
}
IAppStoreFlows& OutsideServices::AppStore() {
    return Get(S().appStore, [] { return std::make_unique<LoggedAppStore>(DataFolder()); });
}
INotifications& OutsideServices::Notifications() {
    return Get(S().notifications, [] { return std::make_unique<FileNotifications>(DataFolder()); });
}

void OutsideServices::SetDevice(std::unique_ptr<IDeviceServices> s) { S().device = std::move(s); }
void OutsideServices::SetHttp(std::unique_ptr<IHttpClient> s) { S().http = std::move(s); }
void OutsideServices::SetAnalytics(std::unique_ptr<IAnalyticsService> s) { S().analytics = std::move(s); }
void OutsideServices::SetRemoteConfig(std::unique_ptr<IRemoteConfig> s) { S().remoteConfig = std::move(s); }
void OutsideServices::SetAdvertising(std::unique_ptr<IAdvertising> s) { S().advertising = std::move(s); }
void OutsideServices::SetStore(std::unique_ptr<IStore> s) { S().store = std::move(s); }
void OutsideServices::SetEventLog(std::unique_ptr<IEventLog> s) { S().eventLog = std::move(s); }
void OutsideServices::SetAppStore(std::unique_ptr<IAppStoreFlows> s) { S().appStore = std::move(s); }
void OutsideServices::SetNotifications(std::unique_ptr<INotifications> s) { S().notifications = std::move(s); }

// Assigning fresh Slots destroys the held services one by one, in the order the members are
// declared.
void OutsideServices::Reset() { S() = Slots{}; }

} // namespace fp
