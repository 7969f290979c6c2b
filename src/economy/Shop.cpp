/*
 * Runs the shop window from opening to delivery. ShopUI events lead into Init, UpdateCategory and
 * BuyClick; a paid good ends in GrantGood and a paid kit in GrantOffer, both static so that a
 * store answer can be served without a shop. Coins move by raising the money events, items go
 * through ShopContainerHandler, and the progress save comes after both. The kits' marks and
 * remaining time live in InAppSystem's data: CheckOffers picks what the window shows at an
 * opening, and Update counts the time down. _isOfferFinished is the switch between the two,
 * cleared by Init and set when there is nothing to count.
 */
#include "economy/Shop.h"

#include "economy/AdsSystem.h"
#include "economy/BuyInformationUI.h"
#include "economy/InAppSystem.h"
#include "economy/NotEnoughCoinsOfferUI.h"
#include "economy/OfferUI.h"
#include "economy/PaymentBlockerUI.h"
#include "economy/ShopContainerHandler.h"
#include "economy/ShopUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "foundation/MoneySource.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/ItemsContainer.h"
#include "player/PlayerManager.h"
#include "progression/DailyReward.h"
#include "progression/DailyRewardWindow.h"

#include <tuple>

namespace fp {

FP_REGISTER(Shop);

// The money record takes what the shop spends and pays.
static const MoneySource shopSpending{Shop::OnRemoveMoney, MoneyKind::Spent};
// Nothing calls these two objects by name: raising the event is what pays the coins, and the kind
// keeps bought coins apart from advert coins.
static const MoneySource shopInAppCoins{Shop::OnAddInAppMoney, MoneyKind::InApp};
static const MoneySource shopAdvertCoins{Shop::OnAddRVMoney, MoneyKind::RewardedVideo};

void Shop::Describe(TypeBuilder<Shop>& t) {
    t.Field("_parentCanvas", &Shop::_parentCanvas)
        .Field("_parentRaycaster", &Shop::_parentRaycaster)
        .Field("_mainShopCanvas", &Shop::_mainShopCanvas)
        .Field("_goodsList", &Shop::_goodsList)
        .Field("_offers", &Shop::_offers)
        .Field("_hasItemsInContainerSign", &Shop::_hasItemsInContainerSign)
        .Field("_hasItemsGlow", &Shop::_hasItemsGlow)
        .Field("_hasUncollectedDailyRewardSign", &Shop::_hasUncollectedDailyRewardSign)
        .Field("_hasUncollectedDailyRewardGlow", &Shop::_hasUncollectedDailyRewardGlow)
        .Field("_arrowForRV", &Shop::_arrowForRV)
        .Field("_bulletsForRv", &Shop::_bulletsForRv)
        .Field("_paymentBlockerTemplate", &Shop::_paymentBlockerTemplate)
        .ReadOnly("IsShopActive", &Shop::IsShopActive)
        .ReadOnly("CurrentListNumber", &Shop::CurrentListNumber)
        .ReadOnly("OfferSecondsLeft", &Shop::OfferSecondsLeft)
        .ReadOnly("ShopOpeningCounter", &Shop::ShopOpeningCounter);
    // Invoke and CancelInvoke are given this same name as a string, so all of them have to change
    // together.
    t.Method("CheckOffers", &Shop::CheckOffers);
}

namespace {
void SetShown(const Handle<GameObject>& g, bool shown) {
    if (GameObject* o = g.Get()) o->SetActive(shown);
}
AdsSystem* Ads() { return AdsSystem::Instance(); }
void SaveMoney() {
    if (SaveSystem* save = SaveSystem::Instance()) save->PlayerProgressSave();
}
} // namespace

void Shop::Awake() {
    // The window is looked up before the wiring below, which needs it. Each of these handles can
    // stay empty, so every user checks its handle first.
    _shopUI = Handle<ShopUI>(GetComponent<ShopUI>());
    _offerUI = Handle<OfferUI>(GetComponentInChildren<OfferUI>(true));
    _notEnoughCoinsUI = Handle<NotEnoughCoinsOfferUI>(GetComponentInChildren<NotEnoughCoinsOfferUI>(true));
    _buyInfoUI = Handle<BuyInformationUI>(GetComponentInChildren<BuyInformationUI>(true));
    _shopContainer = Handle<ShopContainerHandler>(GetComponentInChildren<ShopContainerHandler>(true));
    ShowLayers(false);
    SetShown(_mainShopCanvas, false);
    // The window's own buttons reach the shop for as long as both live.
    if (ShopUI* ui = _shopUI.Get()) {
        _windowWiring.Add(ui->OnCategoryButtonClick, this, &Shop::UpdateCategory);
        _windowWiring.Add(ui->OnBuyButtonClick, this, &Shop::BuyClick);
        _windowWiring.Add(ui->OnRVMoneyClick, this, &Shop::OnRVMoney);
        _windowWiring.Add(ui->OnRVArrowsClick, this, &Shop::OnRVArrows);
        _windowWiring.Add(ui->OnRVBulletsClick, this, &Shop::OnRVBullets);
        _windowWiring.Add(ui->OnOfferButtonClicked, this, &Shop::OnOffer);
    }
}

void Shop::OnDestroy() {
    _wiring.Reset();
    _windowWiring.Reset();
}

void Shop::SetEvents() {
    // Renews only the wiring to the static events. The window's own buttons sit in _windowWiring,
    // made once in Awake, and stay connected through ClearEvents.
    _wiring.Reset();
    _wiring.Add(ShopUI::OnOpenShop, this, &Shop::Init);
    _wiring.Add(ShopUI::OnCloseShop, this, &Shop::Close);
    _wiring.Add(ShopUI::OnOpenShopContainer, this, &Shop::OnOpenContainer);
    _wiring.Add(OfferUI::OnBuyButton, this, &Shop::BuyOfferClick);
    _wiring.Add(SaveSystem::OnSave, this, &Shop::SaveContainer);
    _wiring.Add(DailyRewardWindow::OnClaimRewardClicked, this, &Shop::OnClaimDailyReward);
}

void Shop::ClearEvents() { _wiring.Reset(); }

ShopContainerHandler* Shop::PickUpContainer() const { return _shopContainer.Get(); }

// Canvas and raycaster are switched together, so a shop that is not drawn does not take touches
// either.
void Shop::ShowLayers(bool shown) {
    if (Canvas* canvas = _parentCanvas.Get()) canvas->SetEnabled(shown);
    if (CanvasRaycaster* input = _parentRaycaster.Get()) input->SetEnabled(shown);
}

// --- Opening and closing --------------------------------------------------------------------------

void Shop::Init() {
    ShowLayers(true);
    SetShown(_mainShopCanvas, true);
    // Has to be set before CheckOffers below, which gives up at once while the shop counts as
    // closed.
    _isShopActive = true;
    UpdateCategory(0);
    RefreshContainerSign();
    const bool giftWaits = !DailyReward::Collected();
    SetShown(_hasUncollectedDailyRewardSign, giftWaits);
    SetShown(_hasUncollectedDailyRewardGlow, giftWaits);
    HideRVMoneyButtonIfSpent();
    // Starts the countdown in Update again. It comes before CheckOffers, which may stop it once
    // more when the store is not ready.
    _isOfferFinished = false;
    CheckOffers();
}

void Shop::Close() {
    _isShopActive = false;
    // Drops a waiting store retry. Left alone, it could fire during the next opening and count
    // that opening twice.
    CancelInvoke("CheckOffers");
    ShowLayers(false);
    SetShown(_mainShopCanvas, false);
}

void Shop::HideRVMoneyButtonIfSpent() {
    const AdsSystem* ads = Ads();
    if (!ads || !ads->Data || !_shopUI) return;
    // The button goes once the limit is reached or a purchase was made: with a limit of 3 it is
    // still there at a counter of 2 and hidden at 3.
    if (ads->Data->RVMoneyCounter >= ads->Settings().MoneyRVCount || ads->Data->IsDoneSomePurchase) _shopUI->HideRVMoneyButton();
}

void Shop::RefreshContainerSign() {
    const ShopContainerHandler* handler = _shopContainer.Get();
    const ItemsContainer* container = handler ? handler->Container() : nullptr;
    // A missing handler or container counts as empty, so the signs go dark instead of keeping
    // their last state.
    const bool hasItems = container && !container->ContainerSlots().empty();
    SetShown(_hasItemsInContainerSign, hasItems);
    SetShown(_hasItemsGlow, hasItems);
}

void Shop::UpdateCategory(int categoryNum) {
    // A number out of range leaves the current category and its list as they are. On an empty
    // _goodsList even the 0 from Init is turned down.
    if (categoryNum < 0 || categoryNum >= static_cast<int>(_goodsList.size())) return;
    _currentListNumber = categoryNum;
    if (ShopUI* ui = _shopUI.Get()) ui->UpdateGoodsList(_goodsList[static_cast<size_t>(categoryNum)]);
}

// --- Buying a good ------------------------------------------------------------------------------------

void Shop::BuyClick(int goodNum) {
    // _currentListNumber starts at 0 and keeps that value when there are no lists at all, so the
    // index needs its own check here.
    if (_currentListNumber >= static_cast<int>(_goodsList.size())) return;
    const auto& goods = _goodsList[static_cast<size_t>(_currentListNumber)].Goods;
    if (goodNum < 0 || goodNum >= static_cast<int>(goods.size()) || !goods[static_cast<size_t>(goodNum)]) return;
    GoodDataObject* good = goods[static_cast<size_t>(goodNum)];
    // The shop can be gone before the store or the advert answers. The handle then yields null,
    // which GrantGood accepts; the good is held by plain pointer and has to outlive the answer.
    Handle<Shop> self(this);
    switch (good->PriceType) {
    case PriceTypes::GameCurrency: {
        const int price = TruncatedPrice(good->Price);
        const SaveSystem* save = SaveSystem::Instance();
        // Having exactly the price is enough: 100 coins buy a good for 100, while 99 open the
        // not-enough-coins window and nothing is charged.
        if (!save || save->GetMoney() < price) {
            if (NotEnoughCoinsOfferUI* window = _notEnoughCoinsUI.Get()) window->Init();
            return;
        }
        _currentBuyedPlacement = goodNum;
        // The good comes only for coins the money record really took.
        if (!shopSpending.Spend(price)) return;
        OnBuyGoodWithGameCurrency.Raise(good, price);
        GrantGood(this, *good, goodNum);
        break;
    }
    case PriceTypes::RealMoney: {
        InAppSystem* iap = InAppSystem::Instance();
        if (!iap) return;
        _currentBuyedPlacement = goodNum;
        PaymentBlockerUI::Create(_paymentBlockerTemplate);
        // The answer grants the good asked for now, whatever the window shows by then.
        iap->Buy(good->InAppProductName, [self, good, goodNum](bool success) {
            // A purchase that did not succeed grants nothing and reports nothing.
            if (!success) return;
            GrantGood(self.Get(), *good, goodNum);
            OnInApp.Raise("USD", TruncatedPrice(good->Price), std::string(EnumName(good->GoodType)), std::string(EnumName(good->LocalName)),
                          "cart");
        });
        break;
    }
    case PriceTypes::Ads:
        if (AdsSystem* ads = Ads()) {
            _currentBuyedPlacement = goodNum;
            // The good is granted from the reward callback, not from the click, and the tile
            // number is kept so the animation starts at the tile that was pressed.
            ads->TryToShowRewarded(
                RewardedPlacementTypes::BuyInShopByRV, [self, good, goodNum] { GrantGood(self.Get(), *good, goodNum); }, this);
        }
        break;
    }
}

void Shop::GrantGood(Shop* shop, GoodDataObject& good, int tile) {
    // Without a shop there is no window either, so the animations drop out while coins, items and
    // ad removal still go through.
    ShopUI* ui = shop ? shop->_shopUI.Get() : nullptr;
    AdsSystem* ads = Ads();
    // A good is either coins or items: when it sells currency, its item list is not looked at.
    if (good.IsSellingGameCurrency) {
        if (ui) ui->AnimateResourcePlacementToInventory(tile, good);
        OnAddInAppMoney.Raise(good.CurrencyCount);
        OnBuyCurrencyWithInApp.Raise(good.CurrencyCount, "InApp", std::string(EnumName(good.LocalName)));
        // False because this call is not the one that removes adverts; a good that sells the
        // removal gets it below, whichever branch it took.
        if (ads) ads->OnPurchase(InAppSystem::CoinsPurchaseFactor, false);
    } else {
        const std::vector<SlotPtr> stacks = GoodStacks(good.Items, good.Counts);
        if (ui) ui->AnimateResourcePlacementToInventory(tile, good);
        ShopContainerHandler* handler = shop ? shop->_shopContainer.Get() : nullptr;
        if (handler) handler->Deliver(stacks);
        else ShopContainerHandler::DeliverAnywhere(stacks);
        if (shop) {
            // Reads the container's slots, so it has to follow the delivery.
            shop->RefreshContainerSign();
            if (BuyInformationUI* bought = shop->_buyInfoUI.Get()) bought->Init();
        }
    }
    // Skipped when adverts are already off, so a second good with the removal does not run it
    // again.
    if (good.IsSellingRemoveAds && ads && ads->Data && ads->Data->IsAdsEnabled) ads->RemoveAds();
    // Last on purpose: the coins raised above and the ad removal are already applied when progress
    // is written.
    SaveMoney();
}

// --- Rewarded gifts ---------------------------------------------------------------------------------

void Shop::OnRVMoney(Button* button) {
    AdsSystem* ads = Ads();
    if (!ads) return;
    // The button may be gone by the time the advert has been watched, so it is held by handle and
    // resolved only for the animation.
    Handle<Button> pressed(button);
    ads->TryToShowRewarded(
        RewardedPlacementTypes::ExtraMoneyInShop,
        [this, pressed] {
            AdsSystem* gateway = Ads();
            if (!gateway || !gateway->Data) return;
            const AdsSettings& s = gateway->Settings();
            // Each advert pays more than the one before. With a base of 50 and a step of 10, a
            // counter of 0 pays 50 and a counter of 2 pays 70. The counter goes up only
            // afterwards, so the first advert pays the plain base.
            OnAddRVMoney.Raise(s.MoneyForRV + gateway->Data->RVMoneyCounter * s.AdditiveMoneyForRV);
            ++gateway->Data->RVMoneyCounter;
            if (ShopUI* ui = _shopUI.Get()) {
                // Compares the raised counter, the same limit as in HideRVMoneyButtonIfSpent: with
                // a limit of 3, the third advert hides the button.
                if (gateway->Data->RVMoneyCounter < s.MoneyRVCount) ui->UpdateRVMoneyInfo();
                else ui->HideRVMoneyButton();
                ui->AnimateGettingResource(pressed.Get(), ResourceAnimationType::Money);
            }
            SaveMoney();
        },
        this);
}

void Shop::OnRVArrows(Button* button) {
    GiftAmmo(RewardedPlacementTypes::ExtraArrowsFromShop, _arrowForRV, ResourceAnimationType::Arrow, button);
}

void Shop::OnRVBullets(Button* button) {
    GiftAmmo(RewardedPlacementTypes::ExtraBulletsFromShop, _bulletsForRv, ResourceAnimationType::Bullet, button);
}

// One stack of arrows or bullets into the pick-up box for a watched advert; the box is written at
// its next save.
void Shop::GiftAmmo(RewardedPlacementTypes placement, Item* item, ResourceAnimationType icon, Button* button) {
    AdsSystem* ads = Ads();
    if (!ads) return;
    const AdsSettings& s = ads->Settings();
    // Read at the press and carried into the callback, so the gift is the amount that was set when
    // the advert was asked for. Any icon other than Arrow takes the bullet count.
    const int count = icon == ResourceAnimationType::Arrow ? s.ArrowsForRV : s.BulletsForRV;
    Handle<Button> pressed(button);
    ads->TryToShowRewarded(
        placement,
        [this, pressed, item, count, icon] {
            if (ShopContainerHandler* handler = _shopContainer.Get(); handler && handler->Container() && item)
                handler->Container()->AddSlot(Slot(item, count));
            // The new stack has to be in the container first, since the sign is worked out from
            // its slots.
            RefreshContainerSign();
            if (ShopUI* ui = _shopUI.Get()) ui->AnimateGettingResource(pressed.Get(), icon);
        },
        this);
}

// --- The pick-up container ----------------------------------------------------------------------------

void Shop::OnOpenContainer() {
    ShopContainerHandler* handler = _shopContainer.Get();
    PlayerManager* player = PlayerManager::Instance();
    // Both sides are needed: without a player or a handler the press does nothing, and no
    // container is left half opened.
    if (!handler || !player) return;
    if (ItemsContainer* container = handler->Container()) {
        player->TryToOpenContainer(container);
        container->OpenContainer();
    }
}

void Shop::OnClaimDailyReward(int) {
    RefreshContainerSign();
    // The claim itself proves the gift is taken, so the marks go out without asking DailyReward;
    // Init asks again at the next opening.
    SetShown(_hasUncollectedDailyRewardSign, false);
    SetShown(_hasUncollectedDailyRewardGlow, false);
}

void Shop::SaveContainer() {
    // Runs on every SaveSystem::OnSave. This is how the arrows and bullets from GiftAmmo, which
    // are added without a save of their own, reach the stored record.
    if (ShopContainerHandler* handler = _shopContainer.Get()) handler->Save();
}

// --- Kit offers -------------------------------------------------------------------------------------------

namespace {
int CurrentDay() {
    const TimeSystem* clock = TimeSystem::Instance();
    // Without a clock the day is 0, which holds back any kit whose first day is 1 or later.
    return clock ? clock->ActiveDay() : 0;
}
} // namespace

// Does not look at the day. It serves the offer button, which CheckOffers shows only from the
// kit's first day on.
bool Shop::IsOfferLive(OfferType type) const {
    const InAppSystem* iap = InAppSystem::Instance();
    if (!iap || !iap->Data) return false;
    const InAppData& d = *iap->Data;
    if (type == OfferType::Starter) return !d.IsStartOfferClosed && d.StartOfferLifeTime > 0;
    return !d.IsProOfferClosed && d.ProOfferLifeTime > 0;
}

OfferDataObject* Shop::LiveOffer() const {
    const InAppSystem* iap = InAppSystem::Instance();
    // Both kits have to be in the list, because the indexes 0 and 1 are read without further
    // checks here and in Update.
    if (!iap || !iap->Data || _offers.size() < 2) return nullptr;
    const InAppData& d = *iap->Data;
    const int day = CurrentDay();
    // Only the time is tested, not the closed mark: CloseOffer and GrantOffer set the time to 0
    // along with the mark, and this test relies on that.
    if (d.StartOfferLifeTime > 0 && day >= d.StartOfferMinDay) return _offers[0];
    if (d.ProOfferLifeTime > 0 && day >= d.ProOfferMinDay) return _offers[1];
    return nullptr;
}

void Shop::Update() {
    // The countdown goes on while the shop is shut and the game runs, and also in a paused game as
    // long as the shop is open. It rests only when the game is paused with the shop shut.
    if (_isOfferFinished || (_isGamePaused && !_isShopActive)) return;
    InAppSystem* iap = InAppSystem::Instance();
    OfferDataObject* live = LiveOffer();
    if (!iap || !iap->Data || !live) {
        // Stops the work of later frames; Init switches it on again at the next opening.
        _isOfferFinished = true;
        return;
    }
    InAppData& d = *iap->Data;
    const OfferType kind = live == _offers[0] ? OfferType::Starter : OfferType::Pro;
    // A reference, so the subtraction below changes the stored data itself and not a copy.
    float& lifetime = kind == OfferType::Starter ? d.StartOfferLifeTime : d.ProOfferLifeTime;
    lifetime -= Time::deltaTime();
    // The cast cuts off the fraction: 0.9 seconds left becomes 0, so the kit closes within its
    // last second and the timer does not show 0:00:00.
    _time = static_cast<int>(lifetime);
    // A kit whose time ran out closes even while the shop is shut, so the next kit's time does not
    // run down under a button that still sells the old one.
    if (_time <= 0) {
        _isOfferFinished = true;
        CloseOffer(kind);
        // With the shop shut the button is left alone, since CheckOffers sets it at the next
        // opening.
        if (ShopUI* ui = _isShopActive ? _shopUI.Get() : nullptr) ui->HideOfferButton();
        iap->Save();
        return;
    }
    if (!_isShopActive) return;
    // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds.
    const int h = _time / 3600, m = _time / 60 % 60, s = _time % 60;
    if (ShopUI* ui = _shopUI.Get()) ui->UpdateOfferTimer(h, m, s);
    if (OfferUI* window = _offerUI.Get()) window->UpdateOfferTimer(h, m, s);
}

// Reads the store data without a check, so callers must have made sure that InAppSystem and its
// Data exist, as Update and CheckOffers do. Mark and time change together because LiveOffer looks
// at the time and CheckOffers at the mark. Saving is left to the caller.
void Shop::CloseOffer(OfferType kind) {
    InAppData& d = *InAppSystem::Instance()->Data;
    if (kind == OfferType::Starter) {
        d.IsStartOfferClosed = true;
        d.StartOfferLifeTime = 0;
    } else {
        d.IsProOfferClosed = true;
        d.ProOfferLifeTime = 0;
    }
}

void Shop::CheckOffers() {
    if (!_isShopActive) {
        _isOfferFinished = true;
        return;
    }
    InAppSystem* iap = InAppSystem::Instance();
    // Until the store is ready the check is tried again every StoreRetrySeconds, and the countdown
    // stands still meanwhile. These tries return before the counter at the end, so waiting does
    // not count as an opening.
    if (!iap || !iap->IsStoreReady() || !iap->Data || _offers.size() < 2) {
        Invoke("CheckOffers", StoreRetrySeconds);
        _isOfferFinished = true;
        return;
    }
    InAppData& d = *iap->Data;
    // A kit whose time ran out is closed, whether or not its countdown saw the end.
    bool expired = false;
    // The rows hold copies taken before the loop, so closing the starter kit does not alter the
    // row of the pro kit. Open here means neither bought nor closed.
    for (const auto& [kind, open, lifetime] : {std::tuple{OfferType::Starter, !d.IsStartOfferBuyed && !d.IsStartOfferClosed, d.StartOfferLifeTime},
                                             std::tuple{OfferType::Pro, !d.IsProOfferBuyed && !d.IsProOfferClosed, d.ProOfferLifeTime}})
        if (open && lifetime <= 0) {
            CloseOffer(kind);
            expired = true;
        }
    if (expired) iap->Save();
    // The counter starts at 1, so with a setting of 3 the window stays shut on the first two
    // openings and comes up by itself on the third; a setting of 1 brings it up each time.
    const int every = iap->Settings().ShowOfferEveryNShopOpening;
    // A count of 0 never opens the window by itself (no division by zero).
    const bool autoOpen = every != 0 && _shopOpeningCounter % every == 0;
    auto offer = [&](OfferType type, int firstDay) {
        ShopUI* ui = _shopUI.Get();
        // The enum value is the index into _offers, so the order of OfferType and the order of the
        // list must stay the same.
        OfferDataObject* kit = _offers[static_cast<size_t>(type)];
        if (CurrentDay() < firstDay) {
            if (ui) ui->HideOfferButton();
            return;
        }
        if (autoOpen)
            if (OfferUI* window = _offerUI.Get()) window->Init(type, kit);
        if (ui) ui->ShowOfferButton(kit);
    };
    // Only one kit is considered: an open starter kit that has not reached its first day hides the
    // button and does not pass the turn to the pro kit.
    if (!d.IsStartOfferBuyed && !d.IsStartOfferClosed) offer(OfferType::Starter, d.StartOfferMinDay);
    else if (!d.IsProOfferBuyed && !d.IsProOfferClosed) offer(OfferType::Pro, d.ProOfferMinDay);
    else if (ShopUI* ui = _shopUI.Get()) ui->HideOfferButton();
    ++_shopOpeningCounter;
}

void Shop::OnOffer() {
    if (_offers.size() < 2) return;
    if (OfferUI* window = _offerUI.Get()) {
        // The starter kit goes first here as well, in the same order as CheckOffers; with neither
        // live the press opens nothing.
        if (IsOfferLive(OfferType::Starter)) window->Init(OfferType::Starter, _offers[0]);
        else if (IsOfferLive(OfferType::Pro)) window->Init(OfferType::Pro, _offers[1]);
    }
}

void Shop::BuyOfferClick(OfferDataObject* offer) {
    InAppSystem* iap = InAppSystem::Instance();
    if (!iap || !offer) return;
    PaymentBlockerUI::Create(_paymentBlockerTemplate);
    Handle<Shop> self(this);
    // The kit bought is the one asked for now, not whichever is live when the store answers.
    const OfferType kind = _offers.size() >= 2 && offer == _offers[1] ? OfferType::Pro : OfferType::Starter;
    iap->Buy(offer->InAppProductName, [self, offer, kind](bool success) {
        // Marks and time change only after a successful purchase, so a failed one leaves the kit
        // on sale.
        if (!success) return;
        GrantOffer(self.Get(), *offer, kind);
        OnInApp.Raise("USD", TruncatedPrice(offer->Price), std::string(EnumName(offer->GoodType)), std::string(EnumName(offer->LocalName)),
                      "cart");
    });
}

void Shop::GrantOffer(Shop* shop, OfferDataObject& offer, OfferType kind) {
    // Unlike a good in GrantGood, a kit can hold coins and items together, so the delivery below
    // runs either way.
    if (offer.IsSellingGameCurrency) OnAddInAppMoney.Raise(offer.CurrencyCount);
    ShopContainerHandler* handler = shop ? shop->_shopContainer.Get() : nullptr;
    if (handler) handler->Deliver(GoodStacks(offer.Items, offer.Counts));
    else ShopContainerHandler::DeliverAnywhere(GoodStacks(offer.Items, offer.Counts));
    // The removal flag travels with the purchase, so no separate RemoveAds call follows as it does
    // for goods.
    if (AdsSystem* ads = Ads()) ads->OnPurchase(InAppSystem::KitPurchaseFactor, offer.IsSellingRemoveAds);
    SaveMoney();
    if (InAppSystem* iap = InAppSystem::Instance(); iap && iap->Data) {
        InAppData& d = *iap->Data;
        if (kind == OfferType::Pro) {
            // Bought and closed keep CheckOffers from offering the kit again, and the time of 0
            // takes it out of LiveOffer. The save below makes that last beyond this scene.
            d.IsProOfferBuyed = d.IsProOfferClosed = true;
            d.ProOfferLifeTime = 0;
        } else {
            d.IsStartOfferBuyed = d.IsStartOfferClosed = true;
            d.StartOfferLifeTime = 0;
        }
        iap->Save();
    }
    // All that was paid for is settled by now; what follows only updates a window that may no
    // longer exist.
    if (!shop) return;
    shop->RefreshContainerSign();
    // The button goes even if the other kit is still open; CheckOffers brings that one up at a
    // later opening.
    if (ShopUI* ui = shop->_shopUI.Get()) ui->HideOfferButton();
    if (BuyInformationUI* bought = shop->_buyInfoUI.Get()) bought->Init();
}

} // namespace fp
