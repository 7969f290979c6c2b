// The game-over window on the real player, booted from the first scene on a connected device: a
// death opens it, coins revive behind the pause window, too few coins offer the store's coins, and
// the player can reload the last save (after a question) or leave for the menu (without one).
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/runner/LaunchOptions.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveSystem.h"
#include "player/HealthController.h"
#include "player/PlayerManager.h"
#include "screens/ConfirmationWindow.h"
#include "screens/GameOverUI.h"
#include "screens/GameUI.h"
#include "screens/PauseUI.h"
#include "support/ConnectedDevice.h"
#include "support/InProcessGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fp {
namespace {

struct GameOver : test::InProcessGame {
    GameOver() : InProcessGame("fp-game-over") {}
    test::Online online;

    // The first scene with its tutorial passed; the connection probe has answered.
    void Boot() {
        BootPastTheTutorial("SCENE_01");
        hub = PlayerManager::Instance();
        ASSERT_TRUE(hub && hub->GameOverUI() && hub->Health() && hub->PauseUI());
        over = hub->GameOverUI();
    }
    // Coins brought to `coins` through the window's own money events (the money record refuses
    // changes that follow each other too closely).
    void SetMoney(int coins) {
        Seconds(0.5f);
        const int now = SaveSystem::Instance()->GetMoney();
        if (coins > now) GameOverUI::OnAddInAppMoney.Raise(coins - now);
        if (coins < now) GameOverUI::OnRemoveMoney.Raise(now - coins);
        ASSERT_EQ(SaveSystem::Instance()->GetMoney(), coins);
    }
    void Die() {
        hub->Health()->OnFallDamage(1000.0f);
        Seconds(0.5f);
        ASSERT_TRUE(over->IsActive());
    }
    GameObject& Part(const char* path) const {
        GameObject* found = engine->FindByPath(std::string("UI/Game Over UI/Panel/") + path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    std::string TextOf(const char* path) const { return Part(path).GetComponent<Text>()->text; }
    // A tap on a widget as the player gives it (its button's bound handlers run).
    void Press(const std::string& path) {
        GameObject* widget = engine->FindByPath(path);
        ASSERT_TRUE(widget && widget->ActiveInHierarchy() && widget->GetComponent<Button>()) << path;
        widget->GetComponent<Button>()->Press();
        Seconds(0.5f);
    }
    bool Paused() const { return !hub->GameUI()->InventoryButtonsShown(); }

    PlayerManager* hub = nullptr;
    GameOverUI* over = nullptr;
};

TEST_F(GameOver, ARevivePaysTenCoinsAndLeavesTheGamePausedBehindThePauseWindow) {
    const struct {
        int coins;
        bool revived;
        bool buyOffered;
    } cases[] = {{9, false, true}, {10, true, false}, {25, true, false}};
    Boot();
    int revives = 0;
    EventConnections wiring;
    wiring.Add(GameOverUI::OnRevive, [&] { ++revives; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        SetMoney(c.coins);
        revives = 0;
        Die();
        EXPECT_TRUE(Paused());
        EXPECT_EQ(TextOf("Continue Money Button/Price"), "10");
        EXPECT_EQ(TextOf("You Have"), "Your coins: " + std::to_string(c.coins));
        EXPECT_EQ(Part("Buy Money Button").ActiveSelf(), c.buyOffered);
        if (c.buyOffered) {
            EXPECT_EQ(TextOf("Buy Money Button/Text"), "Buy 300");
        }

        over->ContinueMoneyButtonClick();
        Seconds(0.5f);
        EXPECT_EQ(revives, c.revived ? 1 : 0);
        EXPECT_EQ(over->IsActive(), !c.revived);
        EXPECT_EQ(SaveSystem::Instance()->GetMoney(), c.revived ? c.coins - 10 : c.coins);
        if (!c.revived) {
            Part("Buy Money Button").SetActive(false); // the next death starts from the template
            over->Hide();
            hub->Health()->OnHealthRefill();
            continue;
        }
        EXPECT_NEAR(hub->Health()->GetNormalizedHealth(), 1.0f, 1e-4f);
        EXPECT_TRUE(hub->PauseUI()->IsActive());
        EXPECT_TRUE(Paused()) << "play waits for the pause window's continue";
        hub->PauseUI()->ContinueButtonClick();
        Seconds(0.5f);
        EXPECT_FALSE(Paused());
    }
}

// A player's evening: killed, revived for coins and back in play; killed again, off to the menu.
TEST_F(GameOver, DieReviveAndPlayOnThenDieAndLeaveForTheMenu) {
    Boot();
    SetMoney(12);
    Die();
    Press("UI/Game Over UI/Panel/Continue Money Button");
    EXPECT_FALSE(over->IsActive());
    EXPECT_EQ(SaveSystem::Instance()->GetMoney(), 2);
    Press("UI/Pause UI/Panel/Continue Button");
    EXPECT_FALSE(Paused());

    Die();
    EXPECT_TRUE(Part("Buy Money Button").ActiveSelf()) << "two coins are too few";
    Press("UI/Game Over UI/Panel/Menu Button");
    Seconds(1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main_Menu");
}

TEST_F(GameOver, CoinsBoughtHereAreCountedAtOnceAndThenPayTheRevive) {
    Boot();
    SetMoney(9);
    Die();
    EXPECT_EQ(TextOf("Buy Money Button/Price"), "$0.99");
    over->BuyCurrencyButtonClick();
    Seconds(3.0f); // the sandbox store answers
    EXPECT_EQ(SaveSystem::Instance()->GetMoney(), 309);
    EXPECT_EQ(TextOf("You Have"), "Your coins: 309");
    EXPECT_TRUE(Part("Buy Money Button").ActiveSelf()) << "the buy button keeps its place";
    over->ContinueMoneyButtonClick();
    EXPECT_FALSE(over->IsActive());
    EXPECT_EQ(SaveSystem::Instance()->GetMoney(), 299);
}

TEST_F(GameOver, AFailedPurchaseGrantsNothingAndKeepsTheWindowOpen) {
    std::ofstream(folder.Path() / "store_sandbox.json") << R"({"outcome": "failure"})";
    Boot();
    SetMoney(3);
    Die();
    over->BuyCurrencyButtonClick();
    Seconds(3.0f);
    EXPECT_EQ(SaveSystem::Instance()->GetMoney(), 3);
    EXPECT_TRUE(over->IsActive());
}

TEST_F(GameOver, TheMenuButtonLeavesWithoutAQuestionAndTheReloadAsksFirst) {
    Boot();
    Die();
    ConfirmationWindow& dialog = *over->_confirmationWindow;
    over->LoadButtonClick();
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_EQ(dialog.Kind(), ConfirmationTypes::LoadAfterGameOver);
    dialog.Cancel();
    EXPECT_TRUE(over->IsActive()) << "declining leaves the window open";

    over->MenuButtonClick();
    EXPECT_FALSE(over->IsActive());
    Seconds(1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main_Menu");
}

TEST_F(GameOver, ApprovingTheReloadLoadsTheScene) {
    Boot();
    Die();
    over->LoadButtonClick();
    over->_confirmationWindow->Approve();
    EXPECT_FALSE(over->IsActive());
    Seconds(3.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SCENE_01");
    ASSERT_NE(PlayerManager::Instance(), nullptr);
    EXPECT_FALSE(PlayerManager::Instance()->GameOverUI()->IsActive());
    EXPECT_NEAR(PlayerManager::Instance()->Health()->GetNormalizedHealth(), 1.0f, 1e-4f);
}

// The tutorial keeps the pause window shut, so the revive itself gives play back.
TEST_F(GameOver, AReviveDuringTheTutorialResumesTheGame) {
    Boot();
    GameController::Instance()->IsTutorial = true;
    SetMoney(10);
    HealthController::OnDie.Raise(); // tutorial blows never kill
    Seconds(0.5f);
    ASSERT_TRUE(over->IsActive());
    over->ContinueMoneyButtonClick();
    Seconds(0.5f);
    EXPECT_FALSE(over->IsActive());
    EXPECT_FALSE(hub->PauseUI()->IsActive());
    EXPECT_FALSE(Paused());
}

TEST(GameOverText, TheSurvivalTimeReadsTwoDigitsPerUnit) {
    test::TempFolder folder{"fp-game-over-text"};
    ScopedServices services{folder};
    Services::Localization().LoadCsv(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "Localization.csv");
    EXPECT_EQ(GameOverUI::SurvivedText(3, 14, 5), "You survived: 03d 14h 05m");
    EXPECT_EQ(GameOverUI::SurvivedText(12, 0, 59), "You survived: 12d 00h 59m");
}

} // namespace
} // namespace fp
