// Frostpath: the tutorial's lesson window. The lessons themselves come with the tutorial; the
// player's controls already listen for the window so they stop while a lesson is read.
#pragma once

#include "engine/core/Event.h"

namespace fp {

class LessonWindow {
public:
    static inline Event<> OnShowLessondWindow;
    static inline Event<> OnHideLessonWindow;
};

} // namespace fp
