// The main menu after a boot: the news the remote configuration serves (as plain, capped text),
// the about window with its mail, review and coffee, the one-time update notice, and the menu
// sliding out for a side window and back in when it closes.
#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "screens/AboutGameWindow.h"
#include "screens/MainMenuUI.h"
#include "screens/WarningVersionWindow.h"
#include "support/InProcessGame.h"
#include "support/OutgoingRecorders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fp {
namespace {

TEST(MainMenuNews, RemoteTextIsShownPlainAndCapped) {
    const std::string cyrillic300 = [] {
        std::string s;
        for (int i = 0; i < 300; ++i) s += "я";
        return s;
    }();
    std::string cyrillic280;
    for (int i = 0; i < 280; ++i) cyrillic280 += "я";
    const struct {
        const char* what;
        std::string remote, shown;
    } cases[] = {
        {"plain", "Snow festival tonight!", "Snow festival tonight!"},
        {"lines kept", "One\nTwo", "One\nTwo"},
        {"controls dropped", "A\tB\x1b[31mC\r\x7f", "AB[31mC"},
        {"markup stays text", "<b>bold</b>", "<b>bold</b>"},
        {"broken bytes skipped", "ok\xff\xc3(", "ok("},
        {"capped by characters, not bytes", cyrillic300, cyrillic280 + "\xE2\x80\xA6"},
        {"exactly the cap", cyrillic280, cyrillic280},
    };
    for (const auto& c : cases) EXPECT_EQ(MainMenuUI::PlainNews(c.remote), c.shown) << c.what;
}

struct MainMenu : test::InProcessGame {
    MainMenu() : InProcessGame("fp-main-menu-parts") {}
    void Boot() {
        LaunchPastTheTutorial("Main_Menu");
        Seconds(3.0f);
        // The news service's dependency check answers from its own thread, in real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Seconds(4.0f);
        ASSERT_EQ(SceneManager::ActiveSceneName(), "Main_Menu");
        menu = engine->FindFirst<MainMenuUI>();
        ASSERT_NE(menu, nullptr);
    }
    void ServeNews(const std::string& json) { std::ofstream(folder.Path() / "remote_config.json") << json; }
    GameObject& Part(const char* path) const { return *engine->FindByPath(std::string("UI/") + path); }
    std::string TextOf(const char* path) const { return Part(path).GetComponent<Text>()->text; }
    MainMenuUI* menu = nullptr;
};

TEST_F(MainMenu, NewsFromTheRemoteConfigurationAppearsUnderItsHeader) {
    ServeNews(R"({"news": "Snow festival\ttonight!"})");
    Boot();
    EXPECT_TRUE(menu->NewsShown());
    EXPECT_EQ(TextOf("News"), "News");
    EXPECT_EQ(TextOf("News/Text"), "Snow festivaltonight!");
}

TEST_F(MainMenu, NoNewsOrTheEmptyMarkerShowsNothing) {
    ServeNews(R"({"news": "empty"})");
    Boot();
    EXPECT_FALSE(menu->NewsShown());
    EXPECT_FALSE(Part("News").ActiveSelf());
}

TEST_F(MainMenu, TheAboutWindowTakesTheMenusPlaceAndSellsTheCoffeeOnce) {
    Boot();
    test::OpenedLinks opened;
    const std::vector<std::string>& links = opened.urls;
    test::PurchaseLines bought(AboutGameWindow::OnBuyCoffee);
    const std::vector<std::string>& coffees = bought.lines;
    const Vector3 home = Part("New Game Button").GetTransform().LocalPosition();
    AboutGameWindow* about = menu->_about.Get();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(TextOf("About Window/Panel/Coffee Button/Price"), "$0.99");

    menu->AboutCLick();
    Seconds(1.0f);
    EXPECT_FALSE(menu->MenuIsOpen());
    EXPECT_TRUE(about->IsOpen());
    EXPECT_NEAR(Part("New Game Button").GetTransform().LocalPosition().x, home.x - static_cast<float>(Screen::Width()), 1.0f)
        << "the menu slid out to the left";
    about->OnFeedbackButton();
    EXPECT_EQ(links, std::vector<std::string>{"mailto:support@frostpath.example?subject=Feedback&body="});

    about->OnBuyCoffeeClick();
    Seconds(3.0f);
    EXPECT_EQ(coffees, std::vector<std::string>{"USD 1 Coffee MainMenu cart"});
    EXPECT_EQ(TextOf("About Window/Panel/Coffee Button/Text"), "Thank you!");
    EXPECT_EQ(TextOf("About Window/Panel/Coffee Button/Price"), "");
    EXPECT_FALSE(Part("About Window/Panel/Coffee Button").GetComponent<Button>()->interactable);

    about->HideWindow();
    EXPECT_TRUE(menu->MenuIsOpen());
    Seconds(1.5f);
    EXPECT_FALSE(Part("About Window/Panel").ActiveSelf());
    EXPECT_NEAR(Part("New Game Button").GetTransform().LocalPosition().x, home.x, 1.0f) << "the menu slid back in";
}

TEST_F(MainMenu, TheUpdateNoticeShowsOnceInPlaceOfTheMenu) {
    Services::Prefs().SetInt(MainMenuUI::CheckItIsUpdatedVersion, 1);
    Boot();
    WarningVersionWindow* notice = menu->_warningVersion.Get();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsOpen());
    EXPECT_EQ(Services::Prefs().GetInt(MainMenuUI::CheckItIsUpdatedVersion), 0);
    EXPECT_TRUE(menu->MenuIsOpen()) << "Escape still asks to quit behind the notice";
    const Vector3 home = Part("Title").GetTransform().LocalPosition();
    notice->HideWindow();
    Seconds(1.0f);
    EXPECT_FALSE(notice->IsOpen());
    EXPECT_NE(Part("Title").GetTransform().LocalPosition().x, home.x) << "the menu came in once the notice went";
}

} // namespace
} // namespace fp
