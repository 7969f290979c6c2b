// The special offers: when one may pop up (tables of the general check and of each offer's own
// reason), the pacing between offers, the countdown, the purchase through the sandbox store, the
// remote gap, and the item popups of the offer windows.
#include "economy/AdsSystem.h"
#include "economy/InAppSystem.h"
#include "economy/OfferUI.h"
#include "economy/ShopGoods.h"
#include "economy/SpecialOfferData.h"
#include "economy/SpecialOffers.h"
#include "economy/SpecialOffersUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/FoundationFixture.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/InternetConnectionSystem.h"
#include "items/ItemKinds.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace fp::test {
namespace {

// --- The rules --------------------------------------------------------------------------------------

// A moment at which every offer may show: the pacing is long over and nothing stands in the way.
OfferSituation OpenMoment() {
    OfferSituation s;
    // With the clock at 1000, the gap of 240 requires the last offer to have been shown before
    // 760, and the own delay of 600 requires this one to have been shown before 400. Fields not
    // set here keep their defaults, which must also let an offer through; the first row of the
    // general table confirms that.
    s.now = 1000;
    s.lastAnyOfferShown = 0;
    s.lastThisOfferShown = 0;
    s.gapBetweenOffers = 240;
    s.ownDelay = 600;
    return s;
}

TEST(SpecialOfferRules, TheGeneralCheckRefusesEachOfItsConditions) {
    struct Case {
        const char* what;
        std::function<void(OfferSituation&)> change;
        bool shows;
    };
    // Most rows change one field, so a failure names the condition at fault. Both delays must be
    // exceeded, not just reached: an offer shown at 760 is exactly 240 seconds old and still
    // blocks, while 759.5 makes 240.5 and passes. The lowest float serves as the time of an offer
    // that was never shown.
    const Case cases[] = {
        {"nothing in the way", [](OfferSituation&) {}, true},
        {"a Russian-language device", [](OfferSituation& s) { s.russianDevice = true; }, false},
        {"a Russian-language device, monetization build", [](OfferSituation& s) { s.russianDevice = s.monetizationBuild = true; }, true},
        {"another offer on screen", [](OfferSituation& s) { s.offerActive = true; }, false},
        {"no scene controller", [](OfferSituation& s) { s.hasGameController = false; }, false},
        {"a tutorial scene", [](OfferSituation& s) { s.tutorialScene = true; }, false},
        {"a time skip", [](OfferSituation& s) { s.timeSkipping = true; }, false},
        {"the inventory open", [](OfferSituation& s) { s.inventoryOpen = true; }, false},
        {"a quest just completed", [](OfferSituation& s) { s.questCompletedRecently = true; }, false},
        {"the shop open", [](OfferSituation& s) { s.shopOpen = true; }, false},
        {"under attack", [](OfferSituation& s) { s.underAttack = true; }, false},
        {"offline", [](OfferSituation& s) { s.online = false; }, false},
        {"the store not ready", [](OfferSituation& s) { s.storeReady = false; }, false},
        {"already bought", [](OfferSituation& s) { s.bought = true; }, false},
        {"the gap between offers exactly over", [](OfferSituation& s) { s.lastAnyOfferShown = 760; }, false},
        {"the gap between offers just over", [](OfferSituation& s) { s.lastAnyOfferShown = 759.5f; }, true},
        {"its own delay exactly over", [](OfferSituation& s) { s.lastThisOfferShown = 400; }, false},
        {"never shown in this scene", [](OfferSituation& s) { s.lastAnyOfferShown = s.lastThisOfferShown = std::numeric_limits<float>::lowest(); }, true},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, so that one row's change does not reach the next.
        OfferSituation s = OpenMoment();
        c.change(s);
        // Weight is checked because it obeys the gap between offers; RemoveAds would pass the two
        // gap rows regardless.
        EXPECT_EQ(PassesGeneralCheck(SpecialOfferType::Weight, s), c.shows) << c.what;
    }
    OfferSituation justAfterAnother = OpenMoment();
    // One second ago, far inside the gap of 240. The time of this offer's own last showing stays
    // at 0, so its own delay is no obstacle.
    justAfterAnother.lastAnyOfferShown = 999;
    EXPECT_FALSE(PassesGeneralCheck(SpecialOfferType::Premium, justAfterAnother));
    EXPECT_TRUE(PassesGeneralCheck(SpecialOfferType::RemoveAds, justAfterAnother)) << "after an interstitial only its own delay counts";
}

TEST(SpecialOfferRules, EachOfferHasItsOwnReason) {
    const SpecialOfferSettings settings; // Hunter from day 5, Premium after 8 hours on every 4th load
    struct Case {
        const char* what;
        SpecialOfferType type;
        std::function<void(OfferSituation&)> change;
        bool shows;
    };
    // Returns its argument unchanged.
    const auto T = [](SpecialOfferType t) { return t; };
    // The rows sit on both sides of each limit. Weight needs a load above 1.1. Clothes needs
    // warmth below 0.25 and day 3 or later. Hunter accepts 3 arrows or bullets as few but not 4,
    // and wants an even day from 5 on, unless this is the last location. Food needs hunger at 0.2
    // rather than 0.3, or health at 0.4 rather than 0.5, together with little food or little drink
    // in stock.
    const Case cases[] = {
        {"remove-ads always", T(SpecialOfferType::RemoveAds), [](OfferSituation&) {}, true},
        {"overloaded", T(SpecialOfferType::Weight), [](OfferSituation& s) { s.weightLoad = 1.11f; }, true},
        {"loaded to the line", T(SpecialOfferType::Weight), [](OfferSituation& s) { s.weightLoad = 1.1f; }, false},
        {"freezing on day 3", T(SpecialOfferType::Clothes), [](OfferSituation& s) { s.temperatureFill = 0.2f, s.day = 3; }, true},
        {"freezing on day 2", T(SpecialOfferType::Clothes), [](OfferSituation& s) { s.temperatureFill = 0.2f, s.day = 2; }, false},
        {"cool, not freezing", T(SpecialOfferType::Clothes), [](OfferSituation& s) { s.temperatureFill = 0.25f, s.day = 5; }, false},
        {"no arrows on day 6", T(SpecialOfferType::Hunter), [](OfferSituation& s) { s.arrows = 0, s.bullets = 50, s.day = 6; }, true},
        {"3 bullets on day 6", T(SpecialOfferType::Hunter), [](OfferSituation& s) { s.arrows = 50, s.bullets = 3, s.day = 6; }, true},
        {"well armed on day 6", T(SpecialOfferType::Hunter), [](OfferSituation& s) { s.arrows = 4, s.bullets = 4, s.day = 6; }, false},
        {"no arrows on odd day 7", T(SpecialOfferType::Hunter), [](OfferSituation& s) { s.day = 7; }, false},
        {"no arrows on day 4", T(SpecialOfferType::Hunter), [](OfferSituation& s) { s.day = 4; }, false},
        {"no arrows on day 2 of the last location", T(SpecialOfferType::Hunter), [](OfferSituation& s) { s.day = 2, s.lastLocation = true; }, true},
        {"hungry with little food", T(SpecialOfferType::Food), [](OfferSituation& s) { s.hungerFills = {0.2f}, s.foodHunger = 1, s.foodThirst = 5; }, true},
        {"hurt with little drink", T(SpecialOfferType::Food), [](OfferSituation& s) { s.relativeHealth = 0.4f, s.foodHunger = 5, s.foodThirst = 1; }, true},
        {"hungry with food and drink", T(SpecialOfferType::Food), [](OfferSituation& s) { s.hungerFills = {0.2f}, s.foodHunger = s.foodThirst = 1.5f; }, false},
        {"fed and well with nothing", T(SpecialOfferType::Food), [](OfferSituation& s) { s.hungerFills = {0.3f}, s.relativeHealth = 0.5f; }, false},
        {"back from the menu after 8 hours", T(SpecialOfferType::Premium), [](OfferSituation& s) { s.fromMainMenu = true, s.loadSceneCounter = 3, s.hoursSinceStart = 8; }, true},
        {"the 8th load after 9 hours", T(SpecialOfferType::Premium), [](OfferSituation& s) { s.loadSceneCounter = 8, s.hoursSinceStart = 9; }, true},
        {"the 6th load after 9 hours", T(SpecialOfferType::Premium), [](OfferSituation& s) { s.loadSceneCounter = 6, s.hoursSinceStart = 9; }, false},
        {"back from the menu after 7 hours", T(SpecialOfferType::Premium), [](OfferSituation& s) { s.fromMainMenu = true, s.hoursSinceStart = 7; }, false},
    };
    // Premium needs 8 hours in either case. Coming from the menu then suffices even on load 3;
    // otherwise the load count must divide by 4, so 8 passes and 6 does not. Remove-ads has no
    // condition here, because its trigger is the closed advert.
    for (const Case& c : cases) {
        OfferSituation s = OpenMoment();
        c.change(s);
        // The general check is not consulted, so a row can fail just for the offer's own reason.
        EXPECT_EQ(PassesOwnCheck(c.type, s, settings), c.shows) << c.what;
    }
}

TEST(SpecialOfferRules, EveryNthCountsZeroAsNeverButOnZeroAndMinusOneAsAlways) {
    struct Case {
        int count, n;
        bool passes;
    };
    // Count 4 with n 2 divides evenly and passes, 3 does not. With n 0 there is nothing to divide
    // by, so 0 passes and 3 is refused. With n -1 a count of 7 passes, as it does with n 1.
    const Case cases[] = {{4, 2, true}, {3, 2, false}, {0, 2, true}, {0, 0, true}, {3, 0, false}, {7, -1, true}, {7, 1, true}};
    for (const Case& c : cases) EXPECT_EQ(IsEveryNth(c.count, c.n), c.passes) << c.count << " every " << c.n;
}

// --- The component ------------------------------------------------------------------------------------

class SpecialOffersTest : public FoundationFixture {
protected:
    SpecialOffersTest() {
        // The three times are chosen to be told apart: a sale lasts 60 seconds, an offer's own
        // delay is 50 and the gap between offers is 100. Waiting 60 seconds is then past the own
        // delay but still inside the gap.
        settings.SaleTimerMinutes = 1;
        settings.MinDelayBetweenOffers = 100;
        // Together with the next setting this lets Premium show at any scene start, so the pacing
        // is what decides.
        settings.MinGameHourSinceStartToShowPremium = 0;
        settings.PremiumEveryNSceneLoading = -1; // every scene start
        for (int i = 0; i < SpecialOffersData::OfferCount; ++i) {
            SpecialOfferDataObject& o = data[static_cast<size_t>(i)];
            o.OfferType = static_cast<SpecialOfferType>(i);
            o.NameCode = "Offer_" + std::string(EnumName(o.OfferType)) + "_Name";
            // Relies on both enums listing the offers in the same order: index 0 gives
            // RemoveAdsOffer and index 5 gives PremiumOffer.
            o.InAppProductName = static_cast<ShopProductNames>(static_cast<int>(ShopProductNames::RemoveAdsOffer) + i);
            o.Price = 2;
            o.DelayBetweenOffer = 50;
            // The same 100 coins for each offer, so a second grant would show as 200.
            o.GameCurrencyBonus = 100;
        }
    }
    // The listeners on the static events capture this fixture, so they have to go before its
    // members do.
    ~SpecialOffersTest() override { ClearLinks(); }
    void ClearLinks() {
        for (auto& l : links) l();
        links.clear();
    }

    // A game scene with a connection and a ready store; the scene controller starts it.
    void Scene() {
        GameObject* systems = engine.CreateObject("Systems");
        InternetConnectionSystem* net = systems->AddComponent<InternetConnectionSystem>();
        // Switched off so that the component does not overwrite the connection state set on the
        // next line.
        net->SetEnabled(false); // no probe: the line is up
        net->_internetEnabled = true;
        InAppSystem::ClearInstance();
        iap = &Spawn<InAppSystem>(Json::object(), "In App");
        // Set after the spawn but before any time passes, so the settings are there when the
        // records load.
        iap->_settings = &inApp;
        GameObject* holder = engine.CreateObject("Special Offers");
        // The window and the offers share one object, so destroying that object removes both at
        // once.
        window = holder->AddComponent<SpecialOffersUI>();
        offers = holder->AddComponent<SpecialOffers>();
        offers->_offersSettings = &settings;
        offers->_offerUI = window;
        // The component keeps pointers into the fixture's array, whose elements do not move.
        for (auto& o : data) offers->_offers.push_back(&o);
        Seconds(3.5f); // the store connects
        ASSERT_TRUE(iap->IsStoreReady());
        // Attached before the scene controller is spawned, so an offer that appears right after
        // the start is recorded too.
        const auto a = SpecialOffers::OnStartShowOffer.Attach([this](SpecialOfferType t) { shown.push_back(t); });
        const auto b = SpecialOffers::OnFinishShowOffer.Attach([this] { ++finished; });
        const auto c = SpecialOffers::OnAddInAppMoney.Attach([this](int coins) { this->coins += coins; });
        links.push_back([a] { SpecialOffers::OnStartShowOffer.Detach(a); });
        links.push_back([b] { SpecialOffers::OnFinishShowOffer.Detach(b); });
        links.push_back([c] { SpecialOffers::OnAddInAppMoney.Detach(c); });
        // Comes last: the scene's start sets off the offer checks, and by now the store is ready
        // and everything is linked.
        Spawn<GameController>(Json::object(), "Game Controller");
        Seconds(0.3f); // the scene's start wires every component
    }
    void Interstitial() {
        AdsSystem::OnInterstitialClosed.Raise();
        // The offer appears about a second after the advert closes; the extra tenth carries the
        // clock past that moment.
        Seconds(1.1f);
    }
    void WriteFile(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    SpecialOfferSettings settings;
    InAppSettings inApp;
    std::array<SpecialOfferDataObject, SpecialOffersData::OfferCount> data;
    InAppSystem* iap = nullptr;
    SpecialOffers* offers = nullptr;
    SpecialOffersUI* window = nullptr;
    std::vector<SpecialOfferType> shown;
    int finished = 0;
    int coins = 0;
    std::vector<std::function<void()>> links;
};

TEST_F(SpecialOffersTest, AnOfferLeftOnScreenRunsOutClosesByItselfAndMayComeBackAfterItsOwnDelay) {
    Scene();
    // Only about 1.4 seconds have passed since the scene controller came up, so RemoveAds takes
    // the screen before the two-second check of the scene's start. Premium would qualify there but
    // finds an offer already active.
    Interstitial();
    ASSERT_EQ(shown, std::vector<SpecialOfferType>{SpecialOfferType::RemoveAds});
    EXPECT_TRUE(window->IsOpen());
    // The sale of 60 seconds has been running for about a tenth of a second, and the fraction is
    // dropped: 59.9 reads as 59.
    EXPECT_EQ(offers->SecondsLeft(), 59);
    Seconds(30);
    EXPECT_EQ(offers->SecondsLeft(), 29) << "the countdown runs while the window holds the game";
    // Brings the total to about 61 seconds, just past the end of the sale. No button is pressed,
    // so the closing comes from the countdown.
    Seconds(31);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(offers->IsOfferActive());
    EXPECT_EQ(finished, 1);
    Interstitial();
    // More than 60 seconds have gone by since the offer appeared, yet it is refused: the minute it
    // spent on screen does not use up its own delay.
    EXPECT_EQ(shown.size(), 1u) << "its own delay of 50 s is not over";
    // Adds the full delay, so together with the second inside the next call the 50 seconds are
    // exceeded.
    Seconds(50);
    Interstitial();
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(SpecialOffersTest, TheFirstTriggerOfASceneShowsAtOnceThenTheGapBetweenOffersHoldsAllButRemoveAds) {
    Scene();
    // The scene's start has no earlier offer to keep a distance from, so the gap of 100 seconds
    // does not hold back the first one.
    Seconds(2.1f); // two seconds after the scene's start
    ASSERT_EQ(shown, std::vector<SpecialOfferType>{SpecialOfferType::Premium});
    window->OnCloseClick();
    Seconds(60); // its own delay is over, the gap of 100 s is not
    // Repeats the trigger of a scene start without loading a scene. About 62 seconds after the
    // close, the 50 are over but the 100 are not.
    offers->OnLoadScene();
    Seconds(2.1f);
    EXPECT_EQ(shown.size(), 1u);
    Interstitial();
    EXPECT_EQ(shown.back(), SpecialOfferType::RemoveAds) << "remove-ads ignores the gap between offers";
    EXPECT_FALSE(offers->TryToCheckOffer(SpecialOfferType::Premium)) << "one offer at a time";
}

TEST_F(SpecialOffersTest, APurchaseGrantsOnlyOnSuccessAndABoughtOfferNeverShowsAgain) {
    Scene();
    std::vector<std::string> purchases;
    // The five values are joined into one line, so the check below covers them all at once. The
    // listener refers to a local and is removed with the other links when the fixture goes.
    const auto t = SpecialOffers::OnInApp.Attach([&](std::string cur, int price, std::string type, std::string id, std::string cart) {
        purchases.push_back(fmt::format("{} {} {} {} {}", cur, price, type, id, cart));
    });
    links.push_back([t] { SpecialOffers::OnInApp.Detach(t); });
    Interstitial();
    ASSERT_TRUE(window->IsOpen());
    struct Case {
        const char* outcome;
        bool granted;
    };
    // Success has to come last, because it marks the offer as bought for good. The coins and the
    // purchase list are not reset between rounds, so they also prove that the two refusals before
    // it granted nothing.
    for (const Case c : {Case{"failure", false}, Case{"cancel", false}, Case{"success", true}}) {
        SCOPED_TRACE(c.outcome);
        // The running store has to take the new outcome from this file at the next purchase.
        WriteFile("store_sandbox.json", std::string(R"({"outcome": ")") + c.outcome + "\"}");
        // Removes the events of the previous round, so the search below sees this purchase alone.
        events.clear();
        window->OnBuyClick();
        Seconds(1);
        EXPECT_TRUE(window->IsOpen()) << "the window stays open after the answer";
        EXPECT_EQ(iap->OffersData.IsBought(SpecialOfferType::RemoveAds), c.granted);
        // Read back from storage, so the saved record is checked as well as the live data in the
        // line above.
        EXPECT_EQ(GameRecords::Load<SpecialOffersData>("OffersSettings").IsBought(SpecialOfferType::RemoveAds), c.granted);
        EXPECT_EQ(coins, c.granted ? 100 : 0);
        EXPECT_EQ(purchases, c.granted ? std::vector<std::string>{"USD 2 RemoveAds Offer_RemoveAds_Name cart"} : std::vector<std::string>{});
        const bool designEvent = std::any_of(events.begin(), events.end(), [](const RecordedEvent& e) { return e.name == "OnBuySpecialOffer"; });
        EXPECT_EQ(designEvent, c.granted);
        // After a failed purchase the seconds must still fall during the wait; after a sale they
        // must stand still. The three rounds take about nine seconds, so the 60 seconds of the
        // sale do not run out meanwhile.
        const int left = offers->SecondsLeft();
        Seconds(2);
        EXPECT_EQ(offers->SecondsLeft() == left, c.granted) << "a sale stops the countdown";
    }
    window->OnCloseClick();
    // Past the own delay of 50 seconds, and RemoveAds ignores the gap between offers. What keeps
    // it away is that it was bought.
    Seconds(51);
    Interstitial();
    EXPECT_EQ(shown.size(), 1u) << "a bought offer never comes back";
}

TEST_F(SpecialOffersTest, AStoreAnswerAfterTheOffersAreGoneStillGrantsOnce) {
    // Has to be written before the scene is built, as the connection delay counts from the store's
    // start.
    WriteFile("store_sandbox.json", R"({"initSeconds": 0, "answerSeconds": 4})");
    Scene();
    Interstitial();
    window->OnBuyClick();
    // The request is on its way but its answer is due at 4 seconds, so the window and the offers
    // are destroyed while it waits.
    Seconds(1);
    Object::Destroy(offers->GetGameObject());
    // Reaches 6 seconds after the click. The store component sits on another object and survives,
    // and the coins are still counted through a static event, without the destroyed component.
    Seconds(5);
    EXPECT_TRUE(iap->OffersData.IsBought(SpecialOfferType::RemoveAds));
    EXPECT_EQ(coins, 100);
}

TEST_F(SpecialOffersTest, TheRemoteGapIsOfferKoefOrItsABVariantOnceTheConfigurationAnswers) {
    struct Case {
        std::map<std::string, std::string, std::less<>> values;
        float gap;
    };
    // No values give 240, not the designer's 100. The AB variant wins whenever it can be read as a
    // number, even against a valid OfferKoef, and an unreadable one falls back to OfferKoef. A
    // decimal comma is accepted, so 12,5 is 12.5. If OfferKoef is the only value and is
    // unreadable, the gap becomes 0.
    const Case cases[] = {{{}, 240},
                          {{{"OfferKoef", "300"}}, 300},
                          {{{"OfferKoef", "12,5"}}, 12.5f},
                          {{{"ABOfferKoef", "30"}}, 30},
                          {{{"ABOfferKoef", "30"}, {"OfferKoef", "60"}}, 30},
                          {{{"ABOfferKoef", "later"}, {"OfferKoef", "60"}}, 60},
                          {{{"ABOfferKoef", "45,5"}, {"OfferKoef", "soon"}}, 45.5f},
                          {{{"OfferKoef", "soon"}}, 0}};
    for (const Case& c : cases) {
        remote = c.values;
        // Set before the component is made, so that it starts out without an answer in each row.
        remoteReady = false;
        GameObject* holder = engine.CreateObject("Offers");
        auto* o = holder->AddComponent<SpecialOffers>();
        o->_offersSettings = &settings;
        // Long enough for the component to ask at least once and find nothing; the same wait later
        // lets it notice that the answer has come.
        Seconds(3.1f);
        EXPECT_FLOAT_EQ(o->FrequencyTimer(), 100) << "the designer gap until the configuration is ready";
        remoteReady = true;
        Seconds(3.1f);
        EXPECT_FLOAT_EQ(o->FrequencyTimer(), c.gap);
        // A new component is used for each row, since the gap taken from one configuration would
        // hide the next. The frame after this lets the destruction take effect.
        Object::Destroy(*holder);
        Frame(0.1f);
    }
}

// --- The windows ----------------------------------------------------------------------------------------

// A window's cell row and item popup, built as the templates lay them out.
struct Cells {
    Cells(Engine& engine, int size) {
        for (int i = 0; i < size; ++i) {
            GameObject* cell = engine.CreateObject("Cell " + std::to_string(i));
            cell->AddComponent<Button>();
            // The icon must be created before the count: the count is later looked up as the
            // second child of its cell.
            engine.CreateObject("Icon", &cell->GetTransform())->AddComponent<Image>();
            engine.CreateObject("Count", &cell->GetTransform())->AddComponent<Text>();
            cells.emplace_back(cell);
        }
        panel = engine.CreateObject("Item Info");
        header = engine.CreateObject("Header", &panel->GetTransform())->AddComponent<Text>();
        count = engine.CreateObject("Count", &panel->GetTransform())->AddComponent<Text>();
    }
    // Hands the row to a window, which wires its cells as it wakes.
    template <class Window>
    void Into(Window& ui) const {
        ui._offerGridItems = cells;
        ui._itemInfoPanel = panel;
        ui._itemInfoHeader = header;
        ui._itemInfoCount = count;
        // Called by hand once the fields are filled. Waking with an empty row would leave no cells
        // to wire, and the clicks in the tests would do nothing.
        ui.Awake();
    }
    std::string Count(int i) const { return cells[static_cast<size_t>(i)]->GetTransform().GetChild(1)->GetGameObject().GetComponent<Text>()->text; }
    bool Shown(int i) const { return cells[static_cast<size_t>(i)]->ActiveSelf(); }
    // Invokes the button's handler directly, so no pointer position or layout is needed.
    void Click(int i) const { cells[static_cast<size_t>(i)]->GetComponent<Button>()->onClick.Invoke(); }
    std::vector<Handle<GameObject>> cells;
    GameObject* panel = nullptr;
    Text* header = nullptr;
    Text* count = nullptr;
};

TEST_F(SpecialOffersTest, TheOfferWindowPutsTheCoinBonusAfterTheLastItemAlsoWithoutItems) {
    // Declared before the window that will show it, and used twice in the first row, so two cells
    // carry the same item.
    Consumable arrow;
    arrow.Icon = "Arrow";
    SpecialOfferDataObject& offer = data[static_cast<size_t>(SpecialOfferType::Hunter)];
    GameObject* holder = engine.CreateObject("Offer");
    // One more cell than the fullest row needs, so there is a cell left that must stay hidden.
    Cells row(engine, 4);
    auto* ui = holder->AddComponent<SpecialOffersUI>();
    row.Into(*ui);
    struct Case {
        std::vector<Item*> items;
        int coinCell;
    };
    // Two items put the coins in cell 2; no items put them in cell 0. The same window is used for
    // both, so the second round also proves that cells 1 and 2 are hidden again.
    for (const Case& c : {Case{{&arrow, &arrow}, 2}, Case{{}, 0}}) {
        offer.Items = c.items;
        // Sized to match the items, so each item has its count and the empty row has none.
        offer.Counts = std::vector<int>(c.items.size(), 30);
        ui->Init(SpecialOfferType::Hunter, &offer);
        EXPECT_EQ(ui->MoneyCell(), c.coinCell);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(row.Shown(i), i <= c.coinCell) << i;
        // The 100 is the offer's coin bonus, different from the 30 given to the items, so a
        // mixed-up cell would show.
        EXPECT_EQ(row.Count(c.coinCell), "100");
        row.Click(c.coinCell);
        EXPECT_EQ(row.header->key, "Shop_Money_Name");
        EXPECT_EQ(row.count->text, "100");
        // Lets the popup go away before the window is closed and filled for the next row.
        Seconds(2);
        ui->OnCloseClick();
    }
}

TEST_F(SpecialOffersTest, TheKitWindowsPopupTellsOfItemsRemoveAdsAndCoinsOneAtATime) {
    Tool axe;
    axe.LocalName = LocalizationIDs::Item_Axe_Name;
    OfferDataObject kit;
    kit.Items = {&axe};
    kit.Counts = {1};
    kit.IsSellingRemoveAds = true;
    kit.IsSellingGameCurrency = true;
    kit.CurrencyCount = 500;
    GameObject* holder = engine.CreateObject("Offer");
    Cells row(engine, 3);
    auto* ui = holder->AddComponent<OfferUI>();
    row.Into(*ui);
    ui->Init(OfferType::Pro, &kit);
    struct Case {
        int cell;
        const char *header, *count;
    };
    // The item comes first, then the advert removal, then the coins, in cells 0, 1 and 2. The
    // removal has no amount, so its count reads as a dash.
    for (const Case c : {Case{0, "Item_Axe_Name", "1"}, Case{1, "Shop_RemoveAds_Name", "-"}, Case{2, "Shop_Money_Name", "500"}}) {
        row.Click(c.cell);
        EXPECT_EQ(row.header->key, c.header);
        EXPECT_EQ(row.count->text, c.count);
        EXPECT_TRUE(row.panel->ActiveSelf());
        // Clicks the neighbour while the popup is up: cell 0 is followed by 1, 1 by 2, and 2 by 0.
        // The header must keep the first text.
        row.Click((c.cell + 1) % 3);
        EXPECT_EQ(row.header->key, c.header) << "a second cell waits until the popup has gone";
        // The popup leaves by itself within two seconds, which also frees the next row's click to
        // open it again.
        Seconds(2);
        EXPECT_FALSE(row.panel->ActiveSelf());
    }
}

} // namespace
} // namespace fp::test
