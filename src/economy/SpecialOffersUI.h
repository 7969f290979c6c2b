// Frostpath: the special offer window: the offer's picture, name, description, its bonus lines,
// its items with the coin bonus after them, the store price and the countdown.
#pragma once

#include "engine/core/Event.h"
#include "foundation/Window.h"

#include <string>
#include <vector>

namespace fp {

class Image;
class SpecialOfferDataObject;
class Text;
enum class SpecialOfferType;
struct ItemInfoPopup;

class SpecialOffersUI : public Window {
    FP_TYPE(SpecialOffersUI, Window)
public:
    using Window::Init; // the overload below adds to the base's, it does not replace it
    static constexpr float ItemInfoPanelDelay = 1.5f;

    Event<> OnBuyButton;
    Event<> OnCloseButton;

    Handle<GameObject> _offerCanvas;
    std::vector<Handle<GameObject>> _offerGridItems; // cells: an icon image and a count text
    std::string _moneyIcon;
    Handle<Text> _offerHeader;
    std::vector<Handle<GameObject>> _offerIcons; // one picture per offer type
    Handle<Text> _offerDescription;
    Handle<Text> _offerBonusesHeader;
    Handle<Text> _offerBonusesItems;
    Handle<Text> _offerItemsHeader;
    Handle<Text> _buyButtonPriceText;
    Handle<Text> _offerEndsWithText;
    Handle<Text> _offerTimerText;
    Handle<GameObject> _itemInfoPanel;
    Handle<Image> _itemInfoIcon;
    Handle<Text> _itemInfoHeader;
    Handle<Text> _itemInfoCountText;
    Handle<Text> _itemInfoDescription;
    Handle<Text> _itemInfoCount;

    void Init(SpecialOfferType type, const SpecialOfferDataObject* offer);
    void UpdateOfferTimer(int h, int m, int s);
    // The countdown ran out: the window goes by itself and the game continues.
    void HideAfterTimer();
    void OnBuyClick();
    void OnCloseClick();
    // The closing the close button's press, the countdown and the bought window share.
    void Close();
    // A cell's popup: an item or the coin bonus.
    void OnItemClick(int itemNum);

    bool IsOpen() const { return _isOpen; }
    int MoneyCell() const { return _moneyItemNum; }

    void Awake() override;
    void OnDestroy() override { _cellClicks.Reset(); }
    static void Describe(TypeBuilder<SpecialOffersUI>& t);

private:
    ItemInfoPopup Popup();

    const SpecialOfferDataObject* _offerData = nullptr;
    int _type = 0;
    int _moneyItemNum = -1;
    bool _isOpen = false;
    bool _isItemInfoPanelShowed = false;
    EventConnections _cellClicks;
};

} // namespace fp
