#include "economy/AnalyticsSystem.h"

#include "engine/core/Log.h"
#include "foundation/Initializer.h"
#include "foundation/InternetConnectionSystem.h"

namespace fp {

FP_REGISTER(AnalyticsSystem);

void AnalyticsSystem::Describe(TypeBuilder<AnalyticsSystem>& t) {
    t.Method("StartMetrics", &AnalyticsSystem::StartMetrics);
    t.Method("StartEventLog", &AnalyticsSystem::StartEventLog);
}

void AnalyticsSystem::AfterInit() {
    Invoke("StartMetrics", Initializer::MetricsStartDelay);
    Invoke("StartEventLog", Initializer::EventLogStartDelay);
}

void AnalyticsSystem::StartMetrics() {
    if (_metricsStarted) return;
    _metricsStarted = true;
    OutsideServices::RemoteConfig().Fetch();
    Log::Info("Analytics: metrics service started");
}

void AnalyticsSystem::StartEventLog() {
    _eventLogStarted = true;
    Log::Info("Analytics: event log service started");
}

bool AnalyticsSystem::CanSendEvents() const {
    const InternetConnectionSystem* net = InternetConnectionSystem::Instance();
    return _metricsStarted && net && net->ConnectionStatus();
}

void AnalyticsSystem::DesignEvent(std::string_view name, float value) {
    if (CanSendEvents()) OutsideServices::Analytics().DesignEvent(name, value);
}

void AnalyticsSystem::OnGettingRVMoney(int amount) {
    if (CanSendEvents()) OutsideServices::Analytics().ResourceEvent("Source", "Money", static_cast<float>(amount), "containerRV", "containerRV");
}

void AnalyticsSystem::OnDie() {
    if (CanSendEvents()) OutsideServices::Analytics().DesignEvent("Player_Death", 1);
}

} // namespace fp
