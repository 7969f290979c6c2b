// Frostpath: one tile of the shop window: a good's name, description, icon, its item cells and
// its price by kind (coins, the store's localized price, or a free advert), with the item
// information popup a cell opens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace fp {

class Button;
class GoodDataObject;
class Image;
class Text;
struct ItemInfoPopup;

// An item cell of a tile or an offer window: its first child shows the icon, its second the count.
void FillItemCell(GameObject& cell, const std::string& sprite, const std::string& count);

class GoodPanelUI : public Component {
    FP_TYPE(GoodPanelUI, Component)
public:
    static constexpr float ItemInfoPanelDelay = 1.5f;
    static constexpr float CellPopTime = 0.2f;
    static constexpr float PriceRetrySeconds = 3.0f;

    Handle<Text> _name;
    Handle<Text> _desctiption;
    Handle<Image> _icon;
    std::vector<Handle<GameObject>> _goodList; // item cells: an icon image and a count text
    Handle<Text> _realMoneyPrice;
    Handle<Text> _gameMoneyPrice;
    Handle<Text> _adsPrice;
    Handle<GameObject> _adsIcon;
    Handle<Text> _buyLabel;
    Handle<Button> _buyButton;
    Handle<GameObject> _itemInfoPanel;
    Handle<Image> _itemInfoIcon;
    Handle<Text> _itemInfoHeader;
    Handle<Text> _itemInfoCountText;
    Handle<Text> _itemInfoDescription;
    Handle<Text> _itemInfoCount;

    void SetData(const GoodDataObject* good, int orderNum);
    void Initialize();
    void OnItemClick(int itemNum);
    void Hide();
    const std::vector<Handle<GameObject>>& Items() const { return _goodList; }
    const GoodDataObject* Data() const { return _data; }

    void Awake() override;
    void OnDestroy() override { _cellClicks.Reset(); }
    static void Describe(TypeBuilder<GoodPanelUI>& t);

private:
    ItemInfoPopup Popup();
    const GoodDataObject* _data = nullptr;
    bool _isItemInfoPanelShowed = false;
    EventConnections _cellClicks;
};

} // namespace fp
