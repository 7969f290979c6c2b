// Frostpath: the shop window's opening and closing, which the HUD's buttons follow.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "player/PCInputHelper.h"

namespace fp {

class ShopUI : public Component {
    FP_TYPE(ShopUI, Component)
public:
    // The player hub's desktop cursor switch, freed while the shop is open.
    PCInputHelper* input = nullptr;
    // Opens the shop unless it is open; the goods come with the economy.
    void TryToShow() {
        if (_isOpen) return;
        if (input) input->EnableMouseCursor();
        _isOpen = true;
        OnOpenShop.Raise();
    }
    void Close() {
        if (!_isOpen) return;
        _isOpen = false;
        if (input) input->DisableMouseCursor();
        OnCloseShop.Raise();
    }
    bool IsOpen() const { return _isOpen; }

    static inline Event<> OnOpenShop;
    static inline Event<> OnCloseShop;

    static void Describe(TypeBuilder<ShopUI>&) {}

private:
    bool _isOpen = false;
};

} // namespace fp
