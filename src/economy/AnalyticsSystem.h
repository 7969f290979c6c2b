// Frostpath: the analytics hub. Starts the two analytics services on their delays and turns the
// game's events into analytics events by one table: service 1 (metrics, which also serves the
// remote configuration) gets design, progression, resource, business and advert events; service
// 2 (the event log) named events with typed parameters, once its dependency check passed.
// Events go out only while a game scene runs, the game is in the foreground and the device is
// online; anything else is dropped, not queued.
#pragma once

#include "engine/core/Event.h"
#include "engine/services/OutsideServices.h"
#include "foundation/SingletonBehaviour.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

enum class TutorialStates : int;

class GoodDataObject;
class Quest;
enum class InterstitialPlacementTypes;
enum class RewardedPlacementTypes;
enum class SpecialOfferType;

class AnalyticsSystem : public SingletonBehaviour<AnalyticsSystem>, public IEventable {
    FP_TYPE(AnalyticsSystem, Component)
public:
    static constexpr const char* DeathHourKey = "DeathHour";
    static constexpr int DeathHourLimit = 72;

    bool IsMetricsStarted() const { return _metricsStarted; }
    bool IsEventLogStarted() const { return _eventLogStarted; }
    // Service 2 passed its dependency check (the main menu asks before loading its news).
    bool IsEventLogReady() const { return _check->initialized; }
    // Service 1's remote configuration has arrived.
    bool IsRemoteConfigReady() const { return _metricsStarted && OutsideServices::RemoteConfig().IsReady(); }
    // Foreground and online: every handler of the table starts with this test.
    bool IsReadyToSendEvent() const;
    bool CanSendEvents() const;

    // The one-time markers and the rates of play send through here, without the hub's test.
    void DesignEvent(std::string_view name, float value);

    // The table's handlers.
    void OnDeath();
    void OnShowInterstitial(InterstitialPlacementTypes placement);
    void OnShowRewarded(RewardedPlacementTypes placement);
    void OnShowOffer(SpecialOfferType type);
    void OnTaskComplete(int number, std::string kind);
    void OnStartQuest(Quest* quest, int number);
    void OnCompleteQuest(Quest* quest, int number);
    void OnBuyGoodWithGameCurrency(GoodDataObject* good, int price);
    void OnBuyReviveWithGameCurrency(GoodDataObject* offer, int price);
    void OnBuyCurrencyWithInApp(int amount, std::string type, std::string id);
    void OnInApp(std::string currency, int price, std::string itemType, std::string itemId, std::string cartType);
    void OnAddContainerMoney(int amount);
    void OnAddContainerRVMoney(int amount);
    void OnAddShopRVMoney(int amount);
    void OnNewDay(int day);
    void OnOpenShop();
    void OnGetNewLevel(int level);
    void OnTutorialAction(TutorialStates state);
    void OnGameMinimized(bool isPaused) { _isApplicationOnPause = isPaused; }

    void StartMetrics();
    void StartEventLog();

    void SetEvents() override;
    void ClearEvents() override;
    void Update() override;
    void OnDestroy() override { _wiring.Reset(); }
    static void Describe(TypeBuilder<AnalyticsSystem>& t);

protected:
    void AfterInit() override;

private:
    void Source(int amount, std::string_view kind, bool eventLog);
    void EarnVirtualCurrency(int amount);

    bool _metricsStarted = false;
    bool _eventLogStarted = false;
    bool _isApplicationOnPause = false;
    // Written once by the dependency check's answer, which may come on a worker thread, even
    // after the hub is gone: the answer holds its own share of this state.
    struct EventLogCheck {
        std::atomic<bool> initialized{false};
        std::atomic<bool> failed{false};
        std::mutex lock;
        std::string status;
    };
    std::shared_ptr<EventLogCheck> _check = std::make_shared<EventLogCheck>();
    bool _failureLogged = false;
    EventConnections _wiring;
};

} // namespace fp
