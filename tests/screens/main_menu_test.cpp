// The main menu after a boot: the news the remote configuration serves (as plain, capped text),
// the about window with its mail, review and coffee, the one-time update notice, the menu
// sliding out for a side window and back in when it closes, the players' mail button, the removal
// of adverts, and the download offered for a saved location this installation lacks.
#include "economy/AdsSystem.h"
#include "engine/core/Engine.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveSystem.h"
#include "screens/AboutGameWindow.h"
#include "screens/DownloadWindow.h"
#include "screens/FeedBackButton.h"
#include "screens/MainMenuUI.h"
#include "screens/WarningVersionWindow.h"
#include "support/ConnectedDevice.h"
#include "support/InProcessGame.h"
#include "support/InterfaceClicks.h"
#include "support/OutgoingRecorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fp {
namespace {

// Checks the main menu in-process, by calling the handlers of the booted scene's objects and
// reading back what they show, save or send outside. The fixtures build on one another: MainMenu
// boots into the menu, and two others add adverts or a save from a missing location. Preferences,
// records and served news are written before Boot, so that the menu starts from them, while links
// and purchases are recorded afterwards. Slides and purchases take game time, so a call to Seconds
// stands between such an action and the check of its result.
TEST(MainMenuNews, RemoteTextIsShownPlainAndCapped) {
    const std::string cyrillic300 = [] {
        std::string s;
        for (int i = 0; i < 300; ++i) s += "я";
        return s;
    }();
    // Each of these letters takes two bytes in UTF-8, so 280 of them are 560 bytes. A cap counted
    // in bytes would cut this text in half; the cap in characters leaves it whole and shortens the
    // 300 letters to 280 and an ellipsis.
    std::string cyrillic280;
    for (int i = 0; i < 280; ++i) cyrillic280 += "я";
    // Only control characters go, not the sequences they begin: the escape byte is dropped but the
    // printable [31m after it stays, and a line feed is kept. In the broken bytes, \xc3 opens a
    // two-byte letter that the bracket cannot finish, so the lead byte is skipped and the bracket
    // survives.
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
    // Call it after the test has written its preferences, records and news; menu is null until it
    // has run.
    void Boot() {
        LaunchPastTheTutorial("Main_Menu");
        Seconds(3.0f);
        // The news service's dependency check answers from its own thread, in real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The game has to run on after the real pause, so that an answer which came during the
        // sleep can reach the menu.
        Seconds(4.0f);
        ASSERT_EQ(SceneManager::ActiveSceneName(), "Main_Menu");
        menu = engine->FindFirst<MainMenuUI>();
        ASSERT_NE(menu, nullptr);
    }
    // The temporary stream closes with the statement, so the file is complete before Boot begins.
    void ServeNews(const std::string& json) { std::ofstream(folder.Path() / "remote_config.json") << json; }
    // The result is dereferenced unchecked, so the path must exist. Inactive objects are found
    // too, which lets the tests ask a hidden part for ActiveSelf.
    GameObject& Part(const char* path) const { return *engine->FindByPath(std::string("UI/") + path); }
    std::string TextOf(const char* path) const { return Part(path).GetComponent<Text>()->text; }
    MainMenuUI* menu = nullptr;
};

TEST_F(MainMenu, NewsFromTheRemoteConfigurationAppearsUnderItsHeader) {
    // In a raw string the \t stays two characters, and the JSON parser turns it into a tab.
    // PlainNews drops that tab, which is why the words run together in the text expected below.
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
    // A reference, not a copy, so links sees what the recorder gathers later; coffees works the
    // same way.
    const std::vector<std::string>& links = opened.urls;
    test::PurchaseLines bought(AboutGameWindow::OnBuyCoffee);
    const std::vector<std::string>& coffees = bought.lines;
    // Taken while the menu stands in its place, since both the slide out and the return are
    // measured from here.
    const Vector3 home = Part("New Game Button").GetTransform().LocalPosition();
    AboutGameWindow* about = menu->_about.Get();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(TextOf("About Window/Panel/Coffee Button/Price"), "$0.99");

    menu->AboutCLick();
    Seconds(1.0f);
    EXPECT_FALSE(menu->MenuIsOpen());
    EXPECT_TRUE(about->IsOpen());
    // The slide is one whole screen width: on a screen 1000 wide, a button at x 100 would end at
    // -900.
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
    // The menu counts as open at once, while the panel's hiding and the slide back are checked
    // only after the wait below.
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
    // Showing the notice uses the flag up, so the next visit finds 0.
    EXPECT_EQ(Services::Prefs().GetInt(MainMenuUI::CheckItIsUpdatedVersion), 0);
    EXPECT_TRUE(menu->MenuIsOpen()) << "Escape still asks to quit behind the notice";
    // Read while the notice holds the menu away, so this is the title's place off stage. The check
    // below therefore asks only that it has moved.
    const Vector3 home = Part("Title").GetTransform().LocalPosition();
    notice->HideWindow();
    Seconds(1.0f);
    EXPECT_FALSE(notice->IsOpen());
    EXPECT_NE(Part("Title").GetTransform().LocalPosition().x, home.x) << "the menu came in once the notice went";
}

TEST_F(MainMenu, TheMailButtonWritesItsSubjectAndFirstLineInThePlayersLanguage) {
    Boot();
    test::OpenedLinks opened;
    Part("Feedback Button").GetComponent<FeedBackButton>()->SendEmail();
    EXPECT_EQ(opened.urls, std::vector<std::string>{"mailto:support@frostpath.example?subject=Frostpath%3A%20a%20word%20from%20a%20player"
                                                    "&body=Hello%21%20Here%20is%20what%20I%20think%20of%20the%20game%3A"});

    const struct {
        const char* language;
        const char* address;
        const char* theme;
        const char* letter;
        std::string link;
    } cases[] = {
        {"French", "", "Mail_Feedback_Header", "", "mailto:support@frostpath.example?subject=Frostpath%20%3A%20un%20mot%20d%27un%20joueur&body="},
        {"Russian", "dev@frostpath.example", "", "Mail_Feedback_Letter",
         "mailto:dev@frostpath.example?subject=&body=%D0%97%D0%B4%D1%80%D0%B0%D0%B2%D1%81%D1%82%D0%B2%D1%83%D0%B9%D1%82%D0%B5%21%20%D0%92%D0%BE%D1%82"
         "%20%D1%87%D1%82%D0%BE%20%D1%8F%20%D0%B4%D1%83%D0%BC%D0%B0%D1%8E%20%D0%BE%D0%B1%20%D0%B8%D0%B3%D1%80%D0%B5%3A"},
    };
    // A button of the test's own, so its fields can change from case to case while the scene's
    // button keeps its settings.
    FeedBackButton* button = engine->CreateObject("Mail")->AddComponent<FeedBackButton>();
    for (const auto& c : cases) {
        // The language comes first because MailLink looks up its texts in the current one. They
        // are then percent-encoded byte by byte: the apostrophe in d'un becomes %27, and a
        // Cyrillic letter becomes two escapes, such as %D0%97.
        ASSERT_TRUE(Services::Localization().SetLanguage(c.language));
        button->_devoloperEmail = c.address;
        button->_messageTheme = c.theme;
        button->_fillingLetter = c.letter;
        EXPECT_EQ(button->MailLink(), c.link) << c.language;
    }
    // The language belongs to the shared service, not to this button, so it is put back.
    Services::Localization().SetLanguage("English");
}

struct MenuWithAdverts : MainMenu {
    test::Online online;
    // Adverts are on and the tutorial that holds them back is over.
    void BootWithAdverts() {
        // The record must be saved before Boot for the menu to start with adverts no longer held
        // back.
        AdsData ads;
        ads.IsAdsDisabledOnTutorial = false;
        GameRecords::Save(AdsSystem::AdsDataFilename, ads);
        Boot();
    }
    float X(const char* path) const { return Part(path).GetTransform().LocalPosition().x; }
};

TEST_F(MenuWithAdverts, AdvertsAreRemovedFromTheMenuThroughTheStoreAndTheOfferLeavesForGood) {
    BootWithAdverts();
    test::PurchaseLines bought(MainMenuUI::OnBuyRemoveAds);
    const float width = static_cast<float>(Screen::Width());
    ASSERT_TRUE(menu->IsRemoveAdsOffered());
    const float home = X("Remove Ads Button");
    EXPECT_EQ(TextOf("Remove Ads Button/Text"), "No adverts");
    EXPECT_FALSE(TextOf("Remove Ads Button/Price").empty()) << "the store's price";

    menu->AboutCLick();
    Seconds(1.0f);
    EXPECT_NEAR(X("Remove Ads Button"), home - width, 1.0f) << "it leaves with the menu for a side window";
    menu->_about->HideWindow();
    Seconds(1.5f);
    EXPECT_NEAR(X("Remove Ads Button"), home, 1.0f) << "and comes back with it";

    menu->OnRemoveAdsButtonClick();
    Seconds(3.0f);
    EXPECT_EQ(bought.lines, std::vector<std::string>{"USD 3 RemoveAds MainMenu cart"});
    EXPECT_FALSE(AdsSystem::Instance()->Data->IsAdsEnabled);
    // Loaded afresh from storage, so it proves the purchase was written and not just changed in
    // memory.
    EXPECT_FALSE(GameRecords::Load<AdsData>(AdsSystem::AdsDataFilename).IsAdsEnabled) << "saved";
    EXPECT_FALSE(menu->IsRemoveAdsOffered());
    EXPECT_NEAR(X("Remove Ads Button"), home - width, 1.0f);
    // The handler is called directly, as if the button could still be pressed, and must refuse a
    // second sale by itself.
    menu->OnRemoveAdsButtonClick();
    Seconds(3.0f);
    EXPECT_EQ(bought.lines.size(), 1u) << "nothing left to sell";

    ASSERT_TRUE(engine->LoadSceneNow("Main_Menu"));
    Seconds(4.0f);
    // Loading the scene again builds a new menu, so the old pointer must not be used past this
    // point.
    menu = engine->FindFirst<MainMenuUI>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsRemoveAdsOffered()) << "a later visit offers nothing";
}

TEST_F(MainMenu, NoRemovalIsOfferedWhileTheTutorialStillHoldsAdvertsBack) {
    Boot(); // a fresh ads record: adverts wait for the tutorial's end
    // Extra time for a late offer to appear, so that its absence means something.
    Seconds(3.0f);
    EXPECT_FALSE(menu->IsRemoveAdsOffered());
}

// The new game's question is the shared dialog: its buttons click for the menu, whose answers to
// it stay silent, so no press clicks twice.
TEST_F(MainMenu, EveryPressOnTheWayToANewGameClicksOnce) {
    // With a save present, New Game asks its question first, which brings up the dialog pressed
    // below.
    PlayerLocationData saved;
    saved.CurrentScene = "SCENE_03_1";
    GameRecords::Save(SaveSystem::PlayerLocationDataFilename, saved);
    Boot();
    // The order matters: the toggle is ticked once, the question is refused and then asked again.
    // The tick outlives the refusal, as the final Yes still leads to the tutorial's scene.
    for (const char* path : {"New Game Button", "Confirmation UI/Panel/Tutorial Toggle", "Confirmation UI/Panel/No Button",
                             "New Game Button", "Confirmation UI/Panel/Yes Button"}) {
        Seconds(0.5f);
        EXPECT_EQ(test::ClicksOfPress(*engine, *Part(path).GetComponent<Button>()), 1) << path;
    }
    EXPECT_EQ(menu->NextSceneName(), "SCENE_01") << "the tick asked for the tutorial";
}

// A device whose connection comes and goes as the test says.
struct SwitchableDevice final : IDeviceServices {
    // Keeps a reference to the caller's flag, so a later change of the flag changes the answer.
    // The flag must outlive the device.
    explicit SwitchableDevice(const bool& online) : online(online) {}
    void Haptic(HapticKind) override {}
    bool IsNetworkReachable() const override { return online; }
    const bool& online;
};

struct MenuWithAFutureSave : MainMenu {
    MenuWithAFutureSave() {
        OutsideServices::SetDevice(std::make_unique<SwitchableDevice>(online));
        OutsideServices::SetHttp(std::make_unique<test::AnsweringHttp>());
    }
    // The body runs before the members are destroyed, so the device is let go while the flag it
    // refers to still exists.
    ~MenuWithAFutureSave() override { OutsideServices::Reset(); }
    // A save made by a later version, in a location this one does not have.
    void BootWithTheSave() {
        PlayerLocationData location;
        location.CurrentScene = "SCENE_09";
        GameRecords::Save(SaveSystem::PlayerLocationDataFilename, location);
        Boot();
    }
    bool online = false;
};

TEST_F(MenuWithAFutureSave, ContinuingIntoAMissingLocationOffersItsDownloadInsteadOfTheTrip) {
    BootWithTheSave();
    DownloadWindow* window = menu->_downloadWindow.Get();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsOpen());
    Button* load = Part("Download Window/Panel/Load Button").GetComponent<Button>();

    menu->LoadGameClick();
    Seconds(0.5f);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->TargetScene(), "SCENE_09");
    EXPECT_EQ(menu->NextSceneName(), "") << "no trip to a scene that is not there";
    EXPECT_FALSE(menu->MenuIsOpen());
    EXPECT_EQ(TextOf("Download Window/Panel/Header"), "Download");
    EXPECT_EQ(TextOf("Download Window/Panel/Load Button/Text"), "Download");
    EXPECT_EQ(TextOf("Download Window/Panel/Loading Bar/Counter"), "");
    EXPECT_FALSE(load->interactable) << "offline";
    // Called past the disabled button: the handler itself has to refuse to load while offline.
    window->OnLoadButtonClicked();
    EXPECT_FALSE(window->IsLoading());

    online = true;
    // Nothing is pressed here; the window notices the connection by itself within this time.
    Seconds(6.0f);
    EXPECT_TRUE(load->interactable) << "the connection came";
    window->OnLoadButtonClicked();
    EXPECT_TRUE(window->IsLoading());
    EXPECT_FALSE(load->interactable);
    EXPECT_TRUE(Part("Download Window/Panel/Loading Bar").ActiveSelf());
    EXPECT_EQ(TextOf("Download Window/Panel/Loading Bar/Counter"), "0%");
    EXPECT_FLOAT_EQ(Part("Download Window/Panel/Loading Bar/Filler").GetComponent<Image>()->FillAmount(), 0.0f);
    EXPECT_FALSE(Part("Download Window/Panel/Dont Turn Off").ActiveSelf()) << "the warning takes the button's place a moment later";
    Seconds(0.5f);
    EXPECT_FALSE(load->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Part("Download Window/Panel/Dont Turn Off").ActiveSelf());
    EXPECT_EQ(TextOf("Download Window/Panel/Dont Turn Off"), "Keep your internet on until the download finishes.");

    // Pressed while the download is still running, so returning must work without waiting for its
    // end.
    window->OnReturnButtonClicked();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_TRUE(menu->MenuIsOpen()) << "back in the menu";
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main_Menu");
}

} // namespace
} // namespace fp
