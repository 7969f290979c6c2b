/*
 * Turns events raised across the game into reports for two outside services, a metrics service and
 * an event log. SetEvents connects the game's events to the handlers, which check that reports can
 * go out, build a name or a set of values and send it. The event log is used only once its
 * dependency check has succeeded; that result sits in a block shared with the service's callback,
 * which may run on another thread. Reports that come up while the game is minimized or offline are
 * dropped by the event handlers, not queued.
 */
#include "economy/AnalyticsSystem.h"

#include "economy/AdsSystem.h"
#include "economy/RemoveAdsOfferUI.h"
#include "economy/Shop.h"
#include "economy/ShopGoods.h"
#include "economy/ShopUI.h"
#include "economy/SpecialOffers.h"
#include "engine/core/Log.h"
#include "engine/runner/Services.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "foundation/InternetConnectionSystem.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/ContainerItemsView.h"
#include "items/ContextMenuView.h"
#include "items/InventoryDragHandler.h"
#include "items/InventoryManager.h"
#include "player/HealthController.h"
#include "player/Vision.h"
#include "progression/LevelUpWindow.h"
#include "progression/NoteWindow.h"
#include "progression/PlayerLevelSystem.h"
#include "progression/Quest.h"
#include "progression/QuestSystem.h"
#include "progression/TaskRewardWindow.h"
#include "progression/TaskSystem.h"
#include "progression/TutorialUI.h"
#include "screens/AboutGameWindow.h"
#include "screens/GameOverUI.h"
#include "screens/MainMenuUI.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(AnalyticsSystem);

namespace {
// Both services are looked up for each report, so no reference is kept past
// OutsideServices::Reset.
IAnalyticsService& Metrics() { return OutsideServices::Analytics(); }
IEventLog& EventLog() { return OutsideServices::EventLog(); }
constexpr const char* kNetwork = "Ads";
constexpr const char* kMoney = "Money";
} // namespace

void AnalyticsSystem::Describe(TypeBuilder<AnalyticsSystem>& t) {
    t.ReadOnly("IsEventLogReady", &AnalyticsSystem::IsEventLogReady);
    // Both names are used by Invoke in AfterInit and must match the strings there.
    t.Method("StartMetrics", &AnalyticsSystem::StartMetrics);
    t.Method("StartEventLog", &AnalyticsSystem::StartEventLog);
}

void AnalyticsSystem::AfterInit() {
    Invoke("StartMetrics", Initializer::MetricsStartDelay);
    Invoke("StartEventLog", Initializer::EventLogStartDelay);
}

void AnalyticsSystem::StartMetrics() {
    // Set once and not cleared here, so a repeated call does not fetch the remote configuration
    // again.
    if (_metricsStarted) return;
    _metricsStarted = true;
    // This fetch also matters to the adverts: AdsSystem keeps asking the same service whether it
    // is ready before it reads its gap and switches.
    OutsideServices::RemoteConfig().Fetch();
    Log::Info("Analytics: metrics service started");
}

void AnalyticsSystem::StartEventLog() {
    if (_eventLogStarted) return;
    _eventLogStarted = true;
    Log::Info("Analytics: event log service started");
    // The answer may come on the service's own thread: it only sets the flags, and the main thread
    // logs a failure on its next frame.
    EventLog().CheckDependencies([check = _check](bool available, std::string status) {
        if (available) {
            // From here on the handlers send to the event log as well; until then they send to the
            // metrics service alone.
            check->initialized = true;
            return;
        }
        {
            std::lock_guard lock(check->lock);
            check->status = std::move(status);
        }
        // Raised only after the status text is stored, so once Update sees the flag the text is
        // complete.
        check->failed = true;
    });
}

void AnalyticsSystem::Update() {
    // Logs the failure once and then returns early on each later frame.
    if (_failureLogged || !_check->failed) return;
    _failureLogged = true;
    // Pairs with the lock in the callback, which writes the text from what may be another thread.
    std::lock_guard lock(_check->lock);
    Log::Warning("Analytics: the event log's dependencies are not resolved: {}", _check->status);
}

bool AnalyticsSystem::IsReadyToSendEvent() const {
    const InternetConnectionSystem* net = InternetConnectionSystem::Instance();
    // A missing connection system counts as offline. This does not look at whether the metrics
    // service has been started; CanSendEvents does, but takes no account of the game being
    // minimized.
    return !_isApplicationOnPause && net && net->ConnectionStatus();
}

bool AnalyticsSystem::CanSendEvents() const {
    const InternetConnectionSystem* net = InternetConnectionSystem::Instance();
    return _metricsStarted && net && net->ConnectionStatus();
}

void AnalyticsSystem::DesignEvent(std::string_view name, float value) {
    if (CanSendEvents()) Metrics().DesignEvent(name, value);
}

// --- The table ---------------------------------------------------------------------------------

void AnalyticsSystem::OnDeath() {
    // The preferences are needed below, so without the services there is nothing to check the
    // death against.
    if (!IsReadyToSendEvent() || !Services::Installed()) return;
    const TimeSystem* clock = TimeSystem::Instance();
    // Without a clock the death counts as hour 0 and so as an early one.
    const int hours = clock ? clock->GetHoursSinceStart() : 0;
    Preferences& prefs = Services::Prefs();
    // Only the first death of an installation, and only early in a game.
    if (hours > DeathHourLimit || prefs.HasKey(DeathHourKey)) return;
    // Stored only when a death is reported. A late death returns before this, so an early death in
    // another game can still be the one that counts.
    prefs.SetInt(DeathHourKey, 1);
    Metrics().DesignMark(fmt::format("DeathHour_{}", hours % 6));
}

void AnalyticsSystem::OnShowInterstitial(InterstitialPlacementTypes placement) {
    if (IsReadyToSendEvent()) Metrics().AdEvent("Show", "Interstitial", kNetwork, EnumName(placement));
}

void AnalyticsSystem::OnShowRewarded(RewardedPlacementTypes placement) {
    if (!IsReadyToSendEvent()) return;
    // Both at the start: the reward is counted as received whether or not the advert is watched.
    Metrics().AdEvent("Show", "RewardedVideo", kNetwork, EnumName(placement));
    Metrics().AdEvent("RewardReceived", "RewardedVideo", kNetwork, EnumName(placement));
}

void AnalyticsSystem::OnTaskComplete(int number, std::string kind) {
    // Number 4 with the kind "Hunt" is sent as Task_4_Hunt, so each pair of number and kind has a
    // name of its own.
    if (IsReadyToSendEvent()) Metrics().DesignEvent(fmt::format("Task_{}_{}", number, kind), 1);
}

void AnalyticsSystem::OnStartQuest(Quest* quest, int number) {
    // The quest is tested before its kind is read, so an event without a quest sends nothing.
    if (IsReadyToSendEvent() && quest) Metrics().DesignEvent(fmt::format("Start_Quest_{}_{}", number, EnumName(quest->Kind)), 1);
}

void AnalyticsSystem::OnCompleteQuest(Quest* quest, int number) {
    if (IsReadyToSendEvent() && quest) Metrics().DesignEvent(fmt::format("Complete_Quest_{}_{}", number, EnumName(quest->Kind)), 1);
}

void AnalyticsSystem::OnBuyGoodWithGameCurrency(GoodDataObject* good, int price) {
    if (!IsReadyToSendEvent() || !good) return;
    // The id comes from the enum's name and not from translated text, so it is the same in every
    // language.
    const std::string id(EnumName(good->LocalName));
    // The dependency check may have failed or still be running. The event log is skipped then, but
    // the metrics report below still goes out.
    if (_check->initialized)
        EventLog().LogEvent("spend_virtual_currency", {{"item_name", id}, {"value", price}, {"virtual_currency_name", kMoney}});
    Metrics().ResourceEvent("Sink", kMoney, static_cast<float>(price), EnumName(good->GoodType), id);
}

void AnalyticsSystem::OnBuyReviveWithGameCurrency(GoodDataObject* offer, int price) {
    if (!IsReadyToSendEvent()) return;
    if (_check->initialized)
        EventLog().LogEvent("spend_virtual_currency", {{"item_name", "Revive"}, {"value", price}, {"virtual_currency_name", kMoney}});
    // Unlike a shop good, the offer may be null here: the revive is still reported, under the type
    // "Currency".
    Metrics().ResourceEvent("Sink", kMoney, static_cast<float>(price), offer ? EnumName(offer->GoodType) : "Currency", "ReviveCoins");
}

void AnalyticsSystem::EarnVirtualCurrency(int amount) {
    // Tests only the event log. The callers have already made sure that the game is online and not
    // minimized.
    if (_check->initialized) EventLog().LogEvent("earn_virtual_currency", {{"value", amount}, {"virtual_currency_name", kMoney}});
}

void AnalyticsSystem::OnBuyCurrencyWithInApp(int amount, std::string type, std::string id) {
    if (!IsReadyToSendEvent()) return;
    EarnVirtualCurrency(amount);
    // The amount is the coins received. What the player paid for them is reported separately
    // through OnInApp.
    Metrics().ResourceEvent("Source", kMoney, static_cast<float>(amount), type, id);
}

void AnalyticsSystem::OnInApp(std::string currency, int price, std::string itemType, std::string itemId, std::string cartType) {
    if (!IsReadyToSendEvent()) return;
    if (_check->initialized)
        EventLog().LogEvent("Purchase", {{"currency", currency}, {"price", price}, {"type", itemType}, {"id", itemId}});
    // The metrics service gets the price times 100 and the event log gets it as it is: a price of
    // 3 goes out as 300 here and as 3 above.
    Metrics().BusinessEvent(currency, price * 100, itemType, itemId, cartType);
}

void AnalyticsSystem::Source(int amount, std::string_view kind, bool eventLog) {
    if (!IsReadyToSendEvent()) return;
    // Rewards for tasks and levels pass false and reach only the metrics service; container and
    // shop money reaches both.
    if (eventLog) EarnVirtualCurrency(amount);
    // The kind serves as both the item type and the item id, since these coins have no separate
    // product behind them.
    Metrics().ResourceEvent("Source", kMoney, static_cast<float>(amount), kind, kind);
}

void AnalyticsSystem::OnAddContainerMoney(int amount) { Source(amount, "container", true); }
void AnalyticsSystem::OnAddContainerRVMoney(int amount) { Source(amount, "containerRV", true); }
void AnalyticsSystem::OnAddShopRVMoney(int amount) { Source(amount, "shopRV", true); }

void AnalyticsSystem::OnNewDay(int) {
    const TimeSystem* clock = TimeSystem::Instance();
    // The day is read from the clock and not from the event's argument. It is padded to three
    // digits, so day 7 becomes "007" and sorts ahead of "012".
    if (IsReadyToSendEvent() && clock) Metrics().ProgressionEvent("Start", fmt::format("{:03}", clock->ActiveDay()));
}

void AnalyticsSystem::OnOpenShop() {
    if (!IsReadyToSendEvent()) return;
    Metrics().DesignEvent("OnOpenShop", 1);
    const SaveSystem* save = SaveSystem::Instance();
    // The count is only read here. Without a save system it is 0, which matches none of the marks
    // below. The cast is there because Tutorial is reached through a const pointer.
    const int openings = save ? const_cast<SaveSystem*>(save)->Tutorial().ShopOpeningCount : 0;
    // Every opening sends the plain event above, but only the first, second, third and fifth add a
    // mark of their own: the third sends OpenShop_3, the fourth nothing more.
    if (openings == 1 || openings == 2 || openings == 3 || openings == 5) Metrics().DesignMark(fmt::format("OpenShop_{}", openings));
}

void AnalyticsSystem::OnShowOffer(SpecialOfferType type) {
    if (!IsReadyToSendEvent()) return;
    if (_check->initialized) EventLog().LogEvent("ShowOffer", {{"offer_type", std::string(EnumName(type))}});
    // The offer's type is part of the name here, while the event log has one event name with the
    // type as a value.
    Metrics().DesignMark(fmt::format("Open_Offer_{}", EnumName(type)));
}

void AnalyticsSystem::OnTutorialAction(TutorialStates state) {
    if (!IsReadyToSendEvent()) return;
    // The enum's numeric value goes into both reports, so renumbering TutorialStates would change
    // what the numbers stand for in data already collected.
    const int number = static_cast<int>(state);
    if (_check->initialized) EventLog().LogEvent("Tutorial", {{"tutorial_number", number}, {"state", std::string(EnumName(state))}});
    Metrics().ProgressionEvent("Complete", std::to_string(number));
}

void AnalyticsSystem::OnGetNewLevel(int level) {
    // The level is padded to four digits below where days use three, so level 12 is sent as "0012"
    // and day 12 as "012".
    if (!IsReadyToSendEvent()) return;
    if (_check->initialized) EventLog().LogEvent("level_up", {{"character", "Hero"}, {"level", level}});
    // Reported as Fail by the game's long-standing analytics setup, which dashboards rely on.
    Metrics().ProgressionEvent("Fail", fmt::format("{:04}", level));
}

// --- Wiring ---------------------------------------------------------------------------------------

void AnalyticsSystem::SetEvents() {
    // Cleared first, so wiring again does not make each event report twice.
    _wiring.Reset();
    _wiring.Add(HealthController::OnDie, this, &AnalyticsSystem::OnDeath);
    _wiring.Add(AdsSystem::OnShowInterstitial, this, &AnalyticsSystem::OnShowInterstitial);
    _wiring.Add(AdsSystem::OnShowRewarded, this, &AnalyticsSystem::OnShowRewarded);
    _wiring.Add(TaskSystem::OnQuestComplete, this, &AnalyticsSystem::OnTaskComplete);
    _wiring.Add(QuestSystem::OnNewQuest, this, &AnalyticsSystem::OnStartQuest);
    _wiring.Add(QuestSystem::OnCompleteQuest, this, &AnalyticsSystem::OnCompleteQuest);
    _wiring.Add(Shop::OnBuyGoodWithGameCurrency, this, &AnalyticsSystem::OnBuyGoodWithGameCurrency);
    _wiring.Add(GameOverUI::OnBuyReviveWithGameCurrency, this, &AnalyticsSystem::OnBuyReviveWithGameCurrency);
    // These events have the same arguments, so the loop goes over their addresses and gives them
    // one handler.
    for (auto* coins : {&Shop::OnBuyCurrencyWithInApp, &SpecialOffers::OnBuyCurrencyWithInApp, &GameOverUI::OnBuyCurrencyWithInApp})
        _wiring.Add(*coins, this, &AnalyticsSystem::OnBuyCurrencyWithInApp);
    // Each of these reports a purchase through the same handler. A new purchase event has to be
    // added to this list, or its sales go unreported here.
    for (auto* purchase : {&Shop::OnInApp, &SpecialOffers::OnInApp, &GameOverUI::OnInApp, &NoteWindow::OnBuyCoffee,
                          &RemoveAdsOfferUI::OnBuyRemoveAds, &MainMenuUI::OnBuyRemoveAds, &AboutGameWindow::OnBuyCoffee})
        _wiring.Add(*purchase, this, &AnalyticsSystem::OnInApp);
    // Money picked up in any of these four ways is reported under the one kind "container".
    for (auto* found : {&InventoryDragHandler::OnGettingMoney, &ContextMenuView::OnGettingMoney, &InventoryManager::OnGettingMoney,
                        &Vision::OnGettingMoney})
        _wiring.Add(*found, this, &AnalyticsSystem::OnAddContainerMoney);
    _wiring.Add(ContainerItemsView::OnGettingRVMoney, this, &AnalyticsSystem::OnAddContainerRVMoney);
    _wiring.Add(Shop::OnAddRVMoney, this, &AnalyticsSystem::OnAddShopRVMoney);
    // Lambdas are used here because the events carry only the amount; the kind and the choice to
    // leave out the event log are filled in on the spot.
    _wiring.Add(TaskRewardWindow::AddTaskRewardMoney, [this](int amount) { Source(amount, "task", false); });
    _wiring.Add(TaskRewardWindow::AddTaskRewardRVMoney, [this](int amount) { Source(amount, "taskRV", false); });
    _wiring.Add(LevelUpWindow::AddPlayerLevelRewardWindow, [this](int amount) { Source(amount, "levelup", false); });
    _wiring.Add(TimeSystem::NewDay, this, &AnalyticsSystem::OnNewDay);
    _wiring.Add(ShopUI::OnOpenShop, this, &AnalyticsSystem::OnOpenShop);
    _wiring.Add(SpecialOffers::OnStartShowOffer, this, &AnalyticsSystem::OnShowOffer);
    _wiring.Add(PlayerLevelSystem::OnUpdateLevel, this, &AnalyticsSystem::OnGetNewLevel);
    _wiring.Add(TutorialUI::OnFinishTutorialAction, this, &AnalyticsSystem::OnTutorialAction);
    _wiring.Add(GameController::OnGameMinimized, this, &AnalyticsSystem::OnGameMinimized);
}

void AnalyticsSystem::ClearEvents() { _wiring.Reset(); }

} // namespace fp
