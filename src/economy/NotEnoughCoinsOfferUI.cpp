/*
 * Runs the small prompt shown over the shop when coins run short. Both buttons go through Close,
 * which lets the base window close and then puts the shop's cursor and pause back; the buy button
 * afterwards tells the shop to switch to its currency category. KeepShopPaused is a free function,
 * so it works for any component placed under a ShopUI.
 */
#include "economy/NotEnoughCoinsOfferUI.h"

#include "economy/ShopGoods.h"
#include "economy/ShopUI.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameController.h"
#include "foundation/WindowCursor.h"
#include "progression/ButtonFeedback.h"

namespace fp {

FP_REGISTER(NotEnoughCoinsOfferUI);

void NotEnoughCoinsOfferUI::Describe(TypeBuilder<NotEnoughCoinsOfferUI>& t) {
    t.Field("_headerText", &NotEnoughCoinsOfferUI::_headerText)
        .Field("_buttonText", &NotEnoughCoinsOfferUI::_buttonText)
        .ReadOnly("IsOpen", &NotEnoughCoinsOfferUI::IsOpen);
    t.Method("OnBuyOfferClick", &NotEnoughCoinsOfferUI::OnBuyOfferClick);
    t.Method("OnCloseOfferClick", &NotEnoughCoinsOfferUI::OnCloseOfferClick);
}

void NotEnoughCoinsOfferUI::Awake() {
    if (Text* t = _headerText.Get()) t->SetKey("Shop_NotEnoughCoins");
    if (Text* t = _buttonText.Get()) t->SetKey("Shop_GetCoins");
    if (_panel) _panel->SetActive(false);
    if (_background) _background->SetEnabled(false);
}

void NotEnoughCoinsOfferUI::Init() {
    _isOpen = true;
    Window::Init();
}

void NotEnoughCoinsOfferUI::OnBuyOfferClick() {
    ButtonFeedback();
    Close();
    // Raised after Close, so the prompt is already gone and the pause restored when the shop's
    // listeners change category.
    if (ShopUI* shop = GetComponentInParent<ShopUI>()) shop->OnCategoryButtonClick.Raise(static_cast<int>(GoodsCategories::Currency));
}

void NotEnoughCoinsOfferUI::OnCloseOfferClick() {
    ButtonFeedback();
    Close();
}

void NotEnoughCoinsOfferUI::Close() {
    // A second click does nothing here, so the base closing and the pause run once per opening.
    if (!_isOpen) return;
    _isOpen = false;
    Window::Hide();
    KeepShopPaused(*this);
}

void KeepShopPaused(const Component& window) {
    // The base's closing resumed the game, but the shop window is still open underneath.
    const ShopUI* shop = window.GetComponentInParent<ShopUI>();
    // With no open shop above this window, the game stays as the base closing left it.
    if (!shop || !shop->IsOpen()) return;
    if (WindowCursor* cursor = WindowCursor::Current()) cursor->EnableMouseCursor();
    GameController::Pause();
}

} // namespace fp
