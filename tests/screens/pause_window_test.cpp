// The pause window in the first scene: what its switches, buttons and dialogs do to the live
// settings, the settings record, the save and the other windows.
#include "economy/ShopUI.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/runner/Services.h"
#include "engine/services/ExternalLink.h"
#include "engine/ui/Slider.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveSystem.h"
#include "foundation/Settings.h"
#include "player/CollisionHandler.h"
#include "player/PlayerManager.h"
#include "screens/ConfirmationWindow.h"
#include "screens/PauseUI.h"
#include "screens/SwitchButton.h"
#include "support/PlainTutorialScenes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fp {
namespace {

// Loads the real first scene and records what the pause window causes: its events in the order
// they come, the links it opens and the number of saves. The wiring is declared last and so
// destroyed first, before the lists and the counter its handlers write to.
struct PauseWindow : ::testing::Test {
    test::PlainTutorialScenes plainScenes;
    test::TempFolder folder{"fp-pause"};
    ScopedServices services{folder};
    Engine engine;
    PauseUI* pause = nullptr;
    Settings* settings = nullptr;
    std::vector<std::string> links;
    std::vector<std::string> order;
    int saves = 0;
    EventConnections wiring;

    PauseWindow() {
        // The singletons outlive an engine, so they are emptied before the scene loads and again
        // at the end; otherwise one test would find the objects of another.
        ClearSlots();
        Services::Localization().LoadCsv(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "Localization.csv");
        // EXPECT, because ASSERT returns from the function and cannot be used in a constructor.
        // The tests therefore check the window pointer themselves before they use it.
        EXPECT_TRUE(engine.LoadSceneNow("SCENE_01"));
        engine.Instantiate("SettingsSystem");
        engine.Instantiate("SaveSystem");
        // Lets the scene and the two added systems start up before their instances are read.
        engine.RunFrames(20, Step);
        settings = Settings::Instance();
        PlayerManager* hub = PlayerManager::Instance();
        pause = hub ? hub->PauseUI() : nullptr;
        // Catches links instead of opening them; true reports the link as opened.
        ExternalLink::SetOpener([this](const std::string& url) {
            links.push_back(url);
            return true;
        });
        // Wired only after the start-up frames, so saves and events from loading are not counted.
        wiring.Add(SaveSystem::OnSave, [this] { ++saves; });
        wiring.Add(PauseUI::OnClosePauseWindow, [this] { order.push_back("closed"); });
        wiring.Add(PauseUI::OnStuckedTeleport, [this] { order.push_back("teleport"); });
        wiring.Add(PauseUI::OnChangeSound, [this] { order.push_back("sound"); });
    }
    ~PauseWindow() override {
        // The opener is static and holds this fixture, so it has to be replaced before the fixture
        // is gone.
        ExternalLink::SetOpener({});
        ClearSlots();
    }
    static void ClearSlots() {
        PlayerManager::ClearInstance();
        CollisionHandler::ClearInstance();
        GameController::ClearInstance();
    }
    static constexpr float Step = 1.0f / 60.0f;
    void Frames(int n) { engine.RunFrames(n, Step); }
    // Reads the record afresh from storage each time, so a test can tell what was written from
    // what has only changed in the live settings.
    Json StoredSettings() const {
        Json stored;
        GameRecords::LoadJson(Settings::SettingsDataFilename, stored);
        return stored;
    }
    // Needs a non-null window. The dialog is one object shared by the window's questions.
    ConfirmationWindow& Dialog() const { return *pause->_confirmationWindow; }
};

TEST_F(PauseWindow, SwitchesChangeTheLiveSettingsAndTheRecordIsWrittenOnContinue) {
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(settings, nullptr);
    pause->Init();
    Frames(2);
    ASSERT_TRUE(pause->IsActive());
    EXPECT_TRUE(pause->_soundSwitch->IsOn());

    pause->_soundSwitch->SetState(false);
    // Back to where it began, yet this counts as a change of its own: three changes give three
    // events, and Sound ends as it started.
    pause->_soundSwitch->SetState(true);
    pause->_musicSwitch->SetState(false);
    EXPECT_EQ(order, (std::vector<std::string>{"sound", "sound", "sound"}));
    EXPECT_TRUE(settings->Data.Sound);
    EXPECT_FALSE(settings->Data.Music);
    EXPECT_EQ(StoredSettings()["Music"], true) << "nothing is written while the window is open";

    pause->ContinueButtonClick();
    EXPECT_FALSE(pause->IsActive());
    EXPECT_EQ(StoredSettings()["Music"], false);
    EXPECT_EQ(order.back(), "closed");

    // Closed, the window no longer hears its switches.
    order.clear();
    // A real flip of the switch, but with the window closed it raises no event and leaves the
    // setting alone.
    pause->_musicSwitch->ChangeState();
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(settings->Data.Music);
}

TEST_F(PauseWindow, TheShopButtonKeepsTheSwitchesClosesTheWindowAndOpensTheShop) {
    ASSERT_NE(pause, nullptr);
    wiring.Add(ShopUI::OnOpenShop, [this] { order.push_back("shop"); });
    pause->Init();
    Frames(2);
    pause->_musicSwitch->SetState(false);
    // Drops the "sound" entry made by the switch, so that only what the shop button causes is
    // compared.
    order.clear();
    pause->OnShopButtonClick();
    EXPECT_FALSE(pause->IsActive());
    EXPECT_EQ(StoredSettings()["Music"], false) << "leaving for the shop writes the record as Continue does";
    // The window closes before the shop opens, so what listens to both events ends in the state
    // for the open shop.
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "shop"}));
    pause->OnShopButtonClick(); // closed: ignored
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(PauseWindow, TheGameIsSavedAtMostOncePerOpening) {
    ASSERT_NE(pause, nullptr);
    pause->Init();
    pause->SaveButtonClick();
    // The second click in the same opening does nothing; by then the button has given way to the
    // message that the game is saved.
    pause->SaveButtonClick();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(pause->_saveButton->ActiveSelf());
    EXPECT_TRUE(pause->_saveDoneMessage->ActiveSelf());

    // The chat link after a save in this opening saves nothing more; the next opening saves again.
    pause->OnChatButtonClick();
    EXPECT_EQ(saves, 1);
    pause->ContinueButtonClick();
    pause->SaveButtonClick(); // closed: ignored
    EXPECT_EQ(saves, 1);
    pause->Init();
    // In a new opening the chat button comes first and saves by itself, which makes two. The link
    // opened both times, whether or not a save went with it.
    pause->OnChatButtonClick();
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(links, (std::vector<std::string>{PauseUI::ChatInviteURL, PauseUI::ChatInviteURL}));
}

TEST_F(PauseWindow, TheSliderSetsTheWholeLookSensitivity) {
    ASSERT_NE(pause, nullptr);
    pause->_slider->SetValue(8.0f); // closed: the setting keeps its value
    EXPECT_EQ(settings->Data.SensivityLevel, 5);
    pause->Init();
    // Opening copies the setting to the slider: the 8 set while the window was closed gives way to
    // the stored 5. From then on the slider drives the setting.
    EXPECT_FLOAT_EQ(pause->_slider->Value(), 5.0f);
    pause->_slider->SetValue(7.0f);
    EXPECT_EQ(settings->Data.SensivityLevel, 7);
}

TEST_F(PauseWindow, ApprovingTheStuckDialogClosesTheWindowThenTeleports) {
    ASSERT_NE(pause, nullptr);
    pause->Init();
    pause->OnStuckButtonClick();
    ASSERT_TRUE(Dialog().IsOpen());
    EXPECT_EQ(Dialog().Kind(), ConfirmationTypes::Stuck);
    // Approving closes the window before the teleport is announced, so its listeners run with the
    // pause window already shut.
    Dialog().Approve();
    EXPECT_FALSE(pause->IsActive());
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "teleport"}));

    // A later question of the shared dialog no longer reaches the stuck handlers.
    order.clear();
    pause->Init();
    pause->OnStuckButtonClick();
    // Cancel leaves the window open. An empty list shows that the approval handler of the first
    // question did not run again.
    Dialog().Cancel();
    EXPECT_TRUE(pause->IsActive());
    EXPECT_TRUE(order.empty());
}

TEST_F(PauseWindow, LeavingForTheMenuAsksFirstAndSavesNothing) {
    ASSERT_NE(pause, nullptr);
    pause->Init();
    pause->ExitButtonClick();
    EXPECT_EQ(Dialog().Kind(), ConfirmationTypes::ExitToMainMenu);
    // The first question is cancelled to show that the window survives it, and it can then be
    // asked again.
    Dialog().Cancel();
    EXPECT_TRUE(pause->IsActive());

    pause->ExitButtonClick();
    Dialog().Approve();
    // The scene is checked only after two frames, which give the change time to happen. The pause
    // pointer belongs to the scene that was left and is not used after this.
    Frames(2);
    ASSERT_NE(engine.ActiveScene(), nullptr);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Main_Menu");
    EXPECT_EQ(saves, 0);
}

TEST_F(PauseWindow, ATutorialSceneNeverOpensIt) {
    ASSERT_NE(pause, nullptr);
    // Set by hand on the live controller: the same scene then refuses to open the window, and Init
    // simply returns without making it active.
    GameController::Instance()->IsTutorial = true;
    pause->Init();
    EXPECT_FALSE(pause->IsActive());
}

TEST(PauseBugReport, LinksEscapeFormDataWithBlanksAsPercentTwenty) {
    // A blank becomes %20, not the plus sign of form data, while a real plus becomes %2B so the
    // two cannot be confused. Other characters are escaped by UTF-8 byte, so ü gives the pair
    // %C3%BC; the marks - . _ * stay as they are.
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"Frostpath bug report", "Frostpath%20bug%20report"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"line\nnext", "line%0Anext"},
        {"Zürich", "Z%C3%BCrich"},
        {"keep-._*", "keep-._*"},
    };
    for (const auto& c : cases) EXPECT_EQ(PauseUI::MyEscapeURL(c.text), c.escaped) << c.text;
}

TEST_F(PauseWindow, TheBugReportMailCarriesTheMachineAfterTheLetter) {
    ASSERT_NE(pause, nullptr);
    pause->Init();
    pause->BugReportButtonClick();
    // Reporting a bug in a fresh opening saves the game too, as the chat button does.
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(links.size(), 1u);
    const std::string& link = links[0];
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix.
    EXPECT_EQ(link.rfind("mailto:" + PauseUI::FeedbackMailAddress + "?subject=Frostpath%20bug%20report&body=", 0), 0u)
        << link;
    // Neither a raw blank nor a plus may remain in the link: a mail program may show a plus as it
    // stands.
    EXPECT_EQ(link.find('+'), std::string::npos);
    EXPECT_EQ(link.find(' '), std::string::npos);
    // The four line breaks leave room above the machine's details for the player's own text.
    EXPECT_NE(link.find("%0A%0A%0A%0AService%20info%3A%0Av.%20"), std::string::npos);
    // The first digit must be 1 to 9, so a memory size of zero or a missing one fails.
    EXPECT_TRUE(std::regex_search(link, std::regex("%0AMemory%3A%20[1-9][0-9]*%0AGraphic%3A%20"))) << link;
}

} // namespace
} // namespace fp
