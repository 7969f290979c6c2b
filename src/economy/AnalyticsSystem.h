// Frostpath: the gateway to the two analytics services. Service 1 (metrics) also carries the
// remote configuration the clock and the scene controller read; service 2 is the event log.
// Events go out only once a service has started and while the device is online.
#pragma once

#include "engine/services/OutsideServices.h"
#include "foundation/SingletonBehaviour.h"

#include <string_view>

namespace fp {

class AnalyticsSystem : public SingletonBehaviour<AnalyticsSystem> {
    FP_TYPE(AnalyticsSystem, Component)
public:
    bool IsMetricsStarted() const { return _metricsStarted; }
    bool IsEventLogStarted() const { return _eventLogStarted; }
    // Service 1's remote configuration has arrived.
    bool IsRemoteConfigReady() const { return _metricsStarted && OutsideServices::RemoteConfig().IsReady(); }
    bool CanSendEvents() const;

    void DesignEvent(std::string_view name, float value);
    // Coins earned from a container's rewarded advert.
    void OnGettingRVMoney(int amount);
    // The player died (the health controller's death event).
    void OnDie();

    void StartMetrics();
    void StartEventLog();

    static void Describe(TypeBuilder<AnalyticsSystem>& t);

protected:
    void AfterInit() override;

private:
    bool _metricsStarted = false;
    bool _eventLogStarted = false;
};

} // namespace fp
