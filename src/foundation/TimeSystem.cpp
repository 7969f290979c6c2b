#include "foundation/TimeSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "foundation/GameRecords.h"
#include "foundation/RemoteValue.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace fp {

FP_REGISTER(TimeSystem);

namespace {

constexpr float kRemoteRetrySeconds = 3.0f;
constexpr int kMaxMinutesPerFrame = 100; // the 100th minute of a frame is not counted
constexpr int kDefaultDayMinutes = 24;

struct MinuteMarker {
    int minutes;
    const char* preference;
    const char* event;
};
constexpr MinuteMarker kFirstMinuteMarkers[] = {
    {1, "AnalyticFirstMinute1", "First_Minute_1"},
    {3, "AnalyticFirstMinute3", "First_Minute_3"},
    {5, "AnalyticFirstMinute5", "First_Minute_5"},
    {10, "AnalyticFirstMinute10", "First_Minute_10"},
};
constexpr const char* kTutorialMarker = "AnalyticTutorial";

} // namespace

void TimeSystem::Describe(TypeBuilder<TimeSystem>& t) {
    t.Field("dayLengthMinutesPart", &TimeSystem::dayLengthMinutesPart)
        .Field("dayLengthSecondsPart", &TimeSystem::dayLengthSecondsPart)
        .Field("startTime", &TimeSystem::startTime)
        .Field("_secondsSinceStart", &TimeSystem::_secondsSinceStart)
        .Field("_timeScale", &TimeSystem::_timeScale)
        .Field("_activeMinute", &TimeSystem::_activeMinute)
        .Field("_activeHour", &TimeSystem::_activeHour)
        .Field("_activeDay", &TimeSystem::_activeDay)
        .Field("_minuteLengthTotal", &TimeSystem::_minuteLengthTotal)
        .Field("_skipTimeScale", &TimeSystem::_skipTimeScale)
        .Field("_skippingMinutes", &TimeSystem::_skippingMinutes)
        .Field("_timeStarted", &TimeSystem::_timeStarted)
        .Field("_isSkipModeActive", &TimeSystem::_isSkipModeActive)
        .Field("_isTimeLoaded", &TimeSystem::_isTimeLoaded);
    t.Method("UpdateTimeLengthConfig", &TimeSystem::UpdateTimeLengthConfig);
}

void TimeSystem::AfterInit() {
    const float dayLengthSeconds = static_cast<float>(dayLengthSecondsPart + dayLengthMinutesPart * SecondsInMinute);
    if (dayLengthSeconds > 0) {
        _minuteLengthTotal = dayLengthSeconds / HoursInDay / MinutesInHour;
    } else {
        // A zero day would count 99 minutes every frame for ever.
        Log::Warning("TimeSystem: a day length of {} s is not possible, {} minutes are used", dayLengthSeconds, kDefaultDayMinutes);
        _minuteLengthTotal = kDefaultDayMinutes * 60.0f / HoursInDay / MinutesInHour;
    }
    _timeScale = 1;
    if (!_isTimeLoaded) {
        SetTimeData(static_cast<float>(startTime));
        _timeScale = 1;
        _skipTimeScale = 1;
    }
    Invoke("UpdateTimeLengthConfig", kRemoteRetrySeconds);
}

// --- Remote day length -----------------------------------------------------------------------

bool TimeSystem::ReadRemoteMinutes(std::string_view key, std::string_view fallback, float& store) {
    const std::string text = OutsideServices::RemoteConfig().GetString(key, fallback);
    const auto value = ParseRemoteDecimal(text);
    if (!value) return false; // keeps the current length
    if (!std::isfinite(*value) || *value <= 0) {
        Log::Warning("TimeSystem: remote day length {} = '{}' rejected, the day length stays", key, text);
        return false;
    }
    store = *value;
    _minuteLengthTotal = *value * 60.0f / HoursInDay / MinutesInHour;
    return true;
}

void TimeSystem::UpdateTimeLengthConfig() {
    if (!OutsideServices::RemoteConfig().IsReady()) {
        Invoke("UpdateTimeLengthConfig", kRemoteRetrySeconds);
        return;
    }
    // The key read second wins. A missing second key falls back to what the first one gave, so
    // that a lone "TimeKoef" is not undone by the designer length.
    std::string fallback = std::to_string(dayLengthMinutesPart);
    if (ReadRemoteMinutes("TimeKoef", fallback, _dayLengthMinutesConfig)) fallback = fmt::format("{}", _dayLengthMinutesConfig);
    ReadRemoteMinutes("ABTimeKoef", fallback, _dayLengthMinutesABTest);
}

// --- The frame loop ----------------------------------------------------------------------------

void TimeSystem::Update() {
    if (!_timeStarted) return;
    Advance(Time::deltaTime());
}

void TimeSystem::Advance(float seconds) {
    _whileCount = 0;
    _secondsSinceStart += seconds * _timeScale * _skipTimeScale;

    if (FirstSessionSource) TrackFirstMinutes(FirstSessionSource(), Time::realtimeSinceStartup());

    while (_secondsSinceStart > _minuteLengthTotal) {
        if (++_whileCount >= kMaxMinutesPerFrame) {
            Log::Error("More than 100 minutes in one frame. Probably wrong settings. Seconds since start - {}, minute length total - {}",
                       _secondsSinceStart, _minuteLengthTotal);
            break; // the rest is carried to the next frame
        }
        _secondsSinceStart -= _minuteLengthTotal;
        ++_activeMinute;

        if (_isSkipModeActive && --_skippingMinutes <= 0) FinishSkip();

        if (_activeMinute >= MinutesInHour) {
            _activeMinute = 0;
            ++_activeHour;
            if (_activeHour >= HoursInDay) {
                _activeHour = 0;
                ++_activeDay;
                OnNewDay();
            }
            OnNewHour();
        }
        OnNewMinute();
    }
}

void TimeSystem::TrackFirstMinutes(const FirstSessionState& session, float now) {
    if (!session.firstSession || !session.controllerRegistered || session.isTutorial) return;
    if (!Services::Installed()) return;
    Preferences& prefs = Services::Prefs();
    if (!prefs.HasKey(kTutorialMarker)) return;
    const int wholeMinutes = static_cast<int>((now - session.startTimeAfterTutorial) / 60.0f);
    for (const MinuteMarker& m : kFirstMinuteMarkers) {
        if (wholeMinutes != m.minutes || prefs.HasKey(m.preference)) continue;
        prefs.SetInt(m.preference, 1);
        OutsideServices::Analytics().DesignEvent(m.event, 1);
    }
}

// --- Skips ---------------------------------------------------------------------------------------

void TimeSystem::SkipTime(int minutes) {
    if (_isSkipModeActive) return;
    if (minutes < 1) {
        // Nothing to run, but a caller waiting for the end of its skip still hears it.
        Log::Warning("TimeSystem: a skip of {} minutes ends at once", minutes);
        OnStartSkipping.Raise();
        _isSkipModeActive = true;
        FinishSkip();
        return;
    }
    _skippingMinutes = minutes;
    _isSkipModeActive = true;
    // A paused clock would make the speed infinite; the skip then runs in 3 s once it resumes.
    const float scale = _timeScale > 0 ? _timeScale : 1.0f;
    _skipTimeScale = _minuteLengthTotal * static_cast<float>(minutes) / (SkippingProccessTime * scale);
    OnStartSkipping.Raise();
}

void TimeSystem::FinishSkip() {
    _isSkipModeActive = false;
    _skippingMinutes = 0;
    _skipTimeScale = 1;

    const auto failures = OnFinishSkipping.RaiseIsolated();
    if (failures.empty()) return;

    const auto owners = OnFinishSkipping.OwnerNames();
    auto describe = [](const std::string& owner, int index) {
        return owner.empty() ? std::string("null: no method!") : fmt::format("{}: handler {}", owner, index);
    };
    std::string report;
    for (const EventFailure& f : failures) {
        report += f.what + "\n\n";
        report += describe(f.owner, f.index) + "\n\n";
    }
    report += fmt::format("Delegates count: {}\n\n", owners.size());
    report += "Full delegate list:\n";
    for (size_t i = 0; i < owners.size(); ++i) report += describe(owners[i], static_cast<int>(i)) + "\n";
    OutsideServices::Analytics().ErrorEvent(AnalyticsSeverity::Critical, report);
    Log::Error("{}", report);
}

// --- Setting, saving, loading ------------------------------------------------------------------

void TimeSystem::SetTimeData(float minutes) {
    // Past 2^24 minutes (some 31 game years) the float record no longer holds every minute, and
    // far past it the day and the minute count overflow their ints.
    constexpr float kLastMinute = 16777216.0f;
    if (!std::isfinite(minutes) || minutes < 0 || minutes > kLastMinute) {
        Log::Warning("TimeSystem: a time of {} minutes is not possible, day 0 at 00:00 is used", minutes);
        minutes = 0;
    }
    _activeDay = static_cast<int>(std::floor(minutes / 1440.0f));
    _activeHour = static_cast<int>(std::floor(std::fmod(minutes / 60.0f, 24.0f)));
    _activeMinute = static_cast<int>(std::floor(std::fmod(minutes, 60.0f)));
    OnNewMinute();
    OnNewHour();
    OnNewDay();
    _timeScale = 1;
    _skipTimeScale = 1;
    // A skip belongs to the scene it ran in, whose listeners went with it. Kept on, it would run
    // out its minutes at the ordinary pace in the next scene, where every sleep waits for it.
    _isSkipModeActive = false;
    _skippingMinutes = 0;
}

void TimeSystem::SaveTime() {
    if (!GameRecords::Save(TimeDataFilename, GetTimeData())) Log::Error("TimeSystem: the time could not be saved");
}

void TimeSystem::LoadTime() {
    SetTimeData(GameRecords::Load<TimeData>(TimeDataFilename)); // no record: minute 0
    _isTimeLoaded = true;
    _timeScale = 1;
    _skipTimeScale = 1;
}

void TimeSystem::ClearTime() {
    SetTimeData(static_cast<float>(startTime));
    _timeScale = 1;
    _skipTimeScale = 1;
}

// --- Tutorial ------------------------------------------------------------------------------------

void TimeSystem::OnStartTutorial() {
    _timeScale = 0;
    NewMinute.Raise(_activeMinute); // listeners refresh
}

void TimeSystem::ApplyTutorialStep(bool blocksTime, float timeTutorialScale) {
    _timeScale = blocksTime ? 0.0f : 1.0f;
    if (!blocksTime && !_isSkipModeActive) _skipTimeScale = timeTutorialScale;
}

void TimeSystem::OnFinishTutorial() {
    _timeScale = 1;
    _skipTimeScale = 1;
}

} // namespace fp
