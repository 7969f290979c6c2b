/*
 * Fills one shop tile from a good and keeps it current until it is hidden. SetData stores the good
 * and switches the tile on, then Initialize writes the texts, the item cells and the price. For a
 * real-money good Initialize calls itself again by timer until the store can give a price. Cell
 * clicks, wired once in Awake, look up the same stored good, and Hide clears it, so timer and
 * clicks find nothing to work on afterwards.
 */
#include "economy/GoodPanelUI.h"

#include "economy/InAppSystem.h"
#include "economy/ItemInfoPopup.h"
#include "economy/ShopGoods.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/LocalizationIDs.h"
#include "items/Item.h"


namespace fp {

FP_REGISTER(GoodPanelUI);

void GoodPanelUI::Describe(TypeBuilder<GoodPanelUI>& t) {
    t.Field("_name", &GoodPanelUI::_name)
        .Field("_desctiption", &GoodPanelUI::_desctiption)
        .Field("_icon", &GoodPanelUI::_icon)
        .Field("_goodList", &GoodPanelUI::_goodList)
        .Field("_realMoneyPrice", &GoodPanelUI::_realMoneyPrice)
        .Field("_gameMoneyPrice", &GoodPanelUI::_gameMoneyPrice)
        .Field("_adsPrice", &GoodPanelUI::_adsPrice)
        .Field("_adsIcon", &GoodPanelUI::_adsIcon)
        .Field("_buyLabel", &GoodPanelUI::_buyLabel)
        .Field("_buyButton", &GoodPanelUI::_buyButton)
        .Field("_itemInfoPanel", &GoodPanelUI::_itemInfoPanel)
        .Field("_itemInfoIcon", &GoodPanelUI::_itemInfoIcon)
        .Field("_itemInfoHeader", &GoodPanelUI::_itemInfoHeader)
        .Field("_itemInfoCountText", &GoodPanelUI::_itemInfoCountText)
        .Field("_itemInfoDescription", &GoodPanelUI::_itemInfoDescription)
        .Field("_itemInfoCount", &GoodPanelUI::_itemInfoCount);
    // Invoke and CancelInvoke find Initialize by this name, so a rename must change the strings
    // too.
    t.Method("Initialize", &GoodPanelUI::Initialize);
}

namespace {
// This helper and the two below skip a text that is not set, so a tile lacking one still fills in
// the rest.
void Show(const Handle<Text>& t, bool shown) {
    if (Text* text = t.Get()) text->GetGameObject().SetActive(shown);
}
void Write(const Handle<Text>& t, std::string value) {
    if (Text* text = t.Get()) text->SetText(std::move(value));
}
void Key(const Handle<Text>& t, std::string_view key) {
    if (Text* text = t.Get()) text->SetKey(key);
}
} // namespace

void FillItemCell(GameObject& cell, const std::string& sprite, const std::string& count) {
    Transform& t = cell.GetTransform();
    if (Transform* icon = t.ChildCount() > 0 ? t.GetChild(0) : nullptr)
        if (Image* image = icon->GetGameObject().GetComponent<Image>()) image->sprite = sprite;
    if (Transform* label = t.ChildCount() > 1 ? t.GetChild(1) : nullptr)
        if (Text* text = label->GetGameObject().GetComponent<Text>()) text->SetText(count);
}

void GoodPanelUI::Awake() {
    HideItemInfo(Popup());
    WireCellClicks(_cellClicks, _goodList, [this](int i) { OnItemClick(i); });
}

void GoodPanelUI::SetData(const GoodDataObject* good, int orderNum) {
    _data = good;
    GetGameObject().SetActive(true);
    Initialize();
    // The start is staggered by 0.05 for each place in the order: tile 0 gets no delay, tile 4
    // gets 0.2.
    StartRoutine(BraskLibrary::PopScaleDelay(&GetTransform(), 0.2f, static_cast<float>(orderNum) * 0.05f, true));
}

void GoodPanelUI::Initialize() {
    // A direct call may come while a retry is waiting; dropping that retry keeps at most one
    // pending.
    CancelInvoke("Initialize");
    if (!_data) return;
    Key(_name, EnumName(_data->LocalName));
    Key(_desctiption, EnumName(_data->LocalDesc));
    if (Image* icon = _icon.Get()) icon->sprite = _data->Icon;
    for (size_t i = 0; i < _goodList.size(); ++i) {
        GameObject* cell = _goodList[i].Get();
        if (!cell) continue;
        // Cells without an item are hidden: with two items and four cells, cells 2 and 3 go off.
        // Items beyond the last cell are not shown. A null item hides its cell too, and a missing
        // count leaves the count text blank.
        const bool has = i < _data->Items.size() && _data->Items[i];
        cell->SetActive(has);
        if (!has) continue;
        FillItemCell(*cell, _data->Items[i]->Icon, i < _data->Counts.size() ? std::to_string(_data->Counts[i]) : "");
    }
    const InAppSystem* iap = InAppSystem::Instance();
    switch (_data->PriceType) {
    case PriceTypes::GameCurrency:
        if (GameObject* ads = _adsIcon.Get()) ads->SetActive(false);
        Key(_buyLabel, "Menu_Buy");
        Show(_gameMoneyPrice, true);
        // The price shown is the price charged: the fraction is dropped, not rounded.
        Write(_gameMoneyPrice, std::to_string(TruncatedPrice(_data->Price)));
        Show(_realMoneyPrice, false);
        Show(_adsPrice, false);
        break;
    case PriceTypes::RealMoney:
        if (GameObject* ads = _adsIcon.Get()) ads->SetActive(false);
        Key(_buyLabel, "Menu_Buy");
        Show(_realMoneyPrice, true);
        Show(_gameMoneyPrice, false);
        Show(_adsPrice, false);
        if (iap && iap->IsStoreReady()) {
            Write(_realMoneyPrice, iap->LocalizedPrice(_data->InAppProductName));
        } else {
            // The store has not answered yet: say so and look again shortly.
            Key(_realMoneyPrice, "Shop_PriceNotLoaded");
            // Each retry runs the whole of Initialize, so the check repeats every 3 seconds until
            // the store is ready, the good changes or the tile is hidden.
            Invoke("Initialize", PriceRetrySeconds);
        }
        break;
    case PriceTypes::Ads:
        if (GameObject* ads = _adsIcon.Get()) ads->SetActive(true);
        Key(_buyLabel, "Menu_GetForFree");
        Show(_realMoneyPrice, false);
        Show(_gameMoneyPrice, false);
        // No price text is shown for an advert good; the icon and the label say how it is paid
        // for.
        Show(_adsPrice, false);
        break;
    }
}

ItemInfoPopup GoodPanelUI::Popup() {
    // The handles are passed by position, so their order must match ItemInfoPopup.
    return {_itemInfoPanel, _itemInfoIcon, _itemInfoHeader, _itemInfoCountText, _itemInfoDescription, _itemInfoCount};
}

void GoodPanelUI::OnItemClick(int itemNum) {
    GameObject* cell = CellAt(_goodList, itemNum);
    if (!_data || !cell) return;
    // The cell number is also the index into the good's items and counts. When it yields no item
    // information, the click does nothing.
    if (const std::optional<ItemInfo> info = ItemCellInfo(_data->Items, _data->Counts, itemNum))
        ShowItemInfo(*this, Popup(), *cell, *info, CellPopTime, _isItemInfoPanelShowed);
}

void GoodPanelUI::Hide() {
    // The retry is dropped along with the good, so a hidden tile does not go on asking for a
    // price.
    CancelInvoke("Initialize");
    _data = nullptr;
    Write(_name, "");
    Write(_desctiption, "");
    if (Image* icon = _icon.Get()) icon->sprite.clear();
    Write(_realMoneyPrice, "");
    Write(_gameMoneyPrice, "");
    Write(_adsPrice, "");
    GetGameObject().SetActive(false);
}

} // namespace fp
