// Frostpath: the time-passes overlay of a craft or a sleep. It plays for the clock's skip time
// and then raises its finish; the handlers run in the order they were attached, which crafting
// and building placement rely on.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <string>

namespace fp {

enum class TimeSkipTypes { Sleep = 0, Craft = 1 };

class TimeSkipUI : public Component {
    FP_TYPE(TimeSkipUI, Component)
public:
    static inline Event<> OnStartSkip;
    // Handlers run in the order they were attached.
    static inline Event<> OnFinishSkip;

    // Shows the overlay for `minutes` of game time under `label`; it finishes after the clock's
    // skip time in real seconds, also for a skip of no minutes.
    void Init(TimeSkipTypes type, int minutes, const std::string& label);
    bool IsShowing() const { return _isShowing; }

    static void Describe(TypeBuilder<TimeSkipUI>& t);

private:
    void FinishSkip();

    TimeSkipTypes _type = TimeSkipTypes::Craft;
    std::string _label;
    int _minutes = 0;
    bool _isShowing = false;
};

} // namespace fp
