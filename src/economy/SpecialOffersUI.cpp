/*
 * Fills and shows the offer window and turns its clicks into events; it decides nothing about
 * pacing or purchase. Init writes the offer's texts, price and cells and keeps the offer, so that
 * later cell clicks can look up their details. SpecialOffers feeds the timer text and listens to
 * OnBuyButton and OnCloseButton. _isOpen guards the closing and the clicks, so they have no effect
 * before Init or after Close.
 */
#include "economy/SpecialOffersUI.h"

#include "economy/GoodPanelUI.h"
#include "economy/InAppSystem.h"
#include "economy/ItemInfoPopup.h"
#include "economy/SpecialOfferData.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "items/Item.h"
#include "progression/ButtonFeedback.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(SpecialOffersUI);

void SpecialOffersUI::Describe(TypeBuilder<SpecialOffersUI>& t) {
    t.Field("_offerCanvas", &SpecialOffersUI::_offerCanvas)
        .Field("_offerGridItems", &SpecialOffersUI::_offerGridItems)
        .Field("_moneyIcon", &SpecialOffersUI::_moneyIcon)
        .Field("_offerHeader", &SpecialOffersUI::_offerHeader)
        .Field("_offerIcons", &SpecialOffersUI::_offerIcons)
        .Field("_offerDescription", &SpecialOffersUI::_offerDescription)
        .Field("_offerBonusesHeader", &SpecialOffersUI::_offerBonusesHeader)
        .Field("_offerBonusesItems", &SpecialOffersUI::_offerBonusesItems)
        .Field("_offerItemsHeader", &SpecialOffersUI::_offerItemsHeader)
        .Field("_buyButtonPriceText", &SpecialOffersUI::_buyButtonPriceText)
        .Field("_offerEndsWithText", &SpecialOffersUI::_offerEndsWithText)
        .Field("_offerTimerText", &SpecialOffersUI::_offerTimerText)
        .Field("_itemInfoPanel", &SpecialOffersUI::_itemInfoPanel)
        .Field("_itemInfoIcon", &SpecialOffersUI::_itemInfoIcon)
        .Field("_itemInfoHeader", &SpecialOffersUI::_itemInfoHeader)
        .Field("_itemInfoCountText", &SpecialOffersUI::_itemInfoCountText)
        .Field("_itemInfoDescription", &SpecialOffersUI::_itemInfoDescription)
        .Field("_itemInfoCount", &SpecialOffersUI::_itemInfoCount)
        .ReadOnly("IsOpen", &SpecialOffersUI::IsOpen)
        .ReadOnly("MoneyCell", &SpecialOffersUI::MoneyCell);
    t.Method("OnBuyClick", &SpecialOffersUI::OnBuyClick);
    t.Method("OnCloseClick", &SpecialOffersUI::OnCloseClick);
}

namespace {
// Key hands over a localization key, Write finished text. Both skip a label that isn't there, so a
// layout may leave some out.
void Key(const Handle<Text>& t, std::string_view key) {
    if (Text* text = t.Get()) text->SetKey(key);
}
void Write(const Handle<Text>& t, std::string value) {
    if (Text* text = t.Get()) text->SetText(std::move(value));
}
// A list of counts shorter than the items gives an empty text instead of reading past its end.
std::string Count(const std::vector<int>& counts, size_t i) { return i < counts.size() ? std::to_string(counts[i]) : std::string(); }
} // namespace

// Everything starts hidden until Init. The cells are wired once here, by index, so OnItemClick has
// to look up what a cell holds for the current offer.
void SpecialOffersUI::Awake() {
    if (GameObject* layer = _offerCanvas.Get()) layer->SetActive(false);
    if (_panel) _panel->SetActive(false);
    if (_background) _background->SetEnabled(false);
    HideItemInfo(Popup());
    WireCellClicks(_cellClicks, _offerGridItems, [this](int i) { OnItemClick(i); });
}

ItemInfoPopup SpecialOffersUI::Popup() {
    return {_itemInfoPanel, _itemInfoIcon, _itemInfoHeader, _itemInfoCountText, _itemInfoDescription, _itemInfoCount};
}

void SpecialOffersUI::Init(SpecialOfferType type, const SpecialOfferDataObject* offer) {
    if (!offer) return;
    _isOpen = true;
    Window::Init();
    _offerData = offer;
    _type = static_cast<int>(type);
    // Stays −1 when no cell is left for the coins, as with 4 items on a grid of 4, so no item is
    // mistaken for the bonus.
    _moneyItemNum = -1;
    Key(_offerHeader, offer->NameCode);
    Key(_offerDescription, offer->DescCode);
    Key(_offerEndsWithText, "Shop_OfferEndsWith");
    const InAppSystem* iap = InAppSystem::Instance();
    // The label shows the store's localized price; the offer's own Price number is not displayed.
    Write(_buyButtonPriceText, iap ? iap->LocalizedPrice(offer->InAppProductName) : std::string());
    if (offer->BonusesDescriptionsCode.empty()) {
        // The window is reused, so unused labels are cleared or the previous offer's text would
        // remain.
        Write(_offerBonusesHeader, "");
        Write(_offerBonusesItems, "");
    } else {
        Key(_offerBonusesHeader, "Offer_BonusesHeader");
        std::string lines;
        for (const std::string& key : offer->BonusesDescriptionsCode) {
            if (!lines.empty()) lines += '\n';
            // Translated here because the lines are joined into one label, which can't take
            // several keys. The break goes in only between lines, so two bonuses give one break.
            lines += Services::Localization().Get(key);
        }
        Write(_offerBonusesItems, lines);
    }
    if (offer->Items.empty()) Write(_offerItemsHeader, "");
    else Key(_offerItemsHeader, "Offer_ItemsHeader");
    // The icons follow the order of SpecialOfferType: only the one whose index equals the type is
    // switched on.
    for (size_t i = 0; i < _offerIcons.size(); ++i)
        if (GameObject* icon = _offerIcons[i].Get()) icon->SetActive(static_cast<int>(i) == _type);
    const size_t items = offer->Items.size();
    // With 2 items and 5 cells, cells 0 and 1 show the items, cell 2 the coins, and cells 3 and 4
    // are switched off.
    for (size_t i = 0; i < _offerGridItems.size(); ++i) {
        GameObject* cell = _offerGridItems[i].Get();
        if (!cell) continue;
        // The coin bonus takes the cell right after the items, also when there are none.
        cell->SetActive(i <= items);
        if (i < items) {
            // An empty item slot still takes its cell, with no icon name, so cell numbers keep
            // matching the indexes in Items and Counts.
            FillItemCell(*cell, offer->Items[i] ? offer->Items[i]->Icon : std::string(), Count(offer->Counts, i));
        } else if (i == items) {
            FillItemCell(*cell, _moneyIcon, std::to_string(offer->GameCurrencyBonus));
            _moneyItemNum = static_cast<int>(i);
        }
    }
    if (GameObject* layer = _offerCanvas.Get()) layer->SetActive(true);
}

// Pads to two digits: 0, 4 and 9 become 00:04:09.
void SpecialOffersUI::UpdateOfferTimer(int h, int m, int s) { Write(_offerTimerText, fmt::format("{:02}:{:02}:{:02}", h, m, s)); }

void SpecialOffersUI::Close() {
    if (!_isOpen) return;
    // Cleared before the event, so a listener that calls Close again returns at once and the event
    // is raised once per opening.
    _isOpen = false;
    Window::Hide();
    OnCloseButton.Raise();
}

// The base's closing already fades the backdrop, shrinks and switches off the panel, frees the
// look and resumes the game, which is all the countdown's end needs.
void SpecialOffersUI::HideAfterTimer() { Close(); }

void SpecialOffersUI::OnCloseClick() {
    if (!_isOpen) return;
    // Feedback belongs to the click, so a close by the countdown, which goes straight to Close,
    // gives none.
    ButtonFeedback();
    Close();
}

void SpecialOffersUI::OnBuyClick() {
    if (!_isOpen) return;
    ButtonFeedback();
    // The window stays open: the purchase runs in the listener, and this class doesn't wait for
    // its result.
    OnBuyButton.Raise();
}

void SpecialOffersUI::OnItemClick(int itemNum) {
    GameObject* cell = CellAt(_offerGridItems, itemNum);
    if (!_isOpen || !_offerData || !cell) return;
    // The coin cell is tested first because its index equals the number of items, one past the
    // last entry of Items.
    const std::optional<ItemInfo> info =
        itemNum == _moneyItemNum ? ItemInfo{"Shop_Money_Name", "Shop_Money_Desc", _moneyIcon, std::to_string(_offerData->GameCurrencyBonus)}
                                 : ItemCellInfo(_offerData->Items, _offerData->Counts, itemNum);
    if (info) ShowItemInfo(*this, Popup(), *cell, *info, ItemInfoPopup::PopTime, _isItemInfoPanelShowed);
}

} // namespace fp
