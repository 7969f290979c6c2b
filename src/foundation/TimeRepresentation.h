// Frostpath: the HUD's clock label. Shows the game time on every minute tick; a tap on it
// describes how long the player has survived.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace fp {

enum class TimeFormat { Long = 0, Short = 1 };

class TimeRepresentation : public Component {
    FP_TYPE(TimeRepresentation, Component)
public:
    Handle<Text> _text;
    TimeFormat _format = TimeFormat::Long;
    // The label's world position and the description text.
    static inline Event<Vector3, std::string> OnDescriptionClick;
    int _dateTime = -1; // the last time of day shown, minutes since midnight
    std::string _result;

    // "HH:mm" (24-hour) or "hh:mm tt" (12-hour with AM/PM).
    static std::string FormatTime(int hour, int minute, TimeFormat format);

    void Start() override;
    void OnDestroy() override;
    void OnNewMinute(int minute);
    // Bound to the label's button.
    void OnTimeViewClick();

    static void Describe(TypeBuilder<TimeRepresentation>& t);

private:
    EventConnections _wiring;
};

} // namespace fp

FP_ENUM_NAMES(fp::TimeFormat, Long, Short)
