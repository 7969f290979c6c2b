/*
 * Spawns the store and advert components into a simulated game, moves its clock by hand and checks
 * how purchases are recorded, applied and granted. The fixture tests first let the clock pass
 * about two seconds, when the store component loads its records, and then look at live data, saved
 * records or callbacks. A JSON file in the test folder sets the sandbox store's delays and
 * outcome, so it must be written before the step it is meant to affect. One plain test pins the
 * product names.
 */
#include "economy/AdsSystem.h"
#include "economy/InAppSystem.h"
#include "economy/ShopProductNames.h"

#include "foundation/FoundationFixture.h"
#include "engine/core/Log.h"
#include "foundation/GameRecords.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fp::test {
namespace {

class PurchasesTest : public FoundationFixture {
protected:
    PurchasesTest() {
        // Minutes here, seconds in the records: 5 becomes a life time of 300 and 7 becomes 420.
        settings.StartOfferShowMinutes = 5;
        settings.ProOfferShowMinutes = 7;
        settings.StartOfferMinDay = 1;
        settings.ProOfferMinDay = 4;
        // Differs from the 3 stored in the reload test, so the result shows which of the two was
        // applied.
        settings.PermanentWeight = 12;
        settings.FoodNeedSpeed = 0.5f;
        settings.ClothesConditionSpeed = 0.25f;
    }
    AdsSystem& Ads() { return Spawn<AdsSystem>(Json::object(), "Ads"); }
    // The settings pointer is set after the spawn, which is early enough because the records load
    // about two seconds later. It points at the fixture's own member, not at a copy.
    InAppSystem& Store() {
        InAppSystem::ClearInstance();
        InAppSystem& iap = Spawn<InAppSystem>(Json::object(), "In App");
        iap._settings = &settings;
        return iap;
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // clock moves on.
    void WriteFile(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    InAppSettings settings;
};

TEST(ShopProducts, TheStoreKnowsTheFourteenProductsByTheseExactNames) {
    // Listed in enum order, as the index is cast to the enum. The fourth name starts with two
    // non-ASCII bytes and is compared byte for byte, so retyping it with a plain letter would
    // fail.
    const char* names[ShopProductCount] = {"RemomeAds",      "BunchofCoins",  "StackofCoins", "\xD0\xA1hestwithMoney",
                                           "SURVIVORSTARTERKIT", "PROSURVIVORKIT", "SmallPackOfCoins", "DevelopersCoffee",
                                           "RemoveAdsOffer", "WeightOffer",   "ClothesOffer", "HunterOffer",
                                           "FoodOffer",      "PremiumOffer"};
    for (int i = 0; i < ShopProductCount; ++i) EXPECT_EQ(EnumName(static_cast<ShopProductNames>(i)), names[i]) << i;
}

TEST_F(PurchasesTest, AFirstLaunchCreatesBothRecordsAndWritesThemHalfASecondLater) {
    InAppSystem& iap = Store();
    Seconds(1.9f);
    EXPECT_FALSE(iap.RecordsLoaded());
    EXPECT_FALSE(iap.IsStoreReady());
    // The load falls between 1.9 and 2.1 seconds. The files are still absent at 2.1 and present at
    // 2.6.
    Seconds(0.2f);
    ASSERT_TRUE(iap.Data.has_value());
    EXPECT_FLOAT_EQ(iap.Data->StartOfferLifeTime, 300);
    EXPECT_FLOAT_EQ(iap.Data->ProOfferLifeTime, 420);
    EXPECT_EQ(iap.Data->StartOfferMinDay, 1);
    EXPECT_EQ(iap.Data->ProOfferMinDay, 4);
    EXPECT_FALSE(GameRecords::Exists("InAppSettings"));
    Seconds(0.5f);
    EXPECT_TRUE(GameRecords::Exists("InAppSettings"));
    EXPECT_TRUE(GameRecords::Exists("OffersSettings"));
    Seconds(1);
    EXPECT_TRUE(iap.IsStoreReady()) << "the records were read before the store could answer";
}

TEST_F(PurchasesTest, BoughtOffersAreAppliedAgainAtEveryLoadWithTodaysSettings) {
    AdsSystem& ads = Ads();
    ASSERT_TRUE(ads.Data->IsAdsEnabled);
    SpecialOffersData bought;
    bought.BuyingOffers[static_cast<int>(SpecialOfferType::Premium)] = true;
    bought.BuyingOffers[static_cast<int>(SpecialOfferType::Weight)] = true;
    bought.PermanentWeightSize = 3; // an older, smaller bonus
    // Saved before the store component exists, so that its load finds this record instead of
    // creating a new one.
    ASSERT_TRUE(GameRecords::Save("OffersSettings", bought));
    int premium = 0;
    std::vector<float> weights;
    // These events are static and the lambdas refer to locals, so both must be detached before the
    // test returns.
    const auto t1 = InAppSystem::OnPremiumBonus.Attach([&] { ++premium; });
    const auto t2 = InAppSystem::OnPermanentWeightBonus.Attach([&](float w) { weights.push_back(w); });
    InAppSystem& iap = Store();
    Seconds(2.1f);
    EXPECT_EQ(premium, 1);
    // One announcement with today's 12; the stored 3 is not announced as well.
    EXPECT_EQ(weights, std::vector<float>{12});
    EXPECT_FLOAT_EQ(iap.OffersData.HungerSpeedKoef, 0.5f);
    EXPECT_FLOAT_EQ(iap.OffersData.ClothesConditionKoef, 0.25f);
    EXPECT_FALSE(ads.Data->IsAdsEnabled) << "Premium removes advertising even if the ads record still had it on";
    EXPECT_FALSE(GameRecords::Load<AdsData>("AdsSettings").IsAdsEnabled);
    InAppSystem::OnPremiumBonus.Detach(t1);
    InAppSystem::OnPermanentWeightBonus.Detach(t2);
}

TEST_F(PurchasesTest, EveryBoughtOfferMarksAPurchaseAndOnlyItsOwnEffectApplies) {
    struct Case {
        SpecialOfferType type;
        bool removesAds;
        float hunger, weight;
    };
    // Hunger 1 and weight 0 mean no effect. Food leaves the hunger speed at 1; Premium is the row
    // that lowers it.
    const Case cases[] = {{SpecialOfferType::RemoveAds, true, 1, 0}, {SpecialOfferType::Weight, false, 1, 12},
                          {SpecialOfferType::Clothes, false, 1, 0},  {SpecialOfferType::Hunter, false, 1, 0},
                          {SpecialOfferType::Food, false, 1, 0},     {SpecialOfferType::Premium, true, 0.5f, 0}};
    AdsSystem& ads = Ads();
    InAppSystem& iap = Store();
    Seconds(2.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.type));
        *ads.Data = AdsData{};
        ads.Data->AdsTimerKoefficient = 1.5f; // a kit bought before
        // Clears the flags and bonuses of the previous row, which would otherwise leak into this
        // one.
        iap.OffersData = SpecialOffersData{};
        iap.OnBuyOffer(c.type);
        EXPECT_TRUE(iap.OffersData.IsBought(c.type));
        // The earlier 1.5 is replaced by 1.25 whichever offer was bought.
        EXPECT_FLOAT_EQ(ads.Data->AdsTimerKoefficient, 1.25f);
        EXPECT_TRUE(ads.Data->IsDoneSomePurchase);
        EXPECT_EQ(ads.Data->IsAdsEnabled, !c.removesAds);
        EXPECT_FLOAT_EQ(iap.OffersData.HungerSpeedKoef, c.hunger);
        EXPECT_FLOAT_EQ(iap.OffersData.PermanentWeightSize, c.weight);
    }
}

TEST_F(PurchasesTest, ASecondRequestIsRefusedWhileTheFirstWaitsAndALateAnswerGrantsOnce) {
    // Written before the store is spawned, so that both the connection and the answer delay follow
    // it.
    WriteFile("store_sandbox.json", R"({"answerSeconds": 4, "initSeconds": 0})");
    InAppSystem& iap = Store();
    Seconds(2.1f);
    ASSERT_TRUE(iap.IsStoreReady());
    int first = 0, second = 0;
    // Adding the bool counts successes: a callback with false adds nothing.
    EXPECT_TRUE(iap.Buy(ShopProductNames::BunchofCoins, [&](bool ok) { first += ok; }));
    EXPECT_TRUE(iap.IsPurchasePending());
    EXPECT_FALSE(iap.Buy(ShopProductNames::StackofCoins, [&](bool ok) { second += ok; }));
    // The answer is due at 4 seconds: nothing at 3.5, one grant by 4.5, and still one at 9.5.
    Seconds(3.5f);
    EXPECT_EQ(first, 0);
    Seconds(1);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(iap.IsPurchasePending());
    Seconds(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(OutsideServices::Store().LocalizedPrice("StackofCoins"), "$0.99");
}

TEST_F(PurchasesTest, AFailedOrCancelledPurchaseGrantsNothingAndSaysWhy) {
    InAppSystem& iap = Store();
    Seconds(3.1f);
    for (const char* outcome : {"cancel", "failure"}) {
        // Rewritten between the two purchases while the same store keeps running, so the outcome
        // has to be read anew for the second.
        WriteFile("store_sandbox.json", std::string(R"({"outcome": ")") + outcome + "\"}");
        // A new capture for each outcome keeps the first failure's message from satisfying the
        // second check.
        LogCapture log;
        int granted = 0;
        ASSERT_TRUE(iap.Buy(ShopProductNames::PremiumOffer, [&](bool ok) { granted += ok; }));
        Seconds(1);
        EXPECT_EQ(granted, 0) << outcome;
        EXPECT_TRUE(log.Contains("Buy product failed: ")) << outcome;
    }
}

} // namespace
} // namespace fp::test
