/*
 * Drives the game clock frame by frame and checks its counting, ticks, skips, saving, remote day
 * length, tutorial control and first-session reports, then the label that shows the time. Most
 * tests use a day of 24 real minutes, so a frame's seconds read directly as game minutes. The
 * clock stands still until the game is started, which the fixture's helper does right after the
 * spawn. Tick and skip events are static, and handlers often capture locals of a test, so some are
 * detached or cleared by hand. Passes that need a fresh clock clear the singleton slot before
 * spawning it and destroy the old object afterwards.
 */
#include "foundation/TimeSystem.h"

#include "FoundationFixture.h"
#include "engine/core/Log.h"
#include "foundation/GameRecords.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fp::test {
namespace {

class TimeSystemTest : public FoundationFixture {
protected:
    // The source is static and would outlive the fixture, so it is emptied for the next test.
    ~TimeSystemTest() override { TimeSystem::FirstSessionSource = nullptr; }

    // 24 real minutes a day: one game minute per real second.
    TimeSystem& Clock(int startTime = 0) {
        // The start time is in minutes from midnight: 480 is 08:00.
        TimeSystem& t = Spawn<TimeSystem>({{"dayLengthMinutesPart", 24}, {"dayLengthSecondsPart", 0}, {"startTime", startTime}});
        t.OnGameStarted();
        return t;
    }

    // All three events write into one list, so a comparison also checks the order between them.
    void RecordTicks() {
        TimeSystem::NewDay.Attach([this](int d) { ticks.push_back("day " + std::to_string(d)); });
        TimeSystem::NewHour.Attach([this](int h) { ticks.push_back("hour " + std::to_string(h)); });
        TimeSystem::NewMinute.Attach([this](int m) { ticks.push_back("minute " + std::to_string(m)); });
    }

    std::vector<std::string> ticks;
};

TEST_F(TimeSystemTest, FramesCountWholeMinutesStrictlyAndCarryTheRest) {
    struct Case {
        std::vector<float> frames;
        int minutes;        // counted in total
        float secondOffset; // carry as a fraction of a minute
    };
    // A minute is counted only while the collected time is more than one minute's length. 2.5 s
    // gives 2 with 0.5 carried; three frames of 0.4 s add up to 1.2 s, which gives 1 with 0.2
    // carried.
    const Case cases[] = {
        {{2.5f}, 2, 0.5f},
        {{1.0f}, 0, 1.0f},         // exactly one minute's length is not more than it
        {{1.0f, 0.25f}, 1, 0.25f}, // the carry counts in the next frame
        {{0.4f, 0.4f, 0.4f}, 1, 0.2f},
        {{0.0f}, 0, 0.0f},
    };
    for (const Case& c : cases) {
        TimeSystem::ClearInstance();
        TimeSystem& t = Clock();
        const int before = t.GetMinutesSinceStart();
        for (float dt : c.frames) Frame(dt);
        EXPECT_EQ(t.GetMinutesSinceStart() - before, c.minutes) << c.frames.size() << " frames, first " << c.frames[0];
        EXPECT_NEAR(t.GetSecondOffset(), c.secondOffset, 1e-4f) << c.frames[0];
        Object::Destroy(&t.GetGameObject());
        Frame(0);
    }
}

TEST_F(TimeSystemTest, NothingAdvancesBeforeTheGameStarts) {
    TimeSystem& t = Spawn<TimeSystem>({{"dayLengthMinutesPart", 24}, {"startTime", 0}});
    Frame(5);
    EXPECT_EQ(t.GetMinutesSinceStart(), 0);
    t.OnGameStarted();
    Frame(5);
    // Five seconds give 4 minutes, not 5: the last whole minute equals the minute's length and
    // stays carried. The 5 s from before the start are not made up for.
    EXPECT_EQ(t.GetMinutesSinceStart(), 4);
}

TEST_F(TimeSystemTest, TicksComeDayHourMinuteInTheLoopAndMinuteHourDayWhenSet) {
    TimeSystem& t = Clock();
    RecordTicks();
    // Setting the time raises the ticks from the smallest unit up, while the frame below crosses
    // midnight and raises them from the day down.
    t.SetTimeData(23 * 60 + 59);
    EXPECT_EQ(ticks, (std::vector<std::string>{"minute 59", "hour 23", "day 0"}));
    ticks.clear();
    Frame(1.5f);
    EXPECT_EQ(ticks, (std::vector<std::string>{"day 1", "hour 0", "minute 0"}));
    EXPECT_EQ(t.ActiveDay(), 1);

    ticks.clear();
    // 1530 is 1440 + 90, so day 1 at 01:30.
    t.SetTimeData(TimeData{1530});
    EXPECT_EQ(ticks, (std::vector<std::string>{"minute 30", "hour 1", "day 1"}));
    EXPECT_EQ(t.ActiveHour(), 1);
    EXPECT_EQ(t.ActiveMinute(), 30);
}

TEST_F(TimeSystemTest, AFrameCountsAtMost99MinutesAndCarriesTheRest) {
    TimeSystem& t = Clock();
    int minuteTicks = 0;
    TimeSystem::NewMinute.Attach([&](int) { ++minuteTicks; });
    LogCapture log;
    // 150 s would be 149 minutes by the strict rule, but the frame stops at 99 and leaves 51 s,
    // the number in the logged message.
    Frame(150);
    EXPECT_EQ(minuteTicks, 99);
    EXPECT_TRUE(log.Contains("More than 100 minutes in one frame. Probably wrong settings. Seconds since start - 51, minute length total - 1",
                             LogLevel::Error));
    // A frame without any time of its own still works off the carry: 51 s gives 50 minutes and
    // leaves exactly 1 s.
    Frame(0);
    EXPECT_EQ(minuteTicks, 149); // 50 more; exactly one minute's length stays carried
    EXPECT_EQ(t.GetMinutesSinceStart(), 149);
}

TEST_F(TimeSystemTest, QueriesCountFromMidnightOrFromTheStartHour) {
    TimeSystem& t = Clock(480);
    // 1440 + 360 is 1800 minutes, or 30 hours from the first midnight. The hour query takes off
    // the start hour, 30 - 8 = 22, while the minute query does not. The normalized time is the
    // share of the current day, 360 / 1440.
    t.SetTimeData(1440 + 6 * 60);
    EXPECT_EQ(t.StartHour(), 8);
    EXPECT_EQ(t.GetHoursSinceStart(), 22);
    EXPECT_EQ(t.GetMinutesSinceStart(), 1800);
    EXPECT_EQ(t.GetMinutesSinceDayStart(), 360);
    EXPECT_FLOAT_EQ(t.GetTimeNormalized(), 0.25f);
    // The last minute of the day is 1439 / 1440, so the normalized time stays below 1.
    t.SetTimeData(23 * 60 + 59);
    EXPECT_LT(t.GetTimeNormalized(), 1.0f);
}

TEST_F(TimeSystemTest, SkipRunsItsMinutesInThreeSecondsAndFinishesOnce) {
    TimeSystem& t = Clock();
    int started = 0, finished = 0;
    TimeSystem::OnStartSkipping.Attach([&] { ++started; });
    TimeSystem::OnFinishSkipping.Attach([&] {
        ++finished;
        EXPECT_FALSE(TimeSystem::Instance()->IsSkipMode()); // skip mode is off before the handlers run
    });
    // 480 minutes in 3 s means 160 a second, or between two and three per frame at 60 frames a
    // second.
    t.SkipTime(480);
    EXPECT_TRUE(t.IsSkipMode());
    float elapsed = 0;
    // The 10 s bound ends the loop if skip mode should never switch off.
    while (t.IsSkipMode() && elapsed < 10) {
        if (elapsed > 1) t.SkipTime(60); // ignored while a skip runs
        Frame(1.0f / 60);
        elapsed += 1.0f / 60;
    }
    EXPECT_NEAR(elapsed, 3.0f, 0.05f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_GE(t.GetMinutesSinceStart(), 480);
    EXPECT_LE(t.GetMinutesSinceStart(), 480 + 99); // the rest of the last frame counts as ordinary minutes
    EXPECT_FLOAT_EQ(t.SkipTimeScale(), 1.0f);
}

TEST_F(TimeSystemTest, SkipWhilePausedWaitsForResumeAndAnEmptySkipStillFinishes) {
    TimeSystem& t = Clock();
    int finished = 0;
    TimeSystem::OnFinishSkipping.Attach([&] { ++finished; });
    t.Pause();
    t.SkipTime(60);
    // A second of frames while paused counts nothing and uses up none of the skip, which needs its
    // full 3 s after Resume.
    Seconds(1);
    EXPECT_EQ(t.GetMinutesSinceStart(), 0);
    t.Resume();
    Seconds(3.1f);
    EXPECT_EQ(finished, 1);
    EXPECT_GE(t.GetMinutesSinceStart(), 60);

    // A skip of no minutes finishes inside the call, with no frame needed.
    t.SkipTime(0);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(t.IsSkipMode());
}

TEST_F(TimeSystemTest, AFailingFinishHandlerIsReportedOnceAndTheOthersRun) {
    TimeSystem& t = Clock();
    std::vector<int> ran;
    TimeSystem::OnFinishSkipping.Attach([&] { ran.push_back(1); });
    TimeSystem::OnFinishSkipping.Attach([&] {
        ran.push_back(2);
        throw std::runtime_error("bed vanished");
    });
    TimeSystem::OnFinishSkipping.Attach([&] { ran.push_back(3); });
    // The handler in the middle throws, so the third one running shows that each call is guarded
    // separately. The 3.5 s cover the whole skip.
    t.SkipTime(5);
    Seconds(3.5f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "error");
    EXPECT_EQ(events[0].severity, AnalyticsSeverity::Critical);
    // The report carries the exception's text and the number of attached handlers, all three and
    // not just the one that failed.
    EXPECT_NE(events[0].name.find("bed vanished\n\nnull: no method!\n\n"), std::string::npos) << events[0].name;
    EXPECT_NE(events[0].name.find("Delegates count: 3\n\nFull delegate list:\n"), std::string::npos);
    Frame(2);
    EXPECT_EQ(t.GetMinutesSinceStart() > 5, true); // the clock goes on
}

TEST_F(TimeSystemTest, TimeIsSavedAsTheAbsoluteMinuteAndLoadedBack) {
    TimeSystem& t = Clock(480);
    t.SetTimeData(1530);
    Frame(0.5f); // seconds of the current minute are not saved
    {
        // The save is held back while the scope is open and written when it closes, which is why
        // the record can be read right after the block.
        GameRecords::SaveScope fullSave; // inside a full save the record waits for the others
        t.SaveTime();
        EXPECT_FALSE(Services::Records().Exists("Time"));
    }
    EXPECT_EQ(*Services::Records().LoadJson("Time"), Json({{"Minutes", 1530.0}}));

    // Clearing goes back to the start time, 480, not to midnight.
    t.ClearTime();
    EXPECT_EQ(t.GetMinutesSinceStart(), 480);
    t.Pause();
    t.LoadTime();
    EXPECT_EQ(t.ActiveDay(), 1);
    EXPECT_EQ(t.ActiveHour(), 1);
    EXPECT_EQ(t.ActiveMinute(), 30);
    EXPECT_TRUE(t.IsTimeLoaded());
    EXPECT_FLOAT_EQ(t.TimeScale(), 1.0f);

    // No record is minute 0; a value no clock can show is minute 0 with a warning.
    ASSERT_TRUE(Services::Records().Delete("Time"));
    t.LoadTime();
    EXPECT_EQ(t.GetMinutesSinceStart(), 0);
    ASSERT_TRUE(Services::Records().SaveJson("Time", {{"Minutes", -90.0}}));
    LogCapture log;
    t.LoadTime();
    EXPECT_EQ(t.GetMinutesSinceStart(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// A load or a new game (a death during a sleep, a trip during a craft) ends a running skip quietly:
// its listeners are gone with their scene, and the next skip runs in its own 3 s.
TEST_F(TimeSystemTest, ALoadedOrClearedClockRunsNoSkipOfTheSceneBefore) {
    TimeSystem& t = Clock();
    // Loading and clearing go through the same steps by way of a member pointer, since both must
    // end a skip in the same manner.
    for (void (TimeSystem::*set)() : {&TimeSystem::LoadTime, &TimeSystem::ClearTime}) {
        t.SkipTime(480);
        Frame(1.0f);
        int finished = 0;
        // Attached one second into the skip, so it would hear a finish raised by the load or the
        // clear.
        EventToken heard = TimeSystem::OnFinishSkipping.Attach([&] { ++finished; });
        (t.*set)();
        EXPECT_FALSE(t.IsSkipMode());
        EXPECT_EQ(finished, 0);
        t.SkipTime(60);
        ASSERT_TRUE(t.IsSkipMode()) << "a new skip starts";
        // 200 frames are about 3.3 s, just over the length of a skip. The count bounds the loop if
        // the skip does not end.
        for (int i = 0; i < 200 && t.IsSkipMode(); ++i) Frame(1.0f / 60);
        EXPECT_EQ(finished, 1) << "and ends in its 3 s";
        // The handler refers to this pass's counter, so it has to go before the counter does.
        TimeSystem::OnFinishSkipping.Detach(heard);
    }
}

// A stored minute past what the clock's counters hold is minute 0 with a warning, not a wrapped day.
TEST_F(TimeSystemTest, AStoredTimeBeyondTheClocksRangeLoadsAsMinuteZeroWithAWarning) {
    TimeSystem& t = Clock(480);
    struct Case {
        double stored;
        int minutes;
        int warnings;
    };
    // 1e30 and 1e10 do not fit a 32-bit int and load as 0. 16777216 is kept exactly: it is day
    // 11650 at 20:16.
    for (const Case c : {Case{1e30, 0, 1}, Case{1e10, 0, 1}, Case{16777216.0, 16777216, 0}}) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(Services::Records().SaveJson("Time", {{"Minutes", c.stored}}));
        LogCapture log;
        t.LoadTime();
        EXPECT_EQ(t.GetMinutesSinceStart(), c.minutes);
        // A negative day would be the sign of a counter that had wrapped.
        EXPECT_GE(t.ActiveDay(), 0);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    }
}

TEST_F(TimeSystemTest, RemoteDayLengthAppliesWhenItParsesAndIsPositive) {
    struct Case {
        const char* timeKoef;
        const char* abTimeKoef; // nullptr: key missing
        float minuteLength;
        bool warns;
    };
    // The value is the day's length in real minutes, so a game minute lasts value * 60 / 1440 s:
    // 48 gives 2 s, 36 gives 1.5 s, 12 gives 0.5 s. Text that does not parse leaves the length
    // reached so far without a warning, as with 12 followed by abc. Zero and negative numbers
    // parse but are refused with one.
    const Case cases[] = {
        {"24", nullptr, 1.0f, false},
        {"48", "12", 0.5f, false},  // the key read second wins
        {"abc", nullptr, 1.0f, false}, // keeps the current length (24 minutes here)
        {"12", "abc", 0.5f, false},
        {"0", nullptr, 1.0f, true},
        {"-6", nullptr, 1.0f, true},
        {" 36 ", nullptr, 1.5f, false},
    };
    for (const Case& c : cases) {
        TimeSystem::ClearInstance();
        // Without this, a second key set by an earlier case would still override the first.
        remote.clear();
        remote["TimeKoef"] = c.timeKoef;
        if (c.abTimeKoef) remote["ABTimeKoef"] = c.abTimeKoef;
        TimeSystem& t = Clock();
        LogCapture log;
        t.UpdateTimeLengthConfig();
        EXPECT_FLOAT_EQ(t.MinuteLength(), c.minuteLength) << c.timeKoef;
        EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.warns) << c.timeKoef;
        Object::Destroy(&t.GetGameObject());
        Frame(0);
    }
}

TEST_F(TimeSystemTest, RemoteDayLengthIsRetriedUntilTheConfigurationIsReady) {
    remoteReady = false;
    remote["TimeKoef"] = "48";
    TimeSystem& t = Clock();
    // The configuration is not ready during these 4 s, so the day length given at the spawn stays
    // in use. Once it is ready, a retry within the next 3 s picks up 48, which makes a minute 2 s
    // long.
    Seconds(4);
    EXPECT_FLOAT_EQ(t.MinuteLength(), 1.0f);
    remoteReady = true;
    Seconds(3);
    EXPECT_FLOAT_EQ(t.MinuteLength(), 2.0f);
}

TEST_F(TimeSystemTest, TutorialStopsOrSpeedsTheClock) {
    TimeSystem& t = Clock();
    RecordTicks();
    t.OnStartTutorial();
    EXPECT_EQ(ticks, std::vector<std::string>{"minute 0"});
    Frame(3);
    EXPECT_EQ(t.GetMinutesSinceStart(), 0);
    // The first argument stops the clock and the second is its speed when it runs. 1.05 s at ten
    // times the speed is 10.5 minutes, so 10 are counted; an even 1 s would sit right on the
    // strict limit.
    t.ApplyTutorialStep(false, 10);
    Frame(1.05f);
    EXPECT_EQ(t.GetMinutesSinceStart(), 10);
    // A stopped step ignores its speed of 10, so the three seconds that follow add nothing.
    t.ApplyTutorialStep(true, 10);
    Frame(3);
    EXPECT_EQ(t.GetMinutesSinceStart(), 10);
    t.OnFinishTutorial();
    EXPECT_FLOAT_EQ(t.SkipTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(t.TimeScale(), 1.0f);
}

TEST_F(TimeSystemTest, FirstMinutesAreReportedOnceEachAfterTheTutorial) {
    Preferences& prefs = Services::Prefs();
    FirstSessionState s{true, 100.0f, true, false};
    // The session starts at 100, so this is 70 s in and would be enough for the first minute; only
    // the missing marker holds it back.
    TimeSystem::TrackFirstMinutes(s, 100 + 70); // before the tutorial marker: nothing
    EXPECT_TRUE(events.empty());
    prefs.SetInt("AnalyticTutorial", 1);
    s.isTutorial = true;
    TimeSystem::TrackFirstMinutes(s, 100 + 600); // 10 minutes, but in a tutorial
    s.isTutorial = false;
    s.controllerRegistered = false;
    TimeSystem::TrackFirstMinutes(s, 100 + 620); // no game scene runs
    s.controllerRegistered = true;
    EXPECT_TRUE(events.empty());
    // Measured from the start at 100, 170 is 70 s and reports minute 1, and 290 is 190 s and
    // reports minute 3. 400 and 401 lie at and just past five minutes, 700 and 750 at and past
    // ten. Eight calls give four events, so no mark is repeated.
    for (float now : {170.0f, 175.0f, 290.0f, 400.0f, 401.0f, 700.0f, 750.0f, 1000.0f})
        TimeSystem::TrackFirstMinutes(s, now);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "First_Minute_1");
    EXPECT_EQ(events[1].name, "First_Minute_3");
    EXPECT_EQ(events[2].name, "First_Minute_5");
    EXPECT_EQ(events[3].name, "First_Minute_10");
    EXPECT_FLOAT_EQ(events[3].value, 1);
    // The reported mark is also kept in the preferences.
    EXPECT_EQ(prefs.GetInt("AnalyticFirstMinute10"), 1);
}

} // namespace
} // namespace fp::test

#include "foundation/TimeRepresentation.h"

namespace fp::test {
namespace {

TEST(TimeRepresentationFormat, LongIs24HourAndShortIs12HourWithTheDesignator) {
    struct Case {
        int hour, minute;
        const char* longText;
        const char* shortText;
    };
    // Midnight and noon both read 12 on the short clock, told apart by AM and PM. The hour keeps
    // its leading zero in both forms.
    const Case cases[] = {{0, 5, "00:05", "12:05 AM"}, {9, 30, "09:30", "09:30 AM"}, {12, 0, "12:00", "12:00 PM"}, {23, 59, "23:59", "11:59 PM"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TimeRepresentation::FormatTime(c.hour, c.minute, TimeFormat::Long), c.longText);
        EXPECT_EQ(TimeRepresentation::FormatTime(c.hour, c.minute, TimeFormat::Short), c.shortText);
    }
}

TEST_F(TimeSystemTest, TheClockLabelFollowsTheMinuteAndDescribesTheSurvivedTime) {
    TimeSystem& t = Clock(480);
    GameObject* label = engine.CreateObject("Clock Label");
    auto* text = label->AddComponent<Text>();
    auto* view = label->AddComponent<TimeRepresentation>();
    view->_text = text;
    view->_format = TimeFormat::Short;
    // Lets the label start before the time changes, so that it hears the tick.
    Frame(0);
    // 1807 minutes is day 1 at 06:07.
    t.SetTimeData(1440 + 6 * 60 + 7);
    EXPECT_EQ(text->text, "06:07 AM");

    std::string description;
    TimeRepresentation::OnDescriptionClick.Attach([&](Vector3, std::string d) { description = d; });
    view->OnTimeViewClick();
    TimeRepresentation::OnDescriptionClick.Clear();
    // Days and hours are each counted from the start at 08:00 on day 0: one day and 6 - 8 = -2
    // hours, which together make the 22 hours survived.
    EXPECT_EQ(description, "Menu_TimeWindow 1Menu_Daysd -2Menu_Hours"); // keys stand for their texts in an empty table

    Object::Destroy(label);
    Frame(0);
    // The tick event is static and outlives the label, so this would reach a dead object if the
    // label had stayed attached.
    t.SetTimeData(100); // no tick reaches the destroyed label
}

} // namespace
} // namespace fp::test
