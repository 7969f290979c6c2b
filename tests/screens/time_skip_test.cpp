// The time-skip overlay and the sleep window: their texts, the overlay's 3 s over the clock's skip,
// the early wake-up, and what the tutorial leaves out.
#include "engine/core/Engine.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/TimeSystem.h"
#include "screens/SleepUI.h"
#include "screens/TimeSkipUI.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fp::test {
namespace {

struct TimeSkip : ::testing::Test {
    TempFolder temp{"fp-time-skip"};
    ScopedServices services{temp.Path()};
    Engine engine;
    TimeSystem* clock = nullptr;
    TimeSkipUI* overlay = nullptr;
    EventConnections wiring;
    std::vector<std::string> journal;

    TimeSkip() {
        Services::Localization().LoadCsv(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "Localization.csv");
        Services::Localization().SetLanguage("English");
        engine.NewEmptyScene("Skips");
        Json j = {{"name", "Time System"},
                  {"components", Json::array({{{"type", "TimeSystem"},
                                                {"fields", {{"dayLengthMinutesPart", 24}, {"dayLengthSecondsPart", 0}, {"startTime", 0}}}}})}};
        clock = engine.InstantiateJson(j, "time skip test")->GetComponent<TimeSystem>();
        clock->OnGameStarted();
        overlay = engine.Instantiate("Skipping Time UI")->GetComponent<TimeSkipUI>();
        wiring.Add(TimeSkipUI::OnStartSkip, [this] { journal.push_back("start"); });
        wiring.Add(TimeSkipUI::OnFinishSkip, [this] { journal.push_back("finish"); });
        Seconds(0.1f);
    }
    ~TimeSkip() override { wiring.Reset(); }

    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60 + 0.5f), 1.0f / 60); }
    void Skip(SkipTypes type, int minutes, const std::string& item = "") {
        clock->SkipTime(minutes);
        overlay->Init(type, minutes, item);
    }
    bool WakeButtonShown() const { return overlay->_processButton->ActiveInHierarchy(); }
};

TEST_F(TimeSkip, TextsGiveHoursAndMinutesInTwoDigitsAndTheShelterAsAWholePercentage) {
    struct Case {
        std::string shown, expected;
    };
    const Case cases[] = {
        {TimeSkipUI::Description(SkipTypes::Craft, 90, "Knife"), "Making Knife takes 01h 30m"},
        {TimeSkipUI::Description(SkipTypes::Sleep, 485, ""), "You will rest for 08h 05m"},
        {TimeSkipUI::DurationText(0), "00h 00m"},
        {TimeSkipUI::DurationText(1439), "23h 59m"},
        {SleepUI::RecoveryLine(480), "Full recovery in 08 h 00m"},
        {SleepUI::ShelterLine(0.456f), "Shelter condition: 46%"},
        {SleepUI::ShelterLine(0.0f), "Shelter condition: 0%"},
        {SleepUI::ShelterLine(1.0f), "Shelter condition: 100%"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
}

TEST_F(TimeSkip, ACraftShowsForTheSkipsThreeSecondsWithAFillingBarAndNoWakeButton) {
    Skip(SkipTypes::Craft, 90, "Knife");
    EXPECT_TRUE(overlay->IsShowing());
    EXPECT_EQ(overlay->_processName->text, "Crafting");
    EXPECT_EQ(overlay->_processDesc->text, "Making Knife takes 01h 30m");
    EXPECT_FALSE(WakeButtonShown());
    Seconds(1.5f);
    EXPECT_NEAR(overlay->_processFiller->FillAmount(), 0.5f, 0.05f);
    overlay->Init(SkipTypes::Craft, 30, "Axe"); // while shown: ignored
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    Seconds(1.6f);
    EXPECT_FALSE(overlay->IsShowing());
    EXPECT_GT(overlay->_processFiller->FillAmount(), 0.95f);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "finish"}));
}

TEST_F(TimeSkip, AfterAnEarlyWakeUpNoShowingStartsUntilTheClocksSkipHasEnded) {
    Skip(SkipTypes::Sleep, 480);
    EXPECT_TRUE(WakeButtonShown());
    Seconds(1.0f);
    overlay->OnProcessButtonClick();
    EXPECT_FALSE(overlay->IsShowing());
    EXPECT_TRUE(clock->IsSkipMode()) << "the clock's skip runs to its end";
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "finish"}));

    Skip(SkipTypes::Craft, 60, "Knife"); // the clock ignores it, and so does the overlay
    EXPECT_FALSE(overlay->IsShowing());
    Seconds(2.2f);
    EXPECT_FALSE(clock->IsSkipMode());
    EXPECT_EQ(journal.size(), 2u);

    // A new skip shows for its full time, whatever the earlier showing left scheduled.
    Skip(SkipTypes::Craft, 60, "Knife");
    EXPECT_TRUE(overlay->IsShowing());
    Seconds(2.8f);
    EXPECT_TRUE(overlay->IsShowing());
    Seconds(0.3f);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "finish", "start", "finish"}));
}

TEST_F(TimeSkip, TheTutorialOffersNeitherTheWakeButtonNorTheSleepWindowsOtherChoices) {
    overlay->OnStartTutorial();
    Skip(SkipTypes::Sleep, 120);
    EXPECT_FALSE(WakeButtonShown());
    Seconds(3.1f);
    overlay->OnFinishTutorial();

    SleepUI* window = engine.Instantiate("Sleep UI")->GetComponent<SleepUI>();
    window->OnStartTutorial();
    window->Init(nullptr, 300);
    EXPECT_FALSE(window->_sleepRVButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(window->_cancelButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(window->_conditionText->GetGameObject().ActiveSelf());
    window->OnFinishTutorial();
    EXPECT_TRUE(window->_sleepRVButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(window->_sleepRVButton->interactable);
    EXPECT_EQ(window->_timeText->text, "Full recovery in 05 h 00m");
}

} // namespace
} // namespace fp::test
