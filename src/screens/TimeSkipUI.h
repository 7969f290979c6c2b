// Frostpath: the time-passes overlay of a craft or a sleep. Its start and finish events drive the
// player's activity; the overlay itself comes with the screens.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class TimeSkipUI : public Component {
    FP_TYPE(TimeSkipUI, Component)
public:
    static inline Event<> OnStartSkip;
    // Handlers run in the order they were attached.
    static inline Event<> OnFinishSkip;
    static void Describe(TypeBuilder<TimeSkipUI>&) {}
};

} // namespace fp
