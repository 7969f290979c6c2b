// Frostpath: what a worn tool or knife tells the player. At SoonBreakCondition or less it warns at
// every wear step; at 0 it breaks and is taken out of the backpack.
#pragma once

namespace fp {

enum class WearOutcome { Fine, SoonBreaks, Broken };

struct ToolWear {
    static constexpr int SoonBreakCondition = 15;
    static WearOutcome Judge(int condition) {
        if (condition <= 0) return WearOutcome::Broken;
        return condition <= SoonBreakCondition ? WearOutcome::SoonBreaks : WearOutcome::Fine;
    }
};

} // namespace fp
