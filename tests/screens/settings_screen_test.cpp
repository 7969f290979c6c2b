// The settings screen over the main menu: the working copy and what leaving does with it, the
// frame-rate slider's steps, Apply's quality, the language that changes at once, and the menu's
// background sounds that follow the copy.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/render/QualitySettings.h"
#include "engine/runner/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "foundation/GameRecords.h"
#include "foundation/Settings.h"
#include "screens/MainMenuUI.h"
#include "screens/SettingsUI.h"
#include "screens/SwitchButton.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fp::test {
namespace {

// These cases load the main menu in an engine of their own and drive the settings screen by direct
// calls, with time advancing only through Frames. Edits go from the widgets into the screen's
// working copy; leaving the screen moves the copy into Settings::Data and into the stored record,
// while quality reaches the engine through Apply alone. Stored reads that record back, so a case
// can tell the three stages apart. Services are declared before the engine, so they are built
// first and destroyed after it.
struct SettingsScreen : ::testing::Test {
    TempFolder folder{"fp-settings-screen"};
    ScopedServices services{folder.Path()};
    Engine engine;
    Settings* settings = nullptr;
    MainMenuUI* menu = nullptr;
    SettingsUI* screen = nullptr;

    SettingsScreen() {
        Services::Localization().LoadCsv(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "Localization.csv");
        Services::Localization().SetLanguage("English");
        EXPECT_TRUE(engine.LoadSceneNow("Main_Menu"));
        engine.Instantiate("SettingsSystem");
        Frames(5);
        settings = Settings::Instance();
        menu = engine.FindFirst<MainMenuUI>();
        // Without a menu the pointer stays null, and Ready stops the case before anything goes
        // through it.
        screen = menu ? menu->_settingsUI.Get() : nullptr;
    }
    void Frames(int n) { engine.RunFrames(n, 1.0f / 60); }
    void Open() {
        menu->SettingsClick();
        // Forty frames at 1/60 s are about 0.67 s, time for the screen to finish opening.
        Frames(40);
    }
    // Fails the test rather than crashing it when the menu lost its parts.
    bool Ready() const { return settings && menu && screen; }
    Json Stored() const {
        Json stored;
        GameRecords::LoadJson(Settings::SettingsDataFilename, stored);
        return stored;
    }
    AudioSource* Source(const char* name) const { return engine.FindByPath(name)->GetComponent<AudioSource>(); }
};

TEST_F(SettingsScreen, LeavingWithoutChangesWritesTheLiveRecordBackWhole) {
    ASSERT_TRUE(Ready());
    settings->Data.RateDone = true;
    settings->Data.FPS = 30;
    settings->Data.SensivityLevel = 8;
    Open();
    ASSERT_TRUE(screen->IsOpen());
    EXPECT_FALSE(menu->MenuIsOpen());
    // The slider counts steps, not frames per second: 1 stands for 30 and 2 for 60.
    EXPECT_EQ(screen->_fpsSlider->Value(), 1.0f);
    EXPECT_EQ(screen->_slider->Value(), 8.0f);
    // Opening alone must not write: the flag was set only in memory, so the store may not hold it
    // before the screen is left.
    EXPECT_NE(Stored()["RateDone"], true);
    screen->BackToMainMenu();
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_TRUE(menu->MenuIsOpen());
    const Json stored = Stored();
    EXPECT_EQ(stored["RateDone"], true);
    EXPECT_EQ(stored["FPS"], 30);
    EXPECT_EQ(stored["SensivityLevel"], 8);
    Frames(30);
    EXPECT_FALSE(screen->_soundsPanel->GetGameObject().ActiveSelf()) << "the panels go after sliding out";
}

TEST_F(SettingsScreen, EditsStayInTheCopyUntilTheScreenIsLeft) {
    ASSERT_TRUE(Ready());
    Open();
    EXPECT_TRUE(Source("Menu Music")->Enabled());
    screen->_soundSwitch->SetState(false);
    screen->_vibrateSwitch->SetState(false);
    for (const auto& [value, fps] : {std::pair{1.0f, 30}, {2.0f, 60}}) {
        screen->_fpsSlider->SetValue(value);
        EXPECT_EQ(screen->WorkingCopy().FPS, fps);
    }
    // The loop ends on 60, which is also the live value, so the slider goes back to 30 to make
    // copy and live record differ.
    screen->_fpsSlider->SetValue(1);
    EXPECT_FALSE(screen->WorkingCopy().Sound);
    EXPECT_TRUE(settings->Data.Sound) << "the live record waits for the screen to be left";
    EXPECT_TRUE(settings->Data.Vibrate);
    EXPECT_EQ(settings->Data.FPS, 60);
    EXPECT_FALSE(Source("Menu Music")->Enabled()) << "the menu's music and fire follow the copy at once";
    EXPECT_FALSE(Source("Menu Fire")->Enabled());

    screen->BackToMainMenu();
    EXPECT_FALSE(settings->Data.Sound);
    EXPECT_FALSE(settings->Data.Vibrate);
    EXPECT_EQ(settings->Data.FPS, 30);
    EXPECT_EQ(Stored()["Sound"], false);

    // The next opening starts from the live record again.
    Open();
    EXPECT_FALSE(screen->_soundSwitch->IsOn());
    EXPECT_EQ(screen->WorkingCopy().FPS, 30);
}

TEST_F(SettingsScreen, ApplySwitchesTheQualityAtOnceAndLeavesHalfASecondLater) {
    ASSERT_TRUE(Ready());
    settings->Data.Quality = QualityTypes::Middle;
    // The engine starts on the level that matches Middle, index 1, so the 2 read after Apply can
    // only come from the switch to High.
    QualitySettings::SetQualityLevel(1, true);
    Open();
    EXPECT_FALSE(screen->_qualityButtons[1]->interactable) << "the chosen level's button is the one not offered";
    screen->_qualityButtons[2]->onClick.Invoke();
    EXPECT_EQ(screen->WorkingCopy().Quality, QualityTypes::High);
    EXPECT_TRUE(screen->_qualityButtons[1]->interactable);
    EXPECT_FALSE(screen->_qualityButtons[2]->interactable);
    screen->OnApplyButton();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(settings->Data.Quality, QualityTypes::High);
    EXPECT_TRUE(screen->IsOpen());
    // 33 frames are 0.55 s, just past the half second after which Apply closes the screen.
    Frames(33);
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_EQ(Stored()["Quality"], "High");

    // Leaving without Apply keeps a new quality in the record but not in the engine.
    Open();
    screen->_qualityButtons[0]->onClick.Invoke();
    screen->BackToMainMenu();
    // The record drops to Low while the engine keeps level 2 from the earlier Apply, since
    // BackToMainMenu does not touch the quality level.
    EXPECT_EQ(settings->Data.Quality, QualityTypes::Low);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}

TEST_F(SettingsScreen, ALanguageButtonChangesTheLanguageAtOnceAndForGood) {
    ASSERT_TRUE(Ready());
    int relabels = 0;
    EventConnections wiring;
    wiring.Add(SettingsUI::OnChangeLocal, [&relabels] { ++relabels; });
    Open();
    Button* german = nullptr;
    for (const SettingsUI::LanguageButton& b : screen->_languageButtons)
        if (b.language == "German") german = b.button.Get();
    ASSERT_NE(german, nullptr);
    german->onClick.Invoke();
    EXPECT_EQ(Services::Localization().CurrentLanguage(), "German");
    // The choice is in the preferences before the screen is left, so it does not wait in the
    // working copy as the other edits do.
    EXPECT_EQ(Services::Prefs().GetString("Language"), "German");
    EXPECT_EQ(relabels, 1);
    screen->BackToMainMenu();
    EXPECT_EQ(Services::Localization().CurrentLanguage(), "German");
}

} // namespace
} // namespace fp::test
