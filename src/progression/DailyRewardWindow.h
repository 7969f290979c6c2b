// Frostpath: the daily gift calendar's window.
#pragma once

#include "engine/core/Event.h"
#include "foundation/Window.h"

namespace fp {

class DailyRewardWindow : public Window {
    FP_TYPE(DailyRewardWindow, Window)
public:
    // A claim, with the claimed day's index counted from 0.
    static inline Event<int> OnClaimRewardClicked;

    static void Describe(TypeBuilder<DailyRewardWindow>&) {}
};

} // namespace fp
