// Frostpath: the game-over window the player hub opens on death. Coins bought on it and the
// price of a revive reach the money record through these events (the save system forwards them).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <string>

namespace fp {

class GoodDataObject;

class GameOverUI : public Component {
    FP_TYPE(GameOverUI, Component)
public:
    static constexpr int RevivePrice = 10;
    static inline Event<int> OnAddInAppMoney;
    // Raised only after the window checked the balance, through reviveCost.Spend in the .cpp,
    // so the revive follows only when the money record took the coins.
    static inline Event<int> OnRemoveMoney;
    // The player was revived and the window has closed; needs and health refill.
    static inline Event<> OnRevive;
    // For analytics: a revive for coins, coins bought here, and the store purchase itself.
    static inline Event<GoodDataObject*, int> OnBuyReviveWithGameCurrency;
    static inline Event<int, std::string, std::string> OnBuyCurrencyWithInApp;
    static inline Event<std::string, int, std::string, std::string, std::string> OnInApp;

    void Init() { _isShown = true; }
    bool IsShown() const { return _isShown; }
    static void Describe(TypeBuilder<GameOverUI>& t);

private:
    bool _isShown = false;
};

} // namespace fp
