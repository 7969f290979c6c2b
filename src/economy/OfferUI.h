// Frostpath: the kit offer window over the shop: the kit's items, coins and remove-ads cells,
// its store price (with the sale when it has one) and its countdown.
#pragma once

#include "economy/Shop.h"
#include "foundation/Window.h"

#include <vector>

namespace fp {

class Text;
class Image;
struct ItemInfoPopup;

class OfferUI : public Window {
    FP_TYPE(OfferUI, Window)
public:
    using Window::Init; // the overload below adds to the base's, it does not replace it
    static constexpr float ItemInfoPanelDelay = 1.5f;
    static inline Event<OfferDataObject*> OnBuyButton;

    Handle<GameObject> _mainCanvas;  // the shop's main layer
    Handle<GameObject> _offerCanvas; // this window's layer
    Handle<Text> _headerText;
    Handle<Image> _offerImage;
    Handle<Text> _offerNormalPrice;
    Handle<GameObject> _offerSalePanel;
    Handle<Text> _offerSaleNewPrice;
    Handle<Text> _offerSalePercentSize;
    Handle<Text> _offerEndsWithText;
    Handle<Text> _offerTimerText;
    std::vector<Handle<GameObject>> _offerGridItems;
    std::string _moneyIcon;
    std::string _removeAdsIcon;
    Handle<GameObject> _itemInfoPanel;
    Handle<Image> _itemInfoIcon;
    Handle<Text> _itemInfoHeader;
    Handle<Text> _itemInfoCountText;
    Handle<Text> _itemInfoDescription;
    Handle<Text> _itemInfoCount;

    void Init(OfferType type, OfferDataObject* offer);
    void UpdateOfferTimer(int h, int m, int s);
    void OnBuyOfferClick();
    void OnCloseOfferClick();
    // A cell's popup: an item, the remove-ads cell or the coin cell.
    void OnItemClick(int itemNum);
    void Hide() override;
    bool IsOpen() const { return _isOpen; }
    int MoneyCell() const { return _moneyItemNum; }
    int RemoveAdsCell() const { return _removeAdsItemNum; }

    void Awake() override;
    void OnDestroy() override { _cellClicks.Reset(); }
    static void Describe(TypeBuilder<OfferUI>& t);

private:
    ItemInfoPopup Popup();
    OfferDataObject* _offerData = nullptr;
    OfferType _type = OfferType::Starter;
    int _moneyItemNum = -1;
    int _removeAdsItemNum = -1;
    bool _isOpen = false;
    bool _isItemInfoPanelShowed = false;
    EventConnections _cellClicks;
};

} // namespace fp
