/*
 * Turns the clock's minute ticks into label text. Between Start and OnDestroy the component
 * listens to TimeSystem::NewMinute, and each tick reads the hour and minute back from the clock
 * instead of using the event's argument. A click takes a separate path, building a description and
 * raising it with the label's position for listeners to show.
 */
#include "foundation/TimeRepresentation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runner/Services.h"
#include "foundation/TimeSystem.h"

namespace fp {

FP_REGISTER(TimeRepresentation);

void TimeRepresentation::Describe(TypeBuilder<TimeRepresentation>& t) {
    t.Field("_text", &TimeRepresentation::_text)
        .Field("_format", &TimeRepresentation::_format)
        .Field("_dateTime", &TimeRepresentation::_dateTime)
        .Field("_result", &TimeRepresentation::_result);
    t.Method("OnTimeViewClick", &TimeRepresentation::OnTimeViewClick);
}

std::string TimeRepresentation::FormatTime(int hour, int minute, TimeFormat format) {
    if (format == TimeFormat::Long) return fmt::format("{:02}:{:02}", hour, minute);
    // Hours 0 and 12 both leave remainder 0 and read as 12: 00:05 gives "12:05 AM", 13:05 gives
    // "01:05 PM".
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return fmt::format("{:02}:{:02} {}", twelve, minute, hour < 12 ? "AM" : "PM");
}

void TimeRepresentation::Start() {
    _wiring.Reset();
    _wiring.Add(TimeSystem::NewMinute, this, &TimeRepresentation::OnNewMinute);
}

// NewMinute is static and outlives this component, so the connection has to go with it.
void TimeRepresentation::OnDestroy() { _wiring.Reset(); }

void TimeRepresentation::OnNewMinute(int /*minute*/) {
    const TimeSystem* clock = TimeSystem::Instance();
    if (!clock) return;
    // For example, 08:30 is stored as 510.
    _dateTime = clock->ActiveHour() * 60 + clock->ActiveMinute();
    _result = FormatTime(clock->ActiveHour(), clock->ActiveMinute(), _format);
    if (Text* label = _text.Get()) label->text = _result;
}

void TimeRepresentation::OnTimeViewClick() {
    const TimeSystem* clock = TimeSystem::Instance();
    if (OnDescriptionClick.Empty() || !clock) return;
    auto text = [](const char* key) { return Services::Installed() ? Services::Localization().Get(key) : std::string(key); };
    // The hour part is not corrected by the day: before the start hour it reads negative.
    const std::string description = text("Menu_TimeWindow") + " " + std::to_string(clock->ActiveDay()) + text("Menu_Daysd") + " " +
                                    std::to_string(clock->ActiveHour() - clock->StartHour()) + text("Menu_Hours");
    OnDescriptionClick.Raise(GetTransform().Position(), description);
}

} // namespace fp
