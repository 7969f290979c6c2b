// Frostpath: the coin shop of a game scene. Buys a good with coins, through the store or for a
// rewarded advert, delivers it into the pick-up container, pays the shop's rewarded gifts and
// runs the two kit offers (the starter kit, then the pro kit) with their countdown.
#pragma once

#include "economy/ShopGoods.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

#include <string>
#include <vector>

namespace fp {

class BuyInformationUI;
class Button;
class Canvas;
class CanvasRaycaster;
class Item;
class NotEnoughCoinsOfferUI;
class OfferUI;
class ShopContainerHandler;
class ShopUI;
enum class ResourceAnimationType;
enum class RewardedPlacementTypes;

enum class OfferType { Starter = 0, Pro = 1 };

class Shop : public Component, public IEventable, public IPausable {
    FP_TYPE(Shop, Component)
public:
    static constexpr float StoreRetrySeconds = 5.0f;

    // Money and analytics; the money record takes the first three (MoneySource).
    static inline Event<int> OnRemoveMoney;
    static inline Event<int> OnAddInAppMoney;
    static inline Event<int> OnAddRVMoney;
    static inline Event<GoodDataObject*, int> OnBuyGoodWithGameCurrency;
    static inline Event<int, std::string, std::string> OnBuyCurrencyWithInApp;
    static inline Event<std::string, int, std::string, std::string, std::string> OnInApp;

    Handle<Canvas> _parentCanvas;
    Handle<CanvasRaycaster> _parentRaycaster;
    Handle<GameObject> _mainShopCanvas;
    std::vector<GoodsList> _goodsList;
    std::vector<OfferDataObject*> _offers; // the starter kit, then the pro kit
    Handle<GameObject> _hasItemsInContainerSign;
    Handle<GameObject> _hasItemsGlow;
    Handle<GameObject> _hasUncollectedDailyRewardSign;
    Handle<GameObject> _hasUncollectedDailyRewardGlow;
    Item* _arrowForRV = nullptr;
    Item* _bulletsForRv = nullptr;
    std::string _paymentBlockerTemplate;

    void Init();
    void Close();
    void UpdateCategory(int categoryNum);
    void BuyClick(int goodNum);
    void OnRVMoney(Button* button);
    void OnRVArrows(Button* button);
    void OnRVBullets(Button* button);
    void OnOpenContainer();
    void OnClaimDailyReward(int day);
    void SaveContainer();

    // Kit offers.
    void CheckOffers();
    void OnOffer();
    void BuyOfferClick(OfferDataObject* offer);
    // The live kit: the starter while it has time left from its first day, then the pro kit.
    OfferDataObject* LiveOffer() const;
    int OfferSecondsLeft() const { return _time; }
    int ShopOpeningCounter() const { return _shopOpeningCounter; }
    bool IsShopActive() const { return _isShopActive; }
    int CurrentListNumber() const { return _currentListNumber; }
    ShopContainerHandler* PickUpContainer() const;

    // Grants a good that was paid for. Works after its shop is gone (a late store answer): the
    // coins go through the money events and the items into the pick-up container's record.
    static void GrantGood(Shop* shop, GoodDataObject& good, int tile);
    // The same for a kit: its items, coins and ad removal, and the bought and closed marks of the
    // kind that was asked for.
    static void GrantOffer(Shop* shop, OfferDataObject& offer, OfferType kind);

    void Pause() override { _isGamePaused = true; }
    void Resume() override { _isGamePaused = false; }
    void SetEvents() override;
    void ClearEvents() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<Shop>& t);

private:
    void ShowLayers(bool shown);
    void RefreshContainerSign();
    void HideRVMoneyButtonIfSpent();
    void GiftAmmo(RewardedPlacementTypes placement, Item* item, ResourceAnimationType icon, Button* button);
    void CloseOffer(OfferType kind);
    bool IsOfferLive(OfferType type) const;

    Handle<ShopUI> _shopUI;
    Handle<OfferUI> _offerUI;
    Handle<NotEnoughCoinsOfferUI> _notEnoughCoinsUI;
    Handle<BuyInformationUI> _buyInfoUI;
    Handle<ShopContainerHandler> _shopContainer;
    int _currentListNumber = 0;
    int _currentBuyedPlacement = 0;
    bool _isGamePaused = false;
    bool _isShopActive = false;
    // Kit state of this scene.
    int _time = 0;
    int _shopOpeningCounter = 1;
    bool _isOfferFinished = true;
    EventConnections _wiring;
    EventConnections _windowWiring;
};

} // namespace fp

FP_ENUM_NAMES(fp::OfferType, Starter, Pro)
