/*
 * Fills and runs the kit offer window that takes the place of the shop's main layer. Init lays the
 * offer out over a fixed row of cells: the items first, then the optional remove-ads and coin
 * cells, whose indices it remembers. OnItemClick reads those same indices to decide what a cell's
 * popup tells, so layout and clicks must agree. Buying raises OnBuyButton with the offer and
 * leaves the purchase to its listeners; both buttons end in Hide, which brings the shop's layer
 * back.
 */
#include "economy/OfferUI.h"

#include "economy/AdsSystem.h"
#include "economy/GoodPanelUI.h"
#include "economy/InAppSystem.h"
#include "economy/ItemInfoPopup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameController.h"
#include "foundation/WindowCursor.h"
#include "items/Item.h"
#include "progression/ButtonFeedback.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(OfferUI);

void OfferUI::Describe(TypeBuilder<OfferUI>& t) {
    t.Field("_mainCanvas", &OfferUI::_mainCanvas)
        .Field("_offerCanvas", &OfferUI::_offerCanvas)
        .Field("_headerText", &OfferUI::_headerText)
        .Field("_offerImage", &OfferUI::_offerImage)
        .Field("_offerNormalPrice", &OfferUI::_offerNormalPrice)
        .Field("_offerSalePanel", &OfferUI::_offerSalePanel)
        .Field("_offerSaleNewPrice", &OfferUI::_offerSaleNewPrice)
        .Field("_offerSalePercentSize", &OfferUI::_offerSalePercentSize)
        .Field("_offerEndsWithText", &OfferUI::_offerEndsWithText)
        .Field("_offerTimerText", &OfferUI::_offerTimerText)
        .Field("_offerGridItems", &OfferUI::_offerGridItems)
        .Field("_moneyIcon", &OfferUI::_moneyIcon)
        .Field("_removeAdsIcon", &OfferUI::_removeAdsIcon)
        .Field("_itemInfoPanel", &OfferUI::_itemInfoPanel)
        .Field("_itemInfoIcon", &OfferUI::_itemInfoIcon)
        .Field("_itemInfoHeader", &OfferUI::_itemInfoHeader)
        .Field("_itemInfoCountText", &OfferUI::_itemInfoCountText)
        .Field("_itemInfoDescription", &OfferUI::_itemInfoDescription)
        .Field("_itemInfoCount", &OfferUI::_itemInfoCount)
        .ReadOnly("IsOpen", &OfferUI::IsOpen)
        .ReadOnly("MoneyCell", &OfferUI::MoneyCell)
        .ReadOnly("RemoveAdsCell", &OfferUI::RemoveAdsCell);
    t.Method("OnBuyOfferClick", &OfferUI::OnBuyOfferClick);
    t.Method("OnCloseOfferClick", &OfferUI::OnCloseOfferClick);
}

void OfferUI::Awake() {
    if (GameObject* layer = _offerCanvas.Get()) layer->SetActive(false);
    HideItemInfo(Popup());
    // Wired once for all cells, including those a later offer leaves switched off; OnItemClick
    // sorts out which clicks count.
    WireCellClicks(_cellClicks, _offerGridItems, [this](int i) { OnItemClick(i); });
}

// The values bind to the struct's reference fields by position. Three neighbouring ones are all
// text handles, so swapping them would still compile and put the texts in the wrong places. The
// result refers to this window's members and must not outlive it.
ItemInfoPopup OfferUI::Popup() {
    return {_itemInfoPanel, _itemInfoIcon, _itemInfoHeader, _itemInfoCountText, _itemInfoDescription, _itemInfoCount};
}

void OfferUI::OnItemClick(int itemNum) {
    GameObject* cell = CellAt(_offerGridItems, itemNum);
    // The offer data stays set after Hide, so the open flag is what stops clicks on a closed
    // window.
    if (!_isOpen || !_offerData || !cell) return;
    std::optional<ItemInfo> info;
    // An index of -1 marks a special cell that is absent. It can't match here, since CellAt has
    // already refused negative numbers.
    if (itemNum == _moneyItemNum) info = ItemInfo{"Shop_Money_Name", "Shop_Money_Desc", _moneyIcon, std::to_string(_offerData->CurrencyCount)};
    else if (itemNum == _removeAdsItemNum) info = ItemInfo{"Shop_RemoveAds_Name", "Shop_RemoveAds_Desc", _removeAdsIcon, "-"};
    else info = ItemCellInfo(_offerData->Items, _offerData->Counts, itemNum);
    if (info) ShowItemInfo(*this, Popup(), *cell, *info, ItemInfoPopup::PopTime, _isItemInfoPanelShowed);
}

void OfferUI::Init(OfferType type, OfferDataObject* offer) {
    if (!offer) return;
    _isOpen = true;
    Window::Init();
    _offerData = offer;
    _type = type;
    // Cleared for each offer, or a cell number left from the previous one could turn an ordinary
    // item into the coin or remove-ads cell.
    _moneyItemNum = _removeAdsItemNum = -1;
    if (Text* t = _headerText.Get()) t->SetKey(EnumName(offer->LocalName));
    if (Text* t = _offerEndsWithText.Get()) t->SetKey("Shop_OfferEndsWith");
    if (Image* image = _offerImage.Get()) image->sprite = offer->Icon;
    const InAppSystem* iap = InAppSystem::Instance();
    // Without the purchase system the price is empty, and the window still opens.
    const std::string price = iap ? iap->LocalizedPrice(offer->InAppProductName) : std::string{};
    if (GameObject* sale = _offerSalePanel.Get()) sale->SetActive(offer->HasSale);
    // Both branches write the normal price, because the same window is reused: a sale blanks the
    // price a previous offer may have left there.
    if (offer->HasSale) {
        if (Text* t = _offerNormalPrice.Get()) t->SetText("");
        if (Text* t = _offerSaleNewPrice.Get()) t->SetText(price);
        if (Text* t = _offerSalePercentSize.Get()) t->SetText(fmt::format("{}%", offer->SalePercent));
    } else if (Text* t = _offerNormalPrice.Get()) {
        t->SetText(price);
    }
    const int items = static_cast<int>(offer->Items.size());
    const AdsSystem* ads = AdsSystem::Instance();
    // Ads count as on when the ads system or its data is absent, so the remove-ads cell is left
    // out only when the data says they are off.
    const bool adsOn = !ads || !ads->Data || ads->Data->IsAdsEnabled;
    // Special cells take the first free places after the items. With three items, both extras sold
    // and ads on, remove-ads gets cell 3, coins cell 4, and cells 0 to 4 are shown; with ads off,
    // coins move up to cell 3.
    int next = items;
    if (offer->IsSellingRemoveAds && adsOn) _removeAdsItemNum = next++;
    if (offer->IsSellingGameCurrency) _moneyItemNum = next++;
    for (int i = 0; i < static_cast<int>(_offerGridItems.size()); ++i) {
        GameObject* cell = _offerGridItems[static_cast<size_t>(i)].Get();
        if (!cell) continue;
        // Cells past the last used one are switched off, which also clears away what a longer
        // offer showed before.
        cell->SetActive(i < next);
        if (i < items && offer->Items[static_cast<size_t>(i)])
            FillItemCell(*cell, offer->Items[static_cast<size_t>(i)]->Icon,
                         static_cast<size_t>(i) < offer->Counts.size() ? std::to_string(offer->Counts[static_cast<size_t>(i)]) : "");
        else if (i == _removeAdsItemNum) FillItemCell(*cell, _removeAdsIcon, "");
        else if (i == _moneyItemNum) FillItemCell(*cell, _moneyIcon, std::to_string(offer->CurrencyCount));
    }
    if (GameObject* main = _mainCanvas.Get()) main->SetActive(false);
    if (GameObject* layer = _offerCanvas.Get()) layer->SetActive(true);
}

void OfferUI::UpdateOfferTimer(int h, int m, int s) {
    // Each part is padded to two digits: 1, 5, 9 reads 01:05:09.
    if (Text* t = _offerTimerText.Get()) t->SetText(fmt::format("{:02}:{:02}:{:02}", h, m, s));
}

void OfferUI::OnBuyOfferClick() {
    if (!_isOpen) return;
    ButtonFeedback();
    // Listeners run while the window is still open; the shop's layer returns only with the Hide
    // that follows.
    OnBuyButton.Raise(_offerData);
    Hide();
}

void OfferUI::OnCloseOfferClick() {
    if (!_isOpen) return;
    ButtonFeedback();
    Hide();
}

void OfferUI::Hide() {
    _isOpen = false;
    // Must come before the cursor and pause calls below, since the base closing resumes the game
    // and would undo them.
    Window::Hide();
    // The shop window stays open underneath: its cursor and its pause come back.
    if (WindowCursor* cursor = WindowCursor::Current()) cursor->EnableMouseCursor();
    GameController::Pause();
    if (GameObject* main = _mainCanvas.Get()) main->SetActive(true);
    if (GameObject* layer = _offerCanvas.Get()) layer->SetActive(false);
}

} // namespace fp
