// Hunger in the first scene, in-process from the boot scene on a connected device: hunger falls
// below the warning, its bar turns to its lowest colour with the down arrow and the survivor says
// so; the rewarded needs refill slides in, the player taps it, watches the advert stand-in, and
// the bar fills again by what the refill gives.
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/runner/LaunchOptions.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "economy/AdsSystem.h"
#include "foundation/GameRecords.h"
#include "foundation/InternetConnectionSystem.h"
#include "foundation/SaveSystem.h"
#include "player/Need.h"
#include "player/PlayerManager.h"
#include "screens/MessagesUI.h"
#include "screens/NeedView.h"
#include "screens/NeedsView.h"
#include "support/ConnectedDevice.h"
#include "support/InProcessGame.h"

#include <gtest/gtest.h>

#include <string>

namespace fp {
namespace {

struct HungerRefill : test::InProcessGame {
    HungerRefill() : InProcessGame("fp-hunger-refill") { engine->AddSystem(std::make_unique<InputSystem>()); }
    test::Online online;
};

TEST_F(HungerRefill, HungerBelowItsWarningIsSaidAndTheRewardedRefillFillsTheBarAgain) {
    Services::Prefs().SetInt("AcceptAds", 1);
    TutorialData tutorial;
    tutorial.IsBaseTutorialPassed = true;
    tutorial.CurrentTutorialNumber = 2;
    GameRecords::Save("TutorialData", tutorial);
    AdsData ads; // a player past the tutorial, whom adverts no longer spare
    ads.IsAdsDisabledOnTutorial = false;
    GameRecords::Save(std::string(AdsSystem::AdsDataFilename), ads);
    LaunchOptions::SetStartScene("SCENE_01");
    ASSERT_TRUE(engine->LoadSceneNow("Init"));
    Seconds(2.0f);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "SCENE_01");
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_TRUE(hub && hub->MessagesUI());
    NeedView* bar = engine->FindByPath("UI/Game UI/Status/Needs/Hunger")->GetComponent<NeedView>();
    NeedsView* panel = engine->FindByPath("UI/Game UI/Status/Needs")->GetComponent<NeedsView>();
    Image* filler = engine->FindByPath("UI/Game UI/Status/Needs/Hunger/Bar/Filler")->GetComponent<Image>();
    ASSERT_TRUE(bar && panel && filler && bar->GetNeed());
    Need& hunger = *bar->GetNeed();

    // Hunger just above the offer's line, left to fall.
    Seconds(12.0f);
    const int thoughts = hub->MessagesUI()->ThoughtCount();
    hunger.Set(0.205f);
    Seconds(1.0f);
    EXPECT_GT(hub->MessagesUI()->ThoughtCount(), thoughts) << "the survivor says nothing of the hunger";
    EXPECT_TRUE(bar->IsArrowDownShown());
    EXPECT_EQ(NeedView::FillerColorIndex(filler->FillAmount(), 4), 0);
    float waited = 0;
    // The drain of the minutes that pass (the scene's start may hold the clock behind a window).
    while (!panel->IsRefillOfferShowed() && waited < 120) {
        hunger.Change(-0.001f);
        Seconds(1.0f);
        waited += 1;
    }
    ASSERT_TRUE(panel->IsRefillOfferShowed()) << "no refill offer within two minutes";
    EXPECT_LE(hunger.GetNormalizedValue(), 0.2f);
    EXPECT_LT(filler->FillAmount(), 0.21f);

    const float before = hunger.GetNormalizedValue();
    panel->OnRefillButtonClick();
    EXPECT_FALSE(panel->IsRefillOfferShowed());
    Seconds(4.0f); // the advert stand-in plays to its end
    EXPECT_NEAR(hunger.GetNormalizedValue(), before + 0.33f, 0.01f);
    EXPECT_NEAR(filler->FillAmount(), hunger.GetNormalizedValue(), 0.011f);
    EXPECT_TRUE(bar->IsArrowUpShown());
}

} // namespace
} // namespace fp
