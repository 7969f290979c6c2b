// Frostpath: the game clock. Turns real frame time into game minutes, hours and days and raises
// a tick for each; needs, fires, weather, light, animals and quests all run on these ticks. A
// time skip (sleeping, crafting) runs the clock fast for a fixed 3 s of real time.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

#include <string>
#include <string_view>

namespace fp {

// The saved record "Time": the absolute game minute (seconds of the current minute are not kept).
struct TimeData {
    FP_RECORD(TimeData)
    float Minutes = 0;
    static void Describe(TypeBuilder<TimeData>& t) { t.Field("Minutes", &TimeData::Minutes); }
};

// What the first-minutes analytics needs to know of the session (from the start-up and the
// scene controller).
struct FirstSessionState {
    bool firstSession = false;          // the base tutorial ended in this process
    float startTimeAfterTutorial = 0;   // real seconds since start-up at that moment
    bool controllerRegistered = false;  // a game scene runs
    bool isTutorial = false;            // a tutorial runs in it
};

class TimeSystem : public SingletonBehaviour<TimeSystem>, public IPausable {
    FP_TYPE(TimeSystem, Component)
public:
    static constexpr std::string_view TimeDataFilename = "Time";
    static constexpr int HoursInDay = 24;
    static constexpr int MinutesInHour = 60;
    static constexpr int SecondsInMinute = 60;
    static inline float SkippingProccessTime = 3.0f;

    static inline Event<int> NewDay;
    static inline Event<int> NewHour;
    static inline Event<int> NewMinute;
    static inline Event<> OnStartSkipping;
    static inline Event<> OnFinishSkipping;

    // Designer data.
    int dayLengthMinutesPart = 24;
    int dayLengthSecondsPart = 0;
    int startTime = 8 * 60; // game minutes since day 0, 00:00 at which a new game starts

    // Starts the clock; the player hub calls it when a game scene starts.
    void OnGameStarted() { _timeStarted = true; }
    // Runs `minutes` game minutes in SkippingProccessTime real seconds; ignored while a skip runs.
    void SkipTime(int minutes);

    void SaveTime();
    void LoadTime();
    void ClearTime();
    void SetTimeData(const TimeData& data) { SetTimeData(data.Minutes); }
    void SetTimeData(float minutes);
    // The record the save system writes in its batch.
    TimeData GetTimeData() const { return TimeData{static_cast<float>(GetMinutesSinceStart())}; }

    void Pause() override { _timeScale = 0; }
    void Resume() override { _timeScale = 1; }
    void SetTimeSpeed(float speed) { _timeScale = speed; }
    void MultiplySpeed(float multiplier) { _timeScale *= multiplier; }

    // Tutorial broadcasts.
    virtual void OnStartTutorial();
    // A tutorial step: it may stop the clock, or make it run faster.
    void ApplyTutorialStep(bool blocksTime, float timeTutorialScale);
    virtual void OnFinishTutorial();

    int ActiveMinute() const { return _activeMinute; }
    int ActiveHour() const { return _activeHour; }
    int ActiveDay() const { return _activeDay; }
    int StartHour() const { return startTime / MinutesInHour; }
    bool IsSkipMode() const { return _isSkipModeActive; }
    bool IsTimeLoaded() const { return _isTimeLoaded; }
    float TimeScale() const { return _timeScale; }
    float SkipTimeScale() const { return _skipTimeScale; }
    float MinuteLength() const { return _minuteLengthTotal; }

    // Absolute, from day 0 at 00:00 (not from startTime).
    int GetMinutesSinceStart() const { return _activeDay * 1440 + _activeHour * 60 + _activeMinute; }
    // Hours since the new game's start hour.
    int GetHoursSinceStart() const { return _activeDay * 24 + _activeHour - startTime / 60; }
    int GetMinutesSinceDayStart() const { return _activeHour * 60 + _activeMinute; }
    // The fraction of the day in [0, 1).
    float GetTimeNormalized() const { return (_activeHour + _activeMinute / 60.0f) / 24.0f; }
    // The fraction of the current game minute already elapsed, for smooth motion between ticks.
    float GetSecondOffset() const { return _minuteLengthTotal > 0 ? _secondsSinceStart / _minuteLengthTotal : 0; }

    // Reads the remote day length; retried every 3 s until the remote configuration is ready.
    void UpdateTimeLengthConfig();

    // The first-minutes analytics for one frame, at real time `now` (exposed for tests).
    static void TrackFirstMinutes(const FirstSessionState& session, float now);
    // Where the session state comes from; the start-up replaces it once it exists.
    static inline FirstSessionState (*FirstSessionSource)() = nullptr;

    void Update() override;

    static void Describe(TypeBuilder<TimeSystem>& t);

protected:
    void AfterInit() override;
    virtual void OnNewDay() { NewDay.Raise(_activeDay); }
    virtual void OnNewHour() { NewHour.Raise(_activeHour); }
    virtual void OnNewMinute() { NewMinute.Raise(_activeMinute); }

private:
    void Advance(float seconds);
    void FinishSkip();
    bool ReadRemoteMinutes(std::string_view key, std::string_view fallback, float& store);

    float _secondsSinceStart = 0;
    float _timeScale = 1;
    int _activeMinute = 0;
    int _activeHour = 0;
    int _activeDay = 0;
    float _minuteLengthTotal = 1;
    float _dayLengthMinutesABTest = 0;
    float _dayLengthMinutesConfig = 0;
    float _skipTimeScale = 1;
    short _whileCount = 0;
    int _skippingMinutes = 0;
    bool _timeStarted = false;
    bool _isSkipModeActive = false;
    bool _isTimeLoaded = false;
};

} // namespace fp
