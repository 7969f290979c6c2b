// Frostpath: the small window that says the coins do not suffice and leads to the coin goods.
#pragma once

#include "foundation/Window.h"

namespace fp {

class Text;

// Closing a window over the open shop pauses the game again, as the shop window holds it paused.
void KeepShopPaused(const Component& window);

class NotEnoughCoinsOfferUI : public Window {
    FP_TYPE(NotEnoughCoinsOfferUI, Window)
public:
    Handle<Text> _headerText;
    Handle<Text> _buttonText;

    void Init() override;
    bool IsOpen() const { return _isOpen; }
    // Closes and shows the shop's coin goods.
    void OnBuyOfferClick();
    void OnCloseOfferClick();

    void Awake() override;
    static void Describe(TypeBuilder<NotEnoughCoinsOfferUI>& t);

private:
    void Close();
    bool _isOpen = false;
};

} // namespace fp
