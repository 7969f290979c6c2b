/*
 * Runs adverts, purchases, the analytics file and the remote settings against local services,
 * steered by JSON files in the fixture's folder. Consent travels from the preferences through
 * InitializeSDK to the network; a purchase travels from Buy through its callback to the offer
 * record and the bonus event. Delays are crossed with Seconds, usually with one check just before
 * the limit and one after it. Services and system instances are shared by the whole process, so a
 * test that needs a fresh start replaces the service or clears the instance first.
 */
#include "economy/AdsSystem.h"
#include "economy/AnalyticsSystem.h"
#include "economy/InAppSystem.h"
#include "economy/ShopProductNames.h"

#include "engine/services/LocalServices.h"
#include "foundation/FoundationFixture.h"
#include "engine/core/Log.h"
#include "foundation/GameRecords.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fp::test {
namespace {

class EconomyTest : public FoundationFixture {
protected:
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line runs. An existing file of that name is overwritten.
    void WriteFile(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
};

TEST_F(EconomyTest, TheNetworkStartsWithTheStoredConsent) {
    struct Case {
        const char* stored; // nullptr: no answer stored
        GdprConsent gdpr;
        CcpaConsent ccpa;
    };
    // A missing answer must give the same result as a refusal: only a stored 1 allows personalized
    // adverts.
    const Case cases[] = {{"1", GdprConsent::Personalized, CcpaConsent::OptIn},
                          {"-1", GdprConsent::NonPersonalized, CcpaConsent::OptOut},
                          {nullptr, GdprConsent::NonPersonalized, CcpaConsent::OptOut}};
    for (const Case& c : cases) {
        // After nullptr is set, Advertising() still returns a usable service that has not been
        // started, which the first check in the loop relies on.
        OutsideServices::SetAdvertising(nullptr);
        Services::Prefs().DeleteKey("AcceptAds");
        if (c.stored) Services::Prefs().SetInt("AcceptAds", std::stoi(c.stored));
        // The system of the previous pass was not destroyed, so the instance is cleared before
        // another one is spawned.
        AdsSystem::ClearInstance();
        AdsSystem& ads = Spawn<AdsSystem>();
        EXPECT_FALSE(OutsideServices::Advertising().IsInitialized());
        ads.InitializeSDK();
        EXPECT_TRUE(OutsideServices::Advertising().IsInitialized());
        EXPECT_EQ(OutsideServices::Advertising().Gdpr(), c.gdpr);
        EXPECT_EQ(OutsideServices::Advertising().Ccpa(), c.ccpa);
    }
}

// The network starts on its own only when the consent was answered before start-up; on a first
// launch the answer comes later and the end of the base tutorial starts it.
TEST_F(EconomyTest, TheNetworkStartsTenSecondsAfterStartUpOnlyWhenTheConsentWasAlreadyAnswered) {
    struct Case {
        bool storedAtStart;
        bool startsByItself;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.storedAtStart ? "answered before" : "first launch");
        OutsideServices::SetAdvertising(nullptr);
        Services::Prefs().DeleteKey("AcceptAds");
        if (c.storedAtStart) Services::Prefs().SetInt("AcceptAds", 0);
        AdsSystem::ClearInstance();
        AdsSystem& ads = Spawn<AdsSystem>();
        // Written after the spawn on purpose. In the first-launch case the key exists well before
        // ten seconds are up, yet the network must stay off, so what counts is the answer present
        // at start-up.
        Services::Prefs().SetInt("AcceptAds", 0); // the panel's refusal
        // 9.5 seconds stay under the ten-second limit and the next second passes it, at 10.5.
        Seconds(9.5f);
        EXPECT_FALSE(OutsideServices::Advertising().IsInitialized());
        Seconds(1.0f);
        EXPECT_EQ(OutsideServices::Advertising().IsInitialized(), c.startsByItself);
        // In the first case the network is already running, so this also covers a repeated call.
        ads.InitializeSDK(); // the base tutorial ends
        EXPECT_TRUE(OutsideServices::Advertising().IsInitialized());
        EXPECT_EQ(OutsideServices::Advertising().Gdpr(), GdprConsent::NonPersonalized);
        // Removes this pass's system and runs a frame, so that it doesn't live on into the next
        // pass.
        Object::Destroy(ads.GetGameObject());
        Frame(0.1f);
    }
}

TEST_F(EconomyTest, ARewardedAdvertLoadsShowsAndRewardsOnlyWhenWatched) {
    AdsSystem& ads = Spawn<AdsSystem>();
    std::vector<RewardedPlacementTypes> shown;
    AdsSystem::OnShowRewarded.Attach([&](RewardedPlacementTypes t) { shown.push_back(t); });
    int rewards = 0;
    ads.InitializeSDK();
    // A refused request must also forget its callback: the count below reaches 1, not 2, once an
    // advert has been watched.
    EXPECT_FALSE(ads.TryToShowRewarded(RewardedPlacementTypes::RefillNeeds, [&] { ++rewards; })); // still loading
    EXPECT_TRUE(ads.IsNotReadyNoticeShown());
    Seconds(2.6f);
    EXPECT_FALSE(ads.IsNotReadyNoticeShown());
    ASSERT_TRUE(ads.TryToShowRewarded(RewardedPlacementTypes::RefillNeeds, [&] { ++rewards; }));
    EXPECT_EQ(shown, std::vector<RewardedPlacementTypes>{RewardedPlacementTypes::RefillNeeds});
    // The reward belongs to the end of the advert: none after 2.5 seconds of showing, exactly one
    // a second later.
    Seconds(2.5f);
    EXPECT_EQ(rewards, 0);
    Seconds(1);
    EXPECT_EQ(rewards, 1);

    // An advert the player closes early gives nothing.
    WriteFile("ads_sandbox.json", R"({"outcome": "closed", "loadSeconds": 0.5, "showSeconds": 1})");
    // The outcome file is written before the service is dropped, so the one started next works by
    // it. It loads in 0.5 seconds and shows for 1, which the waits of 0.6 and 1.5 cover.
    OutsideServices::SetAdvertising(nullptr);
    ads.InitializeSDK();
    Seconds(0.6f);
    ASSERT_TRUE(ads.TryToShowRewarded(RewardedPlacementTypes::SleepingBag, [&] { ++rewards; }));
    Seconds(1.5f);
    EXPECT_EQ(rewards, 1);
}

TEST_F(EconomyTest, SandboxPurchasesFollowTheSettingsFileAndGrantTheirBonus) {
    AdsSystem& ads = Spawn<AdsSystem>(Json::object(), "Ads");
    InAppSettings settings;
    settings.PermanentWeight = 15;
    InAppSystem& iap = Spawn<InAppSystem>();
    // The settings are handed over before any time passes, so the system has them when it starts.
    // They are a local object and must outlive both systems that point to them.
    iap._settings = &settings;
    std::vector<float> weights;
    InAppSystem::OnPermanentWeightBonus.Attach([&](float w) { weights.push_back(w); });
    Seconds(3.5f);
    ASSERT_TRUE(OutsideServices::Store().IsInitialized());

    // A seller's flow: the offer is applied on the store's success only.
    auto buyWeight = [&] {
        iap.Buy(ShopProductNames::WeightOffer, [&](bool ok) {
            if (!ok) return;
            // The offer is marked before the save, so the stored record contains it for the second
            // system further down.
            iap.OnBuyOffer(SpecialOfferType::Weight);
            iap.Save();
        });
        Seconds(1);
    };
    // The entry for a single product overrides the general outcome: everything succeeds except
    // WeightOffer, which is cancelled.
    WriteFile("store_sandbox.json", R"({"outcome": "success", "products": {"WeightOffer": "cancel"}})");
    buyWeight();
    EXPECT_FALSE(iap.OffersData.IsBought(SpecialOfferType::Weight));
    // The store is not restarted between the two purchases, so the changed file has to take effect
    // on the running one.
    WriteFile("store_sandbox.json", R"({"outcome": "success"})");
    buyWeight();
    EXPECT_TRUE(iap.OffersData.IsBought(SpecialOfferType::Weight));
    // Exactly one bonus: the cancelled purchase raised none.
    EXPECT_EQ(weights, std::vector<float>{15});

    // The bought offer comes back with the record, and its bonus with it.
    InAppSystem::ClearInstance();
    // The first system has to go before the second is spawned, so that the offer can only come
    // from the saved record.
    Object::Destroy(&iap.GetGameObject());
    Frame(0);
    InAppSystem& again = Spawn<InAppSystem>();
    again._settings = &settings;
    Seconds(2.1f);
    EXPECT_TRUE(again.OffersData.IsBought(SpecialOfferType::Weight));
    EXPECT_TRUE(ads.Data->IsDoneSomePurchase);
    // The second 15 comes from loading the record, since nothing was bought after the restart.
    EXPECT_EQ(weights, (std::vector<float>{15, 15}));
}

TEST_F(EconomyTest, AnalyticsEventsAreAppendedAsJsonLines) {
    JsonLinesAnalytics analytics(folder);
    analytics.DesignEvent("First_Minute_1", 1);
    // The line break must be escaped in the file. Written raw, it would split the record, and the
    // line-by-line parse below would fail.
    analytics.ErrorEvent(AnalyticsSeverity::Critical, "line one\nline two");
    // The file is read while the writer still exists, so events must reach the disk without
    // waiting for its destructor.
    std::ifstream in(folder / "analytics.jsonl");
    std::vector<Json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "design");
    EXPECT_EQ(lines[0]["name"], "First_Minute_1");
    EXPECT_EQ(lines[1]["severity"], "Critical");
    EXPECT_EQ(lines[1]["message"], "line one\nline two");
}

TEST_F(EconomyTest, RemoteConfigurationComesFromTheDataFolderAfterADelay) {
    const auto content = folder / "content";
    std::filesystem::create_directories(content);
    std::ofstream(content / "remote_config.json") << R"({"GDCoef": "3", "TimeKoef": 30})";
    // The first folder doesn't exist, so the file in the content folder is used, after a delay of
    // one second.
    LocalRemoteConfig fromContent(folder / "none", content, 1.0f);
    fromContent.Fetch();
    EXPECT_FALSE(fromContent.IsReady());
    // Until the fetch is ready the caller's default is returned, here "2" and not the file's "3".
    EXPECT_EQ(fromContent.GetString("GDCoef", "2"), "2");
    Seconds(1.1f);
    EXPECT_TRUE(fromContent.IsReady());
    EXPECT_EQ(fromContent.GetString("GDCoef", "2"), "3");
    // The file holds the number 30, not a text; it is returned as "30".
    EXPECT_EQ(fromContent.GetString("TimeKoef", "24"), "30");
    EXPECT_EQ(fromContent.GetString("Missing", "x"), "x");

    WriteFile("remote_config.json", R"({"GDCoef": "4"})"); // the data folder's file wins
    LocalRemoteConfig fromData(folder, content, 0);
    fromData.Fetch();
    EXPECT_EQ(fromData.GetString("GDCoef", "2"), "4");
    // The two files are not merged. TimeKoef is 30 in the content folder, but the data folder's
    // file lacks it, so the default "24" is returned.
    EXPECT_EQ(fromData.GetString("TimeKoef", "24"), "24");

    WriteFile("remote_config.json", "{ broken");
    LogCapture log;
    LocalRemoteConfig broken(folder, content, 0);
    broken.Fetch();
    EXPECT_TRUE(broken.IsReady());
    // A broken file doesn't fall back to the content folder, whose value is "3". The fetch still
    // ends as ready, with defaults and a single warning.
    EXPECT_EQ(broken.GetString("GDCoef", "2"), "2");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

} // namespace
} // namespace fp::test
