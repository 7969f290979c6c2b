// A special offer as a player meets it: arriving at the last location with no arrows, the
// hunter's offer pops up, is bought through the sandbox store, and its items wait in the pick-up
// box, which the "bought" window's button opens in the inventory.
#include "economy/BuyInformationUI.h"
#include "economy/InAppSystem.h"
#include "economy/ShopContainerHandler.h"
#include "economy/SpecialOffers.h"
#include "economy/SpecialOffersUI.h"
#include "engine/core/GameObject.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameRecords.h"
#include "items/Container.h"
#include "items/InventoryManager.h"
#include "items/ItemsContainer.h"
#include "player/PlayerManager.h"
#include "support/ConnectedDevice.h"
#include "support/InProcessGame.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fp {
namespace {

struct SpecialOfferScenario : test::InProcessGame {
    SpecialOfferScenario() : InProcessGame("fp-special-offer") {}
    test::Online online;
};

TEST_F(SpecialOfferScenario, TheHuntersOfferShowsAtTheLastLocationIsBoughtAndItsItemsWaitInThePickUpBox) {
    Services::Prefs().SetInt("AcceptAds", 1); // the consent was answered at an earlier launch
    std::ofstream(folder.Path() / "store_sandbox.json") << R"({"initSeconds": 0})"; // a store that answers at once
    LaunchOptions::SetStartScene("SCENE_05");
    ASSERT_TRUE(engine->LoadSceneNow("Init"));
    Seconds(7.0f);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "SCENE_05");
    GameObject* root = engine->FindByPath("Special Offers UI");
    ASSERT_NE(root, nullptr);
    SpecialOffers* offers = root->GetComponent<SpecialOffers>();
    SpecialOffersUI* window = root->GetComponentInChildren<SpecialOffersUI>(true);
    ASSERT_TRUE(offers && window);
    ASSERT_TRUE(offers->IsOfferActive()) << "day 0 of the last location with no arrows";
    EXPECT_EQ(offers->CurrentOffer(), static_cast<int>(SpecialOfferType::Hunter));
    EXPECT_TRUE(window->IsOpen());

    window->OnBuyClick();
    Seconds(1.5f);
    EXPECT_TRUE(InAppSystem::Instance()->OffersData.IsBought(SpecialOfferType::Hunter));
    ShopContainerHandler* box = ShopContainerHandler::Find();
    ASSERT_TRUE(box && box->Container());
    EXPECT_EQ(GameRecords::Load<fp::Container>("ShopContainer").IDs().size(), 3u) << "the bow, the arrows and the bullets, saved at once";

    GameObject* gotIt = engine->FindByPath("Special Offers UI/Bought/Panel/Open Button");
    ASSERT_TRUE(gotIt && gotIt->ActiveInHierarchy()) << "the bought window is up";
    root->GetComponentInChildren<BuyInformationUI>(true)->OnOpenClick();
    Seconds(0.5f);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(offers->IsOfferActive());
    EXPECT_TRUE(PlayerManager::Instance()->Inventory()->IsOpen()) << "the box opens in the inventory window";
}

} // namespace
} // namespace fp
