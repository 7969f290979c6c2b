// Frostpath: the level-up window. A money level-up reward reaches the money record through
// AddPlayerLevelRewardWindow (the save system forwards it).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class LevelUpWindow : public Component {
    FP_TYPE(LevelUpWindow, Component)
public:
    // Coins of a claimed level-up reward (count times factor).
    static inline Event<int> AddPlayerLevelRewardWindow;
    static inline Event<> OnShowLevelWindow;
    static inline Event<> OnCloseWindow;

    static void Describe(TypeBuilder<LevelUpWindow>&) {}
};

} // namespace fp
