// Sleeping in a shelter: through time on the clock's skip, after another skip that was running,
// the rewarded sleep that turns into an ordinary one without an advert, and the one a finished
// advert pays for; waking saves the game.
#include "economy/AdsSystem.h"
#include "engine/core/Engine.h"
#include "engine/services/LocalServices.h"
#include "engine/services/OutsideServices.h"
#include "foundation/SaveSystem.h"
#include "engine/runner/Services.h"
#include "foundation/TimeSystem.h"
#include "player/SleepHandler.h"
#include "screens/SleepUI.h"
#include "screens/TimeSkipUI.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fp::test {
namespace {

// Drives a sleep from the window to the waking. Entering sleep mode opens the window and pauses
// the game; a button event then starts a clock skip, and OnSleep is raised once with the minutes
// asked for and once with zero at the end. The fixture writes those events to a journal and counts
// the minute ticks, so a test can tell a sleep through time from an instant recovery. Time moves
// when a test calls Seconds, which steps the engine in sixtieths.
class Sleep : public ::testing::Test {
protected:
    Sleep() : services(folder) {
        engine.NewEmptyScene("Sleep");
        // One game minute a real second, so a skip's minutes are easy to count.
        clock = Spawn<TimeSystem>({{"dayLengthMinutesPart", 24}, {"dayLengthSecondsPart", 0}, {"startTime", 0}});
        clock->OnGameStarted();
        window = Spawn<SleepUI>();
        Spawn<TimeSkipUI>();
        sleep = Spawn<SleepHandler>();
        Seconds(0.1f);
        sleep->SetEvents();
        wiring.Add(SleepHandler::OnSleep, [this](bool on, int minutes) { journal.push_back((on ? "sleep " : "wake ") + std::to_string(minutes)); });
        wiring.Add(TimeSystem::NewMinute, [this](int) { ++minutes; });
    }
    ~Sleep() override {
        // The events are static, and the recording handlers write to the journal and the minute
        // counter. Those members are destroyed before the wiring, so the handlers have to be
        // dropped here while both still exist.
        sleep->ClearEvents();
        wiring.Reset();
    }
    template <class T>
    T* Spawn(const Json& fields = Json::object()) {
        Json j = {{"name", std::string(T::TypeName)}, {"components", Json::array({{{"type", std::string(T::TypeName)}, {"fields", fields}}})}};
        return engine.InstantiateJson(j, "sleep test")->template GetComponent<T>();
    }
    void Seconds(float s) {
        // Adding a half rounds to the nearest frame, so a product such as 2.2 times 60 that lands
        // just under 132 does not lose a step.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) engine.Step(1.0f / 60);
    }

    // Declaration order matters: the services are built from the folder and exist before the
    // engine, and they are torn down after it.
    TempFolder temp{"fp-sleep"};
    std::filesystem::path folder = temp.Path();
    ScopedServices services;
    Engine engine;
    TimeSystem* clock = nullptr;
    SleepUI* window = nullptr;
    SleepHandler* sleep = nullptr;
    EventConnections wiring;
    std::vector<std::string> journal;
    int minutes = 0;
};

TEST_F(Sleep, SleepingRunsTheMinutesOnTheSkipAndWakesWhenItEnds) {
    sleep->EnterSleepMode(nullptr, 300);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(clock->TimeScale(), 0.0f) << "the open window pauses the game";
    SleepUI::OnSleepButtonClicked.Raise();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_TRUE(clock->IsSkipMode());
    SleepUI::OnSleepButtonClicked.Raise(); // a second press changes nothing
    Seconds(3.2f);
    EXPECT_EQ(journal, (std::vector<std::string>{"sleep 300", "wake 0"}));
    // The skip brings 300 minutes in about three real seconds. The margin leaves room for the few
    // minutes the clock counts at its ordinary pace.
    EXPECT_NEAR(minutes, 300, 4);
    EXPECT_FALSE(sleep->IsSleeping());
    EXPECT_EQ(clock->TimeScale(), 1.0f);
}

TEST_F(Sleep, ASleepAskedDuringAnotherSkipWaitsForItAndWakesOnlyAtTheEndOfItsOwn) {
    clock->SkipTime(60); // a craft
    Seconds(1.0f);
    sleep->EnterSleepMode(nullptr, 240);
    SleepUI::OnSleepButtonClicked.Raise();
    EXPECT_TRUE(sleep->IsWaitingForSkip());
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(journal.empty());
    // This makes 3.2 seconds since the craft began, enough for its skip to end and for the sleep's
    // own to be under way.
    Seconds(2.2f); // the craft's skip ends; the sleep's own begins
    EXPECT_FALSE(sleep->IsWaitingForSkip());
    // No waking is recorded yet: the end of the craft's skip must not be taken for the end of the
    // sleep.
    EXPECT_EQ(journal, (std::vector<std::string>{"sleep 240"}));
    EXPECT_TRUE(clock->IsSkipMode());
    EXPECT_TRUE(sleep->IsSleeping());
    Seconds(3.2f);
    EXPECT_EQ(journal, (std::vector<std::string>{"sleep 240", "wake 0"}));
    EXPECT_NEAR(minutes, 60 + 240, 8);
}

TEST_F(Sleep, WithoutAnAdvertTheRewardedSleepIsAnOrdinaryOneAndCancelResumes) {
    int recoveries = 0;
    wiring.Add(SleepHandler::OnFullRecovery, [&] { ++recoveries; });
    sleep->EnterSleepMode(nullptr, 30);
    SleepUI::OnCancelSleepClicked.Raise();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(clock->TimeScale(), 1.0f);
    EXPECT_TRUE(journal.empty());

    sleep->EnterSleepMode(nullptr, 30);
    // No advertising is set up in this test, so the rewarded button leads to the 30 minutes asked
    // for and no full recovery.
    SleepUI::OnRVSleepButtonClicked.Raise();
    Seconds(3.2f);
    EXPECT_EQ(journal, (std::vector<std::string>{"sleep 30", "wake 0"}));
    EXPECT_EQ(recoveries, 0);
}

TEST_F(Sleep, AFinishedAdvertRecoversAtOnceWithoutTheClockAndEveryWakingSaves) {
    auto network = std::make_unique<LocalAdvertising>(folder);
    // The outcome is set before the network is moved into the services, because the local pointer
    // is empty afterwards.
    network->SetOutcome(AdOutcome::Finished);
    OutsideServices::SetAdvertising(std::move(network));
    AdsSettings settings;
    AdsSystem* ads = Spawn<AdsSystem>();
    ads->_settings = &settings;
    *ads->Data = AdsData{};
    ads->Data->IsAdsDisabledOnTutorial = false;
    ads->InitializeSDK();
    ads->SetEvents();
    Spawn<SaveSystem>();
    int recoveries = 0, saves = 0;
    wiring.Add(SleepHandler::OnFullRecovery, [&] { ++recoveries; });
    wiring.Add(SaveSystem::OnSave, [&] { ++saves; });
    // The button must wait for this: as the test above shows, a rewarded sleep without an advert
    // runs through time.
    Seconds(2.2f); // the rewarded advert loads

    sleep->EnterSleepMode(nullptr, 300);
    SleepUI::OnRVSleepButtonClicked.Raise();
    Seconds(4.5f); // watched to the end
    EXPECT_EQ(recoveries, 1);
    EXPECT_TRUE(journal.empty()) << "no sleep through time: the advert paid for the rest";
    // Far below the 300 minutes asked for, which confirms that no skip ran.
    EXPECT_LT(minutes, 5);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(sleep->IsSleeping());
    EXPECT_EQ(clock->TimeScale(), 1.0f);
    // This waking saves although OnSleep was not raised, so saving cannot hang on that event
    // alone. The ordinary sleep below adds the second save.
    EXPECT_EQ(saves, 1);

    sleep->EnterSleepMode(nullptr, 60);
    SleepUI::OnSleepButtonClicked.Raise();
    Seconds(3.2f);
    EXPECT_EQ(journal, (std::vector<std::string>{"sleep 60", "wake 0"}));
    EXPECT_EQ(saves, 2);
    ads->ClearEvents();
}

} // namespace
} // namespace fp::test
