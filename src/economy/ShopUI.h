// Frostpath: the shop window: category buttons, the good tiles, the rewarded gift buttons, the kit
// offer button with its countdown, the pick-up container button and the balance. Its opening and
// closing are the whole game's shop events.
#pragma once

#include "engine/core/Event.h"
#include "foundation/Window.h"

#include <string>
#include <vector>

namespace fp {

class Button;
class GoodDataObject;
class GoodPanelUI;
class OfferDataObject;
class PCInputHelper;
class Text;
struct GoodsList;

enum class ResourceAnimationType { Money = 0, Bullet = 1, Arrow = 2 };

class ShopUI : public Window {
    FP_TYPE(ShopUI, Window)
public:
    using Window::Init; // the overload below adds to the base's, it does not replace it
    static constexpr float ResourceFlyingTime = 0.7f;

    static inline Event<> OnOpenShop;
    static inline Event<> OnCloseShop;
    static inline Event<> OnOpenShopContainer;
    static inline Event<> OnOpenDailyRewardWindow;
    Event<int> OnCategoryButtonClick;
    Event<int> OnBuyButtonClick;
    Event<Button*> OnRVMoneyClick;
    Event<Button*> OnRVArrowsClick;
    Event<Button*> OnRVBulletsClick;
    Event<> OnOfferButtonClicked;

    // The player hub's desktop cursor switch, freed while the shop is open.
    PCInputHelper* input = nullptr;
    void Init(PCInputHelper* desktopInput) { input = desktopInput; }

    std::vector<Handle<Button>> _categoryButtons;
    std::vector<Handle<GoodPanelUI>> _goodPanels;
    Handle<Button> _extraMoneyRVButton;
    Handle<Button> _extraArrowsRVButton;
    Handle<Button> _extraBulletsButton;
    Handle<Button> _shopContainerButton;
    Handle<Button> _dailyRewardButton;
    Handle<Button> _closeButton;
    Handle<Button> _moneyPanel;
    std::string _resourceIconTemplate;
    Handle<Button> _offerButton;
    Handle<Text> _offerTimerText;
    std::vector<std::string> _resourceIcons; // by ResourceAnimationType
    Handle<Text> _moneyText;
    Handle<Text> _rvMoneyText;
    Handle<Text> _rvArrowsText;
    Handle<Text> _rvBulletsText;

    // Opens the shop unless it is open.
    void TryToShow();
    void TryToHide();
    bool IsOpen() const { return _isShopOpen; }
    void UpdateGoodsList(const GoodsList& list);
    void ShowOfferButton(const OfferDataObject* offer);
    void HideOfferButton();
    void UpdateOfferTimer(int h, int m, int s);
    void UpdateRVMoneyInfo();
    void HideRVMoneyButton();
    void AnimateResourcePlacementToInventory(int tile, const GoodDataObject& good);
    void AnimateGettingResource(Button* from, ResourceAnimationType type);
    void UpdateMoneyCount(int money);

    void OnShopContainerButtonClicked();
    void OnDailyRewardButtonClicked();
    void OnOfferButtonClick();
    void OnMoneyPanelClick();

    void Awake() override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<ShopUI>& t);

private:
    static void ClickFeedback();
    void FlyIcon(Transform& from, const std::string& sprite, Transform* to, float delay);
    bool _isShopOpen = false;
    EventConnections _buttons;
    EventConnections _moneyWiring;
};

} // namespace fp

FP_ENUM_NAMES(fp::ResourceAnimationType, Money, Bullet, Arrow)
