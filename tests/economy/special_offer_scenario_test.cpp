// The economy's prompts in the last location as a player meets them: the hunter's offer pops up
// on arrival with no arrows, is bought through the sandbox store and its items wait in the
// pick-up box; the HUD's remove-ads button buys the removal and leaves; the survivor thinks of the
// shop when the firewood or the food runs out.
#include "economy/AdsSystem.h"
#include "economy/BuyInformationUI.h"
#include "economy/InAppSystem.h"
#include "economy/RemoveAdsOfferUI.h"
#include "economy/ShopContainerHandler.h"
#include "economy/ShopThoughts.h"
#include "economy/SpecialOffers.h"
#include "economy/SpecialOffersUI.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameRecords.h"
#include "items/Container.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/ItemKinds.h"
#include "player/InteractionHandler.h"
#include "player/ItemUsageController.h"
#include "player/PlayerManager.h"
#include "player/ShootHandler.h"
#include "screens/GameUI.h"
#include "support/ConnectedDevice.h"
#include "support/InProcessGame.h"
#include "world/Bonfire.h"
#include "world/BuildingHandler.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fp {
namespace {

struct LastLocation : test::InProcessGame {
    LastLocation() : InProcessGame("fp-last-location") {}
    // A member, so it lasts as long as the fixture and covers the whole test.
    test::Online online;

    // A fresh game in the fifth location on a device that answered the consent before, with a
    // store that connects at once.
    void Boot() {
        // This and the store file must be in place before the first scene loads, otherwise the
        // start would meet an unanswered consent and a slower store.
        Services::Prefs().SetInt("AcceptAds", 1);
        std::ofstream(folder.Path() / "store_sandbox.json") << R"({"initSeconds": 0})";
        LaunchOptions::SetStartScene("SCENE_05");
        // Goes in through the Init scene, which leads on to the scene chosen above. The seven
        // seconds cover that change and the settling of the new scene.
        ASSERT_TRUE(engine->LoadSceneNow("Init"));
        Seconds(7.0f);
        ASSERT_EQ(SceneManager::ActiveSceneName(), "SCENE_05");
        hub = PlayerManager::Instance();
        // Stops here on a missing piece, since the tests go on to use the hub without checking it
        // again.
        ASSERT_TRUE(hub && hub->GameUI() && hub->Inventory());
    }
    PlayerManager* hub = nullptr;
};

TEST_F(LastLocation, TheHuntersOfferShowsOnArrivalIsBoughtAndItsItemsWaitInThePickUpBox) {
    Boot();
    GameObject* root = engine->FindByPath("Special Offers UI");
    ASSERT_NE(root, nullptr);
    SpecialOffers* offers = root->GetComponent<SpecialOffers>();
    SpecialOffersUI* window = root->GetComponentInChildren<SpecialOffersUI>(true);
    ASSERT_TRUE(offers && window);
    // Nothing was raised or clicked before this point, so the offer came up from the arrival
    // alone, within the seconds spent in Boot.
    ASSERT_TRUE(offers->IsOfferActive()) << "day 0 of the last location with no arrows";
    EXPECT_EQ(offers->CurrentOffer(), static_cast<int>(SpecialOfferType::Hunter));
    EXPECT_TRUE(window->IsOpen());

    window->OnBuyClick();
    // Covers the sandbox store's answer, which does not come within the click itself.
    Seconds(1.5f);
    EXPECT_TRUE(InAppSystem::Instance()->OffersData.IsBought(SpecialOfferType::Hunter));
    // Reads the saved record rather than the live box, so it proves that the grant reached the
    // disk without any save by the player.
    EXPECT_EQ(GameRecords::Load<fp::Container>("ShopContainer").IDs().size(), 3u) << "the bow, the arrows and the bullets, saved at once";

    GameObject* gotIt = engine->FindByPath("Special Offers UI/Bought/Panel/Open Button");
    ASSERT_TRUE(gotIt && gotIt->ActiveInHierarchy()) << "the bought window is up";
    // Pressing this one button is expected to do three things: close the offer, end it as the
    // current offer and open the inventory on the box.
    root->GetComponentInChildren<BuyInformationUI>(true)->OnOpenClick();
    Seconds(0.5f);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(offers->IsOfferActive());
    EXPECT_TRUE(hub->Inventory()->IsOpen()) << "the box opens in the inventory window";
}

TEST_F(LastLocation, TheRemoveAdsButtonShowsWhileAdvertsAreOnAndLeavesOnceTheyAreBought) {
    Boot();
    GameObject* holder = engine->FindByPath("UI/Game UI/Remove Ads");
    ASSERT_NE(holder, nullptr);
    RemoveAdsOfferUI* prompt = holder->GetComponent<RemoveAdsOfferUI>();
    GameObject* button = engine->FindByPath("UI/Game UI/Remove Ads/Button");
    ASSERT_TRUE(prompt && button);
    EXPECT_TRUE(button->ActiveInHierarchy()) << "laid out with no displacement, in view";
    // Closing the inventory brings the button back while adverts are on. The same pair is repeated
    // after the purchase, where it must not.
    hub->TryOpenInventory();
    Seconds(0.5f);
    EXPECT_FALSE(button->ActiveSelf()) << "the inventory window covers it";
    hub->TryCloseInventory();
    Seconds(0.5f);
    EXPECT_TRUE(button->ActiveSelf());

    std::vector<std::string> bought;
    // Joins four of the five values into one line and ignores the last. The lambda refers to a
    // local, so it is detached as soon as the answer has arrived.
    const auto t = RemoveAdsOfferUI::OnBuyRemoveAds.Attach(
        [&](std::string cur, int price, std::string type, std::string place, std::string) { bought.push_back(cur + " " + std::to_string(price) + " " + type + " " + place); });
    prompt->OnRemoveAdsButtonClick();
    Seconds(1.5f);
    RemoveAdsOfferUI::OnBuyRemoveAds.Detach(t);
    EXPECT_EQ(bought, std::vector<std::string>{"USD 3 RemoveAds InGame"});
    EXPECT_FALSE(AdsSystem::Instance()->Data->IsAdsEnabled);
    // Differs from the RemoveAds special offer, which does set the mark when it is bought.
    EXPECT_FALSE(AdsSystem::Instance()->Data->IsDoneSomePurchase) << "this removal leaves the purchase mark alone";
    EXPECT_FALSE(button->ActiveSelf());
    hub->TryOpenInventory();
    Seconds(0.5f);
    hub->TryCloseInventory();
    Seconds(0.5f);
    EXPECT_FALSE(button->ActiveSelf()) << "with advertising off it does not come back";
}

TEST_F(LastLocation, TheRemoveAdsButtonStepsAsideWhilePlacingABuildingOrAimingAndComesBackAfter) {
    Boot();
    GameObject* button = engine->FindByPath("UI/Game UI/Remove Ads/Button");
    ASSERT_NE(button, nullptr);
    // One event to raise and whether the button should be visible a moment later.
    struct Step {
        Event<>* event;
        bool shown;
    };
    // The events are raised directly, with no real building or weapon. Each row ends with the
    // button visible, so the next starts from a clean state. In the fourth row closing the
    // inventory is not enough while the aim goes on. In the fifth, building and aiming overlap,
    // and the button waits until both have ended.
    const std::vector<std::vector<Step>> cases = {
        {{&BuildingHandler::OnStartBuilding, false}, {&BuildingHandler::OnCancelBuilding, true}},
        {{&BuildingHandler::OnStartBuilding, false}, {&InteractionHandler::OnBuilding, true}, {&BuildingHandler::OnCancelBuilding, true}},
        {{&ShootHandler::OnStartAim, false}, {&ShootHandler::OnFinishAim, true}},
        {{&ShootHandler::OnStartAim, false}, {&InventoryView::OnOpenInventory, false}, {&InventoryView::OnCloseInventory, false},
         {&ShootHandler::OnFinishAim, true}},
        {{&BuildingHandler::OnStartBuilding, false}, {&ShootHandler::OnStartAim, false}, {&BuildingHandler::OnCancelBuilding, false},
         {&ShootHandler::OnFinishAim, true}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        for (size_t s = 0; s < cases[c].size(); ++s) {
            cases[c][s].event->Raise();
            // Gives the button a short moment to follow the event before it is read.
            Seconds(0.1f);
            EXPECT_EQ(button->ActiveSelf(), cases[c][s].shown) << "case " << c << ", step " << s;
        }
    }

    // Comes after the table because it switches adverts off for the rest of the test. The aim that
    // follows would have brought the button back before.
    AdsSystem::Instance()->RemoveAds();
    ShootHandler::OnStartAim.Raise();
    ShootHandler::OnFinishAim.Raise();
    Seconds(0.1f);
    EXPECT_FALSE(button->ActiveSelf()) << "with advertising off the end of an aim does not bring it back";
}

TEST_F(LastLocation, TheSurvivorThinksOfTheShopWhenFirewoodOrFoodRunsOutUntilTheFirstPurchase) {
    Boot();
    ShopThoughts* thoughts = engine->FindByPath("UI/Information UI")->GetComponent<ShopThoughts>();
    ASSERT_TRUE(thoughts && thoughts->_settings);
    thoughts->_settings->MinGameHourToShowThought = 0; // a fresh game has no hours behind it
    // Short enough for the test to wait out. Boot has already let more than five seconds pass, so
    // the first thought is not held back.
    thoughts->_settings->DelayBetweenThoughts = 5;
    Food* bread = engine->GetContent().Find<Food>("Bread");
    ASSERT_NE(bread, nullptr);
    // The expected texts come from the localization, so rewording them does not break the test.
    const std::string firewood = Services::Localization().Get("Thought_ShopThoughtResources");
    const std::string food = Services::Localization().Get("Thought_ShopThoughtFood");

    Bonfire::OnAddingFuel.Raise(); // the fire is fed from an empty backpack
    Seconds(0.2f);
    EXPECT_EQ(hub->LastThought(), firewood);
    EXPECT_TRUE(hub->GameUI()->IsShopPulsing());
    // About 2.2 seconds after the first thought the bread is refused. Five more seconds make 7.2,
    // past the pause of 5, and the same event now gets through.
    Seconds(2);
    ItemUsageController::OnConsumeItem.Raise(bread);
    EXPECT_EQ(hub->LastThought(), firewood) << "the thoughts keep their distance";
    Seconds(5);
    ItemUsageController::OnConsumeItem.Raise(bread);
    EXPECT_EQ(hub->LastThought(), food);

    // Longer than the pause, so that the purchase mark is the remaining reason for silence.
    Seconds(6);
    AdsSystem::Instance()->Data->IsDoneSomePurchase = true;
    // The time of the last thought is compared, which would move even if the same text were shown
    // again.
    const float last = thoughts->LastThoughtTime();
    Bonfire::OnAddingFuel.Raise();
    EXPECT_FLOAT_EQ(thoughts->LastThoughtTime(), last) << "a player who bought anything is not reminded";
}

} // namespace
} // namespace fp
