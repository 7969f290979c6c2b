// The analytics hub's table: which game event becomes which event of each service, and the gates
// (foreground, online, the event log's check) that drop them.
#include "economy/AdsSystem.h"
#include "economy/AnalyticsSystem.h"
#include "economy/Shop.h"
#include "economy/ShopUI.h"
#include "economy/SpecialOffers.h"

#include "engine/core/Log.h"
#include "foundation/FoundationFixture.h"
#include "foundation/GameController.h"
#include "foundation/InternetConnectionSystem.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/ContainerItemsView.h"
#include "items/InventoryManager.h"
#include "player/HealthController.h"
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

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fp::test {
namespace {

// Both services written as one line of text per event, in the order sent.
struct Lines : IAnalyticsService {
    // Holds a reference, not a copy, so the lines land in the fixture's own vector. The event
    // log's fake writes to the same vector, which lets a test check the order across both
    // services.
    explicit Lines(std::vector<std::string>& out) : out(out) {}
    // fmt writes a whole float without a fraction, so a value of 1 ends the line as "1", as in
    // "design Task_7_Collect 1".
    void DesignEvent(std::string_view n, float v) override { out.push_back(fmt::format("design {} {}", n, v)); }
    // A mark has no value, so its line ends with the name. That tells "design OpenShop_1" (a mark)
    // from "design OnOpenShop 1" (an event with value 1).
    void DesignMark(std::string_view n) override { out.push_back(fmt::format("design {}", n)); }
    // The severity is dropped from the line, so a test built on this fake can't tell a warning
    // from a critical error.
    void ErrorEvent(AnalyticsSeverity, std::string_view m) override { out.push_back(fmt::format("error {}", m)); }
    void ResourceEvent(std::string_view f, std::string_view c, float a, std::string_view t, std::string_view id) override {
        out.push_back(fmt::format("resource {} {} {} {} {}", f, c, a, t, id));
    }
    // Only the name is kept; the JSON payload is not compared.
    void CustomEvent(std::string_view n, const nlohmann::json&) override { out.push_back(fmt::format("custom {}", n)); }
    void ProgressionEvent(std::string_view s, std::string_view n) override { out.push_back(fmt::format("progression {} {}", s, n)); }
    void BusinessEvent(std::string_view c, int a, std::string_view t, std::string_view id, std::string_view cart) override {
        out.push_back(fmt::format("business {} {} {} {} {}", c, a, t, id, cart));
    }
    void AdEvent(std::string_view a, std::string_view t, std::string_view n, std::string_view p) override {
        out.push_back(fmt::format("ad {} {} {} {}", a, t, n, p));
    }
    std::vector<std::string>& out;
};

// Event log fake whose dependency check answers from a second thread, so the hub gets the callback
// off the game's thread. The flag given at construction decides whether the answer is success or
// "MissingDependency".
struct Log2 : IEventLog {
    Log2(std::vector<std::string>& out, bool available) : out(out), available(available) {}
    // Destroying a std::thread that is still joinable ends the program, so the worker is joined
    // here. The test for joinable covers a check that was never asked for and a worker that Hub
    // has already joined.
    ~Log2() override {
        if (worker.joinable()) worker.join();
    }
    void CheckDependencies(std::function<void(bool, std::string)> done) override {
        // The callback and the flag are copied into the thread, so it never reads this object's
        // members. Assigning to a worker that is still joinable would end the program, so a second
        // check needs a join first.
        worker = std::thread([done, ok = available] { done(ok, ok ? "Available" : "MissingDependency"); });
    }
    void LogEvent(std::string_view name, const std::vector<EventParameter>& ps) override {
        std::string line = "log " + std::string(name);
        // Parameters are written in the order they were given, so that order is part of what the
        // tests compare. std::visit formats whichever type the value holds: a number gives
        // "value=80", a text gives "virtual_currency_name=Money".
        for (const auto& p : ps)
            line += " " + p.name + "=" + std::visit([](const auto& v) { return fmt::format("{}", v); }, p.value);
        out.push_back(line);
    }
    // Hands back the caller's default, as if no remote value were set.
    std::string GetString(std::string_view, std::string_view d) const override { return std::string(d); }
    std::vector<std::string>& out;
    bool available;
    std::thread worker;
};

// Fixture for a hub wired to both fakes. Each test calls Hub first, raises static game events and
// then compares the lines gathered in sent.
class AnalyticsTest : public FoundationFixture {
protected:
    // Both services are installed before the hub component is created, so whatever the hub sends
    // or asks at start-up already reaches the fakes. On return the dependency check has answered
    // and sent is empty.
    void Hub(bool eventLogAvailable = true) {
        OutsideServices::SetAnalytics(std::make_unique<Lines>(sent));
        auto log = std::make_unique<Log2>(sent, eventLogAvailable);
        // The raw pointer is taken before ownership moves to OutsideServices, because the
        // unique_ptr is null afterwards and the worker still has to be joined below.
        Log2* service = log.get();
        OutsideServices::SetEventLog(std::move(log));
        GameObject* systems = engine.CreateObject("Systems");
        net = systems->AddComponent<InternetConnectionSystem>();
        net->SetEnabled(false); // no probe: the line is up
        net->_internetEnabled = true;
        hub = systems->AddComponent<AnalyticsSystem>();
        // The worker starts only when the hub asks for the check, so time must pass before the
        // join. Joining first would find no thread and leave the answer to arrive at some random
        // point in the test.
        Seconds(1.6f);
        if (service->worker.joinable()) service->worker.join(); // the check has answered
        hub->SetEvents();
        // Drops the lines sent during start-up, so a test sees only what its own events cause.
        sent.clear();
    }
    std::vector<std::string> sent;
    InternetConnectionSystem* net = nullptr;
    AnalyticsSystem* hub = nullptr;
};

TEST_F(AnalyticsTest, GameEventsBecomeTheTablesEventsOfBothServices) {
    Hub();
    ASSERT_TRUE(hub->IsEventLogReady()) << "the check answered from its own thread";
    // The good and the quest are declared before the table because its lambdas capture them by
    // reference and the events carry pointers to them.
    GoodDataObject good;
    good.GoodType = GoodTypes::Food;
    good.LocalName = ShopLocalizationIDs::Shop_Good_Food2_Name;
    Quest quest;
    quest.Kind = QuestActionTypes::CraftItem;
    // One row of the table: a label for failure messages, the event to raise, and the exact lines
    // it must produce, in order. An extra, missing or swapped line fails the row.
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::vector<std::string> expected;
    };
    // Some rows change the value on the way. A store price of 2 stays "price=2" in the event log
    // but becomes 200 in the business event. Level 12 is "level=12" in the log and the four-digit
    // "0012" in the progression. One rewarded advert gives two ad lines. The two task rewards and
    // the level-up reward expect a resource line alone, while coins found, containers and shop
    // gifts are also logged as earned currency. Where both services get a line, the event log's
    // comes first.
    const Case cases[] = {
        {"interstitial", [] { AdsSystem::OnShowInterstitial.Raise(InterstitialPlacementTypes::OnFinishSleep); },
         {"ad Show Interstitial Ads OnFinishSleep"}},
        {"rewarded advert",
         [] { AdsSystem::OnShowRewarded.Raise(RewardedPlacementTypes::RefillNeeds); },
         {"ad Show RewardedVideo Ads RefillNeeds", "ad RewardReceived RewardedVideo Ads RefillNeeds"}},
        {"task", [] { TaskSystem::OnQuestComplete.Raise(7, "Collect"); }, {"design Task_7_Collect 1"}},
        {"quest start", [&] { QuestSystem::OnNewQuest.Raise(&quest, 3); }, {"design Start_Quest_3_CraftItem 1"}},
        {"quest end", [&] { QuestSystem::OnCompleteQuest.Raise(&quest, 3); }, {"design Complete_Quest_3_CraftItem 1"}},
        {"good for coins",
         [&] { Shop::OnBuyGoodWithGameCurrency.Raise(&good, 80); },
         {"log spend_virtual_currency item_name=Shop_Good_Food2_Name value=80 virtual_currency_name=Money",
          "resource Sink Money 80 Food Shop_Good_Food2_Name"}},
        {"coins from the store",
         [] { Shop::OnBuyCurrencyWithInApp.Raise(500, "InApp", "Shop_Good_Currency1_Name"); },
         {"log earn_virtual_currency value=500 virtual_currency_name=Money", "resource Source Money 500 InApp Shop_Good_Currency1_Name"}},
        {"store purchase",
         [] { Shop::OnInApp.Raise("USD", 2, "Currency", "Shop_Good_Currency2_Name", "cart"); },
         {"log Purchase currency=USD price=2 type=Currency id=Shop_Good_Currency2_Name",
          "business USD 200 Currency Shop_Good_Currency2_Name cart"}},
        {"remove adverts in the menu",
         [] { MainMenuUI::OnBuyRemoveAds.Raise("USD", 3, "RemoveAds", "MainMenu", "cart"); },
         {"log Purchase currency=USD price=3 type=RemoveAds id=MainMenu", "business USD 300 RemoveAds MainMenu cart"}},
        {"coffee in the about window",
         [] { AboutGameWindow::OnBuyCoffee.Raise("USD", 1, "Coffee", "MainMenu", "cart"); },
         {"log Purchase currency=USD price=1 type=Coffee id=MainMenu", "business USD 100 Coffee MainMenu cart"}},
        {"coffee from a note",
         [] { NoteWindow::OnBuyCoffee.Raise("USD", 1, "Coffee", "FinishNote", "cart"); },
         {"log Purchase currency=USD price=1 type=Coffee id=FinishNote", "business USD 100 Coffee FinishNote cart"}},
        {"coins found", [] { InventoryManager::OnGettingMoney.Raise(12); },
         {"log earn_virtual_currency value=12 virtual_currency_name=Money", "resource Source Money 12 container container"}},
        {"container's extra coins", [] { ContainerItemsView::OnGettingRVMoney.Raise(15); },
         {"log earn_virtual_currency value=15 virtual_currency_name=Money", "resource Source Money 15 containerRV containerRV"}},
        {"shop gift", [] { Shop::OnAddRVMoney.Raise(30); },
         {"log earn_virtual_currency value=30 virtual_currency_name=Money", "resource Source Money 30 shopRV shopRV"}},
        {"task reward", [] { TaskRewardWindow::AddTaskRewardRVMoney.Raise(90); }, {"resource Source Money 90 taskRV taskRV"}},
        {"plain task reward", [] { TaskRewardWindow::AddTaskRewardMoney.Raise(40); }, {"resource Source Money 40 task task"}},
        {"level-up reward", [] { LevelUpWindow::AddPlayerLevelRewardWindow.Raise(50); }, {"resource Source Money 50 levelup levelup"}},
        {"revive for coins", [] { GameOverUI::OnBuyReviveWithGameCurrency.Raise(nullptr, 10); },
         {"log spend_virtual_currency item_name=Revive value=10 virtual_currency_name=Money", "resource Sink Money 10 Currency ReviveCoins"}},
        {"special offer shown", [] { SpecialOffers::OnStartShowOffer.Raise(SpecialOfferType::Hunter); },
         {"log ShowOffer offer_type=Hunter", "design Open_Offer_Hunter"}},
        {"new level", [] { PlayerLevelSystem::OnUpdateLevel.Raise(12); }, {"log level_up character=Hero level=12", "progression Fail 0012"}},
        {"tutorial step", [] { TutorialUI::OnFinishTutorialAction.Raise(TutorialStates::DragAxe); },
         {"log Tutorial tutorial_number=8 state=DragAxe", "progression Complete 8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty list, so one row's lines can't satisfy or spoil the next.
        // The check doesn't stop the loop, and the trace names the row that failed.
        sent.clear();
        c.raise();
        EXPECT_EQ(sent, c.expected);
    }
}

TEST_F(AnalyticsTest, NothingGoesOutInTheBackgroundOrOfflineAndTheFailedEventLogOnlyLosesItsPart) {
    // The capture is created before the hub, since the message about the missing dependency may be
    // logged during start-up.
    LogCapture log;
    Hub(false);
    // Gives the hub a frame on the game's thread after the worker's answer, before its state and
    // the log are read.
    Frame(0.1f);
    EXPECT_FALSE(hub->IsEventLogReady());
    EXPECT_TRUE(log.Contains("dependencies are not resolved: MissingDependency"));
    // With a working event log this event gives two lines, as in the table above; here the
    // earn_virtual_currency line must be absent.
    Shop::OnAddRVMoney.Raise(30);
    EXPECT_EQ(sent, std::vector<std::string>{"resource Source Money 30 shopRV shopRV"}) << "service 1 still gets its part";
    sent.clear();
    // The two gates are tried one at a time: the game is brought back to the foreground before the
    // line goes down. Otherwise one gate could hide a failure of the other.
    GameController::OnGameMinimized.Raise(true);
    Shop::OnAddRVMoney.Raise(30);
    GameController::OnGameMinimized.Raise(false);
    net->_internetEnabled = false;
    Shop::OnAddRVMoney.Raise(30);
    net->_internetEnabled = true;
    // Checked after both gates are open again, so it also shows that the dropped events were not
    // held back and sent on return.
    EXPECT_TRUE(sent.empty());
    // Both gates are open at this point, so silence after the next event can only come from
    // ClearEvents.
    hub->ClearEvents(); // the scene is left
    Shop::OnAddRVMoney.Raise(30);
    EXPECT_TRUE(sent.empty());
}

TEST_F(AnalyticsTest, TheFirstEarlyDeathIsReportedOncePerInstallation) {
    Hub();
    TimeSystem& clock = Spawn<TimeSystem>(Json::object(), "Clock");
    clock.startTime = 0;
    struct Case {
        int hour;
        std::vector<std::string> expected;
    };
    // The order of the rows matters. A death at hour 73 is too late to report, and it must not use
    // up the single report, because hour 14 still sends "DeathHour_2". Hour 3 comes last and is
    // silent because the report has been spent.
    const Case cases[] = {{73, {}}, {14, {"design DeathHour_2"}}, {3, {}}};
    for (const Case& c : cases) {
        // The clock takes minutes: hour 14 is passed as 840 and hour 73 as 4380.
        clock.SetTimeData(static_cast<float>(c.hour * 60));
        sent.clear();
        HealthController::OnDie.Raise();
        EXPECT_EQ(sent, c.expected) << c.hour;
    }
    // The key in the preferences remains after the report; a mark kept only in memory would be
    // lost at the next launch.
    EXPECT_TRUE(Services::Prefs().HasKey("DeathHour"));
}

TEST_F(AnalyticsTest, EachNewGameDayStartsAProgressionNamedByItsNumber) {
    Hub();
    TimeSystem& clock = Spawn<TimeSystem>(Json::object(), "Clock");
    // Drops anything the new clock caused when it was spawned.
    sent.clear();
    // 3 * 1440 + 60 is 4380 minutes, three full days and one hour, and the day number is expected
    // padded to three digits as "003".
    clock.SetTimeData(3 * 1440 + 60);
    // Counts the one line instead of comparing the whole list, so other events caused by the time
    // change don't matter, while a second start of the same day fails.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "progression Start 003"), 1);
}

TEST_F(AnalyticsTest, ShopOpeningsAreCountedOnTheFirstThreeAndTheFifth) {
    Hub();
    SaveSystem& save = Spawn<SaveSystem>(Json::object(), "Save");
    std::vector<std::vector<std::string>> got;
    for (int opening = 1; opening <= 6; ++opening) {
        // The shop event carries no number, so the count is put into the save record before the
        // event is raised.
        save.Tutorial().ShopOpeningCount = opening;
        sent.clear();
        ShopUI::OnOpenShop.Raise();
        got.push_back(sent);
    }
    // Every opening sends the plain OnOpenShop event. The numbered mark is added for openings 1,
    // 2, 3 and 5, so the fourth and sixth entries hold a single line.
    const std::vector<std::vector<std::string>> expected = {
        {"design OnOpenShop 1", "design OpenShop_1"}, {"design OnOpenShop 1", "design OpenShop_2"},
        {"design OnOpenShop 1", "design OpenShop_3"}, {"design OnOpenShop 1"},
        {"design OnOpenShop 1", "design OpenShop_5"}, {"design OnOpenShop 1"}};
    EXPECT_EQ(got, expected);
}

} // namespace
} // namespace fp::test
