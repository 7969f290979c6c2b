// The two kit offers in the first scene: the live kit counts down while its button shows, closes
// at zero whether the shop is open or shut, opens by itself every N-th shop opening, and a kit
// bought through the sandbox store is granted with its own marks, also when the store answers
// after the shop is gone.
#include "economy/InAppSystem.h"
#include "economy/OfferUI.h"
#include "economy/Shop.h"
#include "economy/ShopUI.h"
#include "engine/core/GameObject.h"
#include "foundation/GameRecords.h"
#include "items/Container.h"
#include "support/ConnectedDevice.h"
#include "support/InProcessGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace fp {
namespace {

struct KitOffers : test::InProcessGame {
    KitOffers() : InProcessGame("fp-kit-offers") {}
    ~KitOffers() override {
        if (settings) settings->ShowOfferEveryNShopOpening = every;
    }
    test::Online online;

    void Boot() {
        Store(R"({"initSeconds": 0})");
        BootPastTheTutorial("SCENE_01");
        GameObject* root = engine->FindByPath("UI/Shop UI");
        ASSERT_NE(root, nullptr);
        shop = root->GetComponent<Shop>();
        ui = root->GetComponent<ShopUI>();
        window = root->GetComponentInChildren<OfferUI>(true);
        button = engine->FindByPath("UI/Shop UI/Panel/Bottom/Offer Button", true);
        ASSERT_TRUE(shop && ui && window && button && InAppSystem::Instance() && InAppSystem::Instance()->Data);
        settings = InAppSystem::Instance()->_settings;
        ASSERT_NE(settings, nullptr);
        every = settings->ShowOfferEveryNShopOpening;
    }
    void Store(const std::string& json) { std::ofstream(folder.Path() / "store_sandbox.json") << json; }
    InAppData& Kits() { return *InAppSystem::Instance()->Data; }
    static InAppData Saved() { return GameRecords::Load<InAppData>(InAppSystem::InAppDataFilename); }
    void Open() {
        ui->TryToShow();
        Seconds(0.5f);
    }
    void Close() {
        if (window->IsOpen()) window->OnCloseOfferClick();
        ui->TryToHide();
        Seconds(0.5f);
    }
    bool ButtonShown() const { return button->ActiveSelf(); }

    Shop* shop = nullptr;
    ShopUI* ui = nullptr;
    OfferUI* window = nullptr;
    GameObject* button = nullptr;
    InAppSettings* settings = nullptr; // the designer asset, put back as it was
    int every = 0;
};

TEST_F(KitOffers, TheLiveKitCountsDownAndClosesAtZeroWithTheShopOpenOrShut) {
    Boot();
    Kits().ProOfferMinDay = 0; // the pro kit follows at once
    Open();
    ASSERT_TRUE(ButtonShown()) << "the starter kit from the first day";
    const float before = Kits().StartOfferLifeTime;
    Seconds(3);
    EXPECT_NEAR(Kits().StartOfferLifeTime, before - 3, 0.2f) << "it counts down while the shop shows it";
    EXPECT_EQ(shop->OfferSecondsLeft(), static_cast<int>(Kits().StartOfferLifeTime));

    Kits().StartOfferLifeTime = 1.2f;
    Seconds(1);
    EXPECT_TRUE(Kits().IsStartOfferClosed);
    EXPECT_FALSE(Kits().IsStartOfferBuyed);
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(Saved().IsStartOfferClosed) << "the close is saved at once";
    Close();

    // The pro kit runs out while the shop is shut: it is closed then, and the shop sells nothing.
    Open();
    ASSERT_TRUE(ButtonShown()) << "the pro kit took the starter's place";
    Close();
    Kits().ProOfferLifeTime = 1.2f;
    Seconds(2);
    EXPECT_TRUE(Kits().IsProOfferClosed);
    EXPECT_TRUE(Saved().IsProOfferClosed);
    Open();
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(window->IsOpen());
    shop->OnOffer();
    EXPECT_FALSE(window->IsOpen()) << "a closed kit opens no window";
}

TEST_F(KitOffers, AKitWhoseTimeRanOutUnseenIsClosedAtTheNextOpeningAndTheNextKitShows) {
    Boot();
    Kits().ProOfferMinDay = 0;
    Kits().StartOfferLifeTime = 0; // ran out in an earlier run, never closed
    const float proLeft = Kits().ProOfferLifeTime;
    Open();
    EXPECT_TRUE(Kits().IsStartOfferClosed);
    EXPECT_TRUE(Saved().IsStartOfferClosed);
    EXPECT_TRUE(ButtonShown()) << "the pro kit shows";
    shop->OnOffer();
    EXPECT_TRUE(window->IsOpen());
    EXPECT_NEAR(Kits().ProOfferLifeTime, proLeft - 0.5f, 0.2f) << "only the pro kit's time runs";
}

TEST_F(KitOffers, TheKitWindowOpensByItselfEveryNthShopOpening) {
    Boot();
    struct Case { int every; };
    for (const Case c : {Case{0}, Case{-1}, Case{1}, Case{2}, Case{3}}) {
        settings->ShowOfferEveryNShopOpening = c.every;
        std::vector<bool> opened, expected;
        for (int k = 0; k < 4; ++k) {
            const int counter = shop->ShopOpeningCounter();
            expected.push_back(c.every != 0 && counter % c.every == 0);
            Open();
            opened.push_back(window->IsOpen());
            Close();
        }
        EXPECT_EQ(opened, expected) << "every " << c.every;
        if (c.every == 0) {
            EXPECT_EQ(opened, std::vector<bool>(4, false)) << "0 never opens it";
        }
        if (c.every == -1) {
            EXPECT_EQ(opened, std::vector<bool>(4, true)) << "-1 always opens it";
        }
    }
}

TEST_F(KitOffers, ABoughtKitIsGrantedAndMarkedAlsoWhenTheStoreAnswersAfterTheShopIsGone) {
    Boot();
    Kits().ProOfferMinDay = 0;
    Open();
    OfferDataObject* starter = shop->LiveOffer();
    ASSERT_NE(starter, nullptr);
    shop->BuyOfferClick(starter);
    Seconds(1.5f);
    EXPECT_TRUE(Kits().IsStartOfferBuyed && Kits().IsStartOfferClosed);
    EXPECT_FLOAT_EQ(Kits().StartOfferLifeTime, 0);
    EXPECT_TRUE(Saved().IsStartOfferBuyed);
    EXPECT_FALSE(ButtonShown());
    const size_t delivered = GameRecords::Load<fp::Container>("ShopContainer").IDs().size();
    EXPECT_GT(delivered, 0u) << "the starter kit waits in the pick-up box";
    Close();

    // The pro kit is asked for, and the scene goes before the store answers.
    Open();
    OfferDataObject* pro = shop->LiveOffer();
    ASSERT_TRUE(pro && pro != starter);
    Store(R"({"initSeconds": 0, "answerSeconds": 2})");
    shop->BuyOfferClick(pro);
    Close();
    Object::Destroy(engine->FindByPath("UI/Shop UI"));
    Seconds(3);
    EXPECT_TRUE(Kits().IsProOfferBuyed && Kits().IsProOfferClosed) << "the kit asked for is marked, not the starter again";
    EXPECT_TRUE(Saved().IsProOfferBuyed);
    EXPECT_GT(GameRecords::Load<fp::Container>("ShopContainer").IDs().size(), delivered) << "the pro kit joined the box's record";
}

} // namespace
} // namespace fp
