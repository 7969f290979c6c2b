// Frostpath: the shop window's opening and closing, which the HUD's buttons follow.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace fp {

class ShopUI : public Component {
    FP_TYPE(ShopUI, Component)
public:
    static inline Event<> OnOpenShop;
    static inline Event<> OnCloseShop;

    static void Describe(TypeBuilder<ShopUI>&) {}
};

} // namespace fp
