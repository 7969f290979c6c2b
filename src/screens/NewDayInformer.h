// Frostpath: the noon thought with the number of days lived. Noon slept or crafted through is
// said at the first whole hour after the time skip.
#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace fp {

class NewDayInformer {
public:
    static constexpr int HourToShowMessage = 12;
    static constexpr int MinDayToShowMessage = 1;

    // Raised with the day number after the noon thought.
    static inline Event<int> OnDaysGone;

    // Attaches itself to the clock's hours; `say` shows the thought.
    explicit NewDayInformer(std::function<void(const std::string&)> say);
    NewDayInformer(const NewDayInformer&) = delete;
    NewDayInformer& operator=(const NewDayInformer&) = delete;

    void OnNewHour(int hour);
    bool IsDelayed() const { return _isNewDayMessageDelayed; }

private:
    std::function<void(const std::string&)> _say;
    bool _isNewDayMessageDelayed = false;
    EventConnections _wiring;
};

} // namespace fp
