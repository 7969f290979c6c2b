/*
 * Listens to the clock's hours and voices the day count once noon is reached outside a time skip.
 */
#include "screens/NewDayInformer.h"

#include "foundation/LocalizationIDs.h"
#include "foundation/TimeSystem.h"

#include <fmt/format.h>

namespace fp {

NewDayInformer::NewDayInformer(std::function<void(const std::string&)> say) : _say(std::move(say)) {
    _wiring.Add(TimeSystem::NewHour, this, &NewDayInformer::OnNewHour);
}

void NewDayInformer::OnNewHour(int hour) {
    const TimeSystem* clock = TimeSystem::Instance();
    if (!clock) return;
    const int day = clock->ActiveDay();
    if (day < MinDayToShowMessage) return;
    if (hour == HourToShowMessage && clock->IsSkipMode()) {
        _isNewDayMessageDelayed = true;
        return;
    }
    // Noon skipped on day 3 sets the flag; 13:00, still skipping, returns here; 14:00, awake,
    // speaks with the day read at that hour.
    if (hour != HourToShowMessage && !(_isNewDayMessageDelayed && !clock->IsSkipMode())) return;
    _isNewDayMessageDelayed = false;
    if (_say) _say(fmt::format("{} {}", Localize(LocalizationIDs::Thought_ILiveHere), day));
    OnDaysGone.Raise(day);
}

} // namespace fp
