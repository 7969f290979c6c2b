/*
 * Tells the player that a purchase went through and sends them on, with texts and follow-up chosen
 * by whether a ShopUI stands among the window's parents. Init opens it and picks the texts; both
 * buttons end in Close, which hides the window and then calls KeepShopPaused. The _isOpen flag
 * ties them together, so a repeated close does nothing.
 */
#include "economy/BuyInformationUI.h"

#include "economy/NotEnoughCoinsOfferUI.h"
#include "economy/ShopUI.h"
#include "economy/SpecialOffers.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "progression/ButtonFeedback.h"

namespace fp {

FP_REGISTER(BuyInformationUI);

void BuyInformationUI::Describe(TypeBuilder<BuyInformationUI>& t) {
    t.Field("_headerText", &BuyInformationUI::_headerText)
        .Field("_descriptionText", &BuyInformationUI::_descriptionText)
        .Field("_buttonText", &BuyInformationUI::_buttonText)
        .ReadOnly("IsOpen", &BuyInformationUI::IsOpen);
    t.Method("OnOpenClick", &BuyInformationUI::OnOpenClick);
    t.Method("OnCloseOfferClick", &BuyInformationUI::OnCloseOfferClick);
}

void BuyInformationUI::Awake() {
    if (_panel) _panel->SetActive(false);
    if (_background) _background->SetEnabled(false);
}

void BuyInformationUI::Init() {
    _isOpen = true;
    Window::Init();
    // The parent is looked up here and again in OnOpenClick, so the window must already hang under
    // its shop or offer when Init runs.
    const bool onShop = GetComponentInParent<ShopUI>() != nullptr;
    if (Text* t = _headerText.Get()) t->SetKey("Shop_Congratulations");
    if (Text* t = _descriptionText.Get()) t->SetKey(onShop ? "Shop_YouBuyedSomething" : "Shop_YouBuyedOffer");
    if (Text* t = _buttonText.Get()) t->SetKey(onShop ? "Shop_GoToContainer" : "Note_GotIt");
}

void BuyInformationUI::OnOpenClick() {
    if (!_isOpen) return;
    if (ShopUI* shop = GetComponentInParent<ShopUI>()) {
        // The window closes before the shop is told to go to the container.
        Close();
        shop->OnShopContainerButtonClicked();
        return;
    }
    Close();
    if (SpecialOffers* offers = GetComponentInParent<SpecialOffers>()) offers->OnShopContainerButtonClicked();
}

void BuyInformationUI::OnCloseOfferClick() {
    ButtonFeedback();
    Close();
}

void BuyInformationUI::Close() {
    if (!_isOpen) return;
    _isOpen = false;
    Window::Hide();
    KeepShopPaused(*this);
}

} // namespace fp
