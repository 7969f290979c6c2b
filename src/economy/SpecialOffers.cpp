/*
 * Runs a special offer from trigger to delivery. Game events, some after a short delay, lead to
 * TryInOrder, which opens the first offer whose checks pass on a fresh Situation. Update then
 * counts the offer down, and Close ends it and stamps the times that pace later offers. BuyClick
 * asks the store and Grant hands out the goods when the answer is a success. Two flags carry the
 * state: active lasts until Close, finished stops the countdown and further buying, so a bought
 * offer is both until its window closes.
 */
#include "economy/SpecialOffers.h"

#include "economy/AdsSystem.h"
#include "economy/BuyInformationUI.h"
#include "economy/PaymentBlockerUI.h"
#include "economy/ShopContainerHandler.h"
#include "economy/ShopGoods.h"
#include "economy/ShopUI.h"
#include "economy/SpecialOffersUI.h"
#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/services/OutsideServices.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "foundation/InternetConnectionSystem.h"
#include "foundation/MoneySource.h"
#include "foundation/RemoteValue.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "foundation/WindowCursor.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/ItemsContainer.h"
#include "player/HealthController.h"
#include "player/NeedController.h"
#include "player/PlayerManager.h"
#include "player/ShootHandler.h"
#include "progression/QuestSystem.h"

namespace fp {

FP_REGISTER(SpecialOffers);

// The money record takes the offers' coin bonus into its purchase bucket.
static const MoneySource offerCoins{SpecialOffers::OnAddInAppMoney, MoneyKind::InApp};

void SpecialOffers::Describe(TypeBuilder<SpecialOffers>& t) {
    t.Field("_paymentBlockerTemplate", &SpecialOffers::_paymentBlockerTemplate)
        .Field("_offers", &SpecialOffers::_offers)
        .Field("_offerUI", &SpecialOffers::_offerUI)
        .Field("_offersSettings", &SpecialOffers::_offersSettings)
        .ReadOnly("IsOfferActive", &SpecialOffers::IsOfferActive)
        .ReadOnly("IsOfferFinished", &SpecialOffers::IsOfferFinished)
        .ReadOnly("CurrentOffer", &SpecialOffers::CurrentOffer)
        .ReadOnly("SecondsLeft", &SpecialOffers::SecondsLeft)
        .ReadOnly("FrequencyTimer", &SpecialOffers::FrequencyTimer);
    // These five are the methods this class passes by name to Invoke, so a rename has to change
    // the string here and at the call.
    t.Method("UpdateOfferGap", &SpecialOffers::UpdateOfferGap);
    t.Method("CheckHunter", &SpecialOffers::CheckHunter);
    t.Method("CheckSceneStart", &SpecialOffers::CheckSceneStart);
    t.Method("CheckRemoveAds", &SpecialOffers::CheckRemoveAds);
    t.Method("ForgetQuest", &SpecialOffers::ForgetQuest);
}

// The defaults live in a function static, so the returned reference stays valid when no settings
// asset is assigned.
const SpecialOfferSettings& SpecialOffers::Settings() const {
    static const SpecialOfferSettings defaults;
    return _offersSettings ? *_offersSettings : defaults;
}

const SpecialOfferDataObject* SpecialOffers::Offer(SpecialOfferType type) const {
    // The list's order has to follow the enum, since the type is the index. A type beyond the list
    // and an empty slot both give null, which callers take as no such offer.
    const auto i = static_cast<size_t>(type);
    return i < _offers.size() ? _offers[i] : nullptr;
}

// --- Life ---------------------------------------------------------------------------------------

// Started rather than awoken: the designer fields are all in by then.
void SpecialOffers::Start() {
    _buyInfoUI = Handle<BuyInformationUI>(GetComponentInChildren<BuyInformationUI>(true));
    // Never is the lowest float, so now minus it is huge and exceeds a gap of any ordinary length:
    // a first offer isn't held back by pacing. A start value of 0 would block offers for the first
    // 240 seconds.
    _lastOfferShowedTime = Never;
    _lastOffersShowedTimes.fill(Never);
    // The designer's gap holds until remote configuration is ready and UpdateOfferGap replaces it.
    _frequencyTimer = static_cast<float>(Settings().MinDelayBetweenOffers);
    Invoke("UpdateOfferGap", RemoteRetrySeconds);
    if (SpecialOffersUI* ui = _offerUI.Get()) {
        // The window's buttons have their own connection set because ClearEvents resets only
        // _wiring; Buy and Close keep working while the game events are disconnected.
        _windowWiring.Add(ui->OnBuyButton, this, &SpecialOffers::BuyClick);
        _windowWiring.Add(ui->OnCloseButton, this, &SpecialOffers::Close);
    }
}

void SpecialOffers::OnDestroy() {
    _wiring.Reset();
    _windowWiring.Reset();
}

void SpecialOffers::SetEvents() {
    // Dropping the old connections first keeps a second call from subscribing twice, which would
    // run each handler twice per event.
    _wiring.Reset();
    _wiring.Add(TimeSystem::NewHour, this, &SpecialOffers::OnNewHour);
    _wiring.Add(ShootHandler::OnShoot, this, &SpecialOffers::OnShoot);
    _wiring.Add(GameController::OnStartGame, this, &SpecialOffers::OnLoadScene);
    _wiring.Add(AdsSystem::OnInterstitialClosed, this, &SpecialOffers::OnInterstitialClosed);
    _wiring.Add(QuestSystem::OnCompleteQuest, this, &SpecialOffers::OnCompleteQuest);
    // These pairs mirror states of other systems into flags, which Situation copies when an offer
    // is tried.
    _wiring.Add(TimeSystem::OnStartSkipping, [this] { _isTimeSkippingActive = true; });
    _wiring.Add(TimeSystem::OnFinishSkipping, [this] { _isTimeSkippingActive = false; });
    _wiring.Add(InventoryView::OnOpenInventory, [this] { _isInventoryActive = true; });
    _wiring.Add(InventoryView::OnCloseInventory, [this] { _isInventoryActive = false; });
    _wiring.Add(ShopUI::OnOpenShop, [this] { _isShopOpen = true; });
    _wiring.Add(ShopUI::OnCloseShop, [this] { _isShopOpen = false; });
}

// --- Remote gap -----------------------------------------------------------------------------------

void SpecialOffers::UpdateOfferGap() {
    IRemoteConfig& remote = OutsideServices::RemoteConfig();
    // Each call that finds the configuration not ready books the next one. Once it is ready the
    // gap is read a single time and the chain ends.
    if (!remote.IsReady()) {
        Invoke("UpdateOfferGap", RemoteRetrySeconds);
        return;
    }
    // "OfferKoef" sets the gap (240 s when absent); the A/B variant then wins when it is served and
    // parses, as the advert gap's does, so an A/B group can pace its offers differently.
    const std::string text = remote.GetString("OfferKoef", DefaultOfferGap);
    const auto base = ParseRemoteDecimal(text);
    if (!base) Log::Warning("Remote value OfferKoef '{}' is not a number; special offers keep no gap between them", text);
    // Text that doesn't parse gives a gap of 0, not the 240 default, which stands in only for an
    // absent value.
    _frequencyTimer = base.value_or(0.0f);
    // The gap just set is the fallback, so an absent variant parses back to the same number: 300
    // with no variant stays 300, and 300 with a variant of 120 becomes 120.
    const std::string abText = remote.GetString("ABOfferKoef", fmt::format("{}", _frequencyTimer));
    const auto ab = ParseRemoteDecimal(abText);
    if (ab)
        _frequencyTimer = *ab;
    else
        Log::Warning("Remote value ABOfferKoef '{}' is not a number; special offers keep a gap of {} s", abText, _frequencyTimer);
}

// --- Triggers ---------------------------------------------------------------------------------------

void SpecialOffers::TryInOrder(std::initializer_list<SpecialOfferType> types) {
    // The order is the priority: the first offer that opens ends the loop, so an overloaded and
    // hungry player gets Weight at the new hour, not Food.
    for (SpecialOfferType type : types)
        if (TryToCheckOffer(type)) return;
}

void SpecialOffers::OnNewHour(int) { TryInOrder({SpecialOfferType::Weight, SpecialOfferType::Food, SpecialOfferType::Clothes}); }

// The shot only books the try. The ammunition is counted when CheckHunter runs, 2 seconds later.
void SpecialOffers::OnShoot() { Invoke("CheckHunter", AfterShotSeconds); }

void SpecialOffers::OnLoadScene() { Invoke("CheckSceneStart", AfterSceneStartSeconds); }

void SpecialOffers::OnInterstitialClosed() { Invoke("CheckRemoveAds", AfterInterstitialSeconds); }

void SpecialOffers::OnCompleteQuest(Quest*, int) {
    _isQuestCompleteRecently = true;
    // Restarts the wait, so the quiet time counts from the latest quest: with quests completed at
    // 0 and 3 seconds, the flag clears at 8, not at 5.
    CancelInvoke("ForgetQuest");
    Invoke("ForgetQuest", DelayAfterQuestComplete);
}

// --- The checks --------------------------------------------------------------------------------------

const OfferSituation& SpecialOffers::Situation(SpecialOfferType type) {
    std::vector<float> hungerFills = std::move(_situation.hungerFills); // keeps its storage
    hungerFills.clear();
    // A full reset, so nothing from the previous offer's snapshot survives. Whatever can't be read
    // below keeps its default, for example a health of 1 when there is no player. The hunger list
    // is moved out first because this assignment would replace its buffer.
    _situation = OfferSituation{};
    _situation.hungerFills = std::move(hungerFills);
    OfferSituation& s = _situation;
    // Taken from the device's locale, not from the language chosen in the game.
    s.russianDevice = LanguageFromLocale(DeviceLocale()) == "Russian";
    s.monetizationBuild = Initializer::CurrentBuildType() == Initializer::BuildTypes::Monetization;
    s.offerActive = _isSpecialOfferActive;
    const GameController* controller = GameController::Instance();
    s.hasGameController = controller != nullptr;
    s.tutorialScene = controller && controller->IsTutorial;
    s.timeSkipping = _isTimeSkippingActive;
    s.inventoryOpen = _isInventoryActive;
    s.questCompletedRecently = _isQuestCompleteRecently;
    s.shopOpen = _isShopOpen;
    PlayerManager* player = PlayerManager::Instance();
    s.underAttack = player && player->IsUnderAttack();
    const InternetConnectionSystem* internet = InternetConnectionSystem::Instance();
    // A missing system counts as offline, and a missing store below as not ready, so either one
    // stops the offer in the general check.
    s.online = internet && internet->ConnectionStatus();
    const InAppSystem* iap = InAppSystem::Instance();
    s.storeReady = iap && iap->IsStoreReady();
    s.bought = iap && iap->OffersData.IsBought(type);
    s.now = Time::time();
    s.lastAnyOfferShown = _lastOfferShowedTime;
    s.lastThisOfferShown = _lastOffersShowedTimes[static_cast<size_t>(type)];
    s.gapBetweenOffers = _frequencyTimer;
    const SpecialOfferDataObject* offer = Offer(type);
    s.ownDelay = offer ? static_cast<float>(offer->DelayBetweenOffer) : 0.0f;

    if (InventoryManager* inventory = player ? player->Inventory() : nullptr) {
        s.weightLoad = inventory->Weight().WeightLoad();
        const ResourceCountHandler& counts = inventory->ResourceCounter();
        s.arrows = counts.Arrows();
        s.bullets = counts.Bullets();
        s.foodHunger = counts.OverallHunger();
        s.foodThirst = counts.OverallThirst();
    }
    if (HealthController* health = player ? player->Health() : nullptr) s.relativeHealth = health->GetNormalizedHealth();
    // Hunger values are collected in a list, since one low value is enough for Food. Temperature
    // is a single number, so with several such needs the last one visited counts.
    match::ForEach<NeedController>([&s](NeedController& need) {
        if (!need.GetNeed()) return;
        if (need.GetNeed()->GetNeedType() == NeedType::Hunger) s.hungerFills.push_back(need.Value());
        if (need.GetNeed()->GetNeedType() == NeedType::Temperature) s.temperatureFill = need.Value();
    });
    if (const TimeSystem* clock = TimeSystem::Instance()) {
        s.day = clock->ActiveDay();
        s.hoursSinceStart = clock->GetHoursSinceStart();
    }
    s.lastLocation = SceneManager::ActiveSceneName() == "SCENE_05";
    s.fromMainMenu = SaveSystem::TransitionData.From == "Main_Menu";
    if (SaveSystem* save = SaveSystem::Instance()) s.loadSceneCounter = save->Tutorial().LoadSceneCounter;
    return s;
}

bool SpecialOffers::TryToCheckOffer(SpecialOfferType type) {
    const SpecialOfferDataObject* offer = Offer(type);
    if (!offer) return false;
    // A reference to the shared _situation: another Situation call would overwrite it, so both
    // checks finish before anything else happens.
    const OfferSituation& situation = Situation(type);
    if (!PassesGeneralCheck(type, situation) || !PassesOwnCheck(type, situation, Settings())) return false;
    _currentBuyedOffer = type;
    _isSpecialOfferActive = true;
    _isSpecialOfferFinished = false;
    _shopContainer = Handle<ShopContainerHandler>(ShopContainerHandler::Find());
    // The clock is set before Update can see the active flag; a leftover 0 from the last offer
    // would close the new one at once. 15 minutes give 900 seconds.
    _timer = static_cast<float>(Settings().SaleTimerMinutes) * 60.0f;
    _time = static_cast<int>(_timer);
    if (SpecialOffersUI* ui = _offerUI.Get()) ui->Init(type, offer);
    // Raised last, so a listener that asks already finds the offer active and its full time set.
    OnStartShowOffer.Raise(type);
    return true;
}

// --- Countdown and closing ------------------------------------------------------------------------------

void SpecialOffers::Update() {
    // The window pauses the game, but its offer keeps running out.
    if (!_isSpecialOfferActive || _isSpecialOfferFinished) return;
    // _time is _timer cut to whole seconds, so the offer ends on the update after less than one
    // second is left.
    if (_time <= 0) {
        // Closing the open window raises OnCloseButton, which comes back to Close below. Without
        // an open window nothing would raise it, so Close is called directly.
        if (SpecialOffersUI* ui = _offerUI.Get(); ui && ui->IsOpen()) ui->HideAfterTimer();
        else Close();
        return;
    }
    // 3725 seconds are passed as 1, 2 and 5: 3725 / 60 is 62, and 62 % 60 leaves 2 minutes.
    if (SpecialOffersUI* ui = _offerUI.Get()) ui->UpdateOfferTimer(_time / 3600, _time / 60 % 60, _time % 60);
    _timer -= Time::deltaTime();
    _time = static_cast<int>(_timer);
}

void SpecialOffers::Close() {
    // Lets both the window and the countdown call this: a repeated call returns here and can't
    // move the pacing times forward.
    if (!_isSpecialOfferActive) return;
    _isSpecialOfferActive = false;
    _isSpecialOfferFinished = true;
    const float now = Time::time();
    // The pause is measured from closing, not from opening: closed at 1000 with a gap of 240, the
    // next offer other than RemoveAds has to wait until after 1240. _currentBuyedOffer keeps its
    // value.
    _lastOffersShowedTimes[static_cast<size_t>(_currentBuyedOffer)] = now;
    _lastOfferShowedTime = now;
    OnFinishShowOffer.Raise();
}

// --- Buying ------------------------------------------------------------------------------------------------

void SpecialOffers::BuyClick() {
    InAppSystem* iap = InAppSystem::Instance();
    const SpecialOfferDataObject* offer = Offer(_currentBuyedOffer);
    // The finished flag also rejects a second click after a successful purchase, while the window
    // is still up.
    if (!iap || !offer || !_isSpecialOfferActive || _isSpecialOfferFinished) return;
    PaymentBlockerUI::Create(_paymentBlockerTemplate);
    // The answer grants the offer asked for now, whatever is on screen by then.
    Handle<SpecialOffers> self(this);
    const SpecialOfferType type = _currentBuyedOffer;
    // The store may answer after this component is gone, so the callback holds a handle, and Grant
    // accepts a null owner. On failure nothing changes and the countdown goes on.
    iap->Buy(offer->InAppProductName, [self, type, offer](bool success) {
        if (!success) return;
        Grant(self.Get(), type, *offer);
        OnInApp.Raise("USD", offer->Price, std::string(EnumName(type)), offer->NameCode, "cart");
    });
}

void SpecialOffers::Grant(SpecialOffers* owner, SpecialOfferType type, const SpecialOfferDataObject& offer) {
    // Only finished is set; active stays true and keeps other offers away until the window closes.
    if (owner) owner->_isSpecialOfferFinished = true; // the countdown stops; the window stays
    if (InAppSystem* iap = InAppSystem::Instance()) {
        iap->OnBuyOffer(type);
        iap->Save();
    }
    const std::vector<SlotPtr> stacks = GoodStacks(offer.Items, offer.Counts);
    OnBuyCurrencyWithInApp.Raise(offer.GameCurrencyBonus, "InAppSpecialOffer", offer.NameCode);
    OnAddInAppMoney.Raise(offer.GameCurrencyBonus);
    // The box found when the offer opened comes first. If it is gone, or the owner is, the scene
    // is searched again.
    ShopContainerHandler* box = owner ? owner->_shopContainer.Get() : nullptr;
    if (!box) box = ShopContainerHandler::Find();
    // Delivering saves the box; with no box in the scene its record takes the stacks.
    if (!stacks.empty()) {
        if (box) box->Deliver(stacks);
        else ShopContainerHandler::DeliverAnywhere(stacks);
    }
    if (BuyInformationUI* bought = owner ? owner->_buyInfoUI.Get() : nullptr) bought->Init();
    OutsideServices::Analytics().DesignEvent("OnBuySpecialOffer", 1);
    // Comes last, after the coin events and the delivery have run.
    if (SaveSystem* save = SaveSystem::Instance()) save->PlayerProgressSave();
}

void SpecialOffers::OnShopContainerButtonClicked() {
    // Read before the close below, because closing raises OnFinishShowOffer and its listeners run
    // in between.
    const SpecialOfferDataObject* offer = Offer(_currentBuyedOffer);
    const bool hadItems = offer && !offer->Items.empty();
    // The window closes first: its closing hands the cursor back to the look, and the inventory
    // opened after it needs the cursor free.
    if (SpecialOffersUI* ui = _offerUI.Get(); ui && ui->IsOpen()) ui->Close();
    else Close();
    if (!hadItems) return;
    // The same choice as in Grant, so the player is led to the box that took the items.
    ShopContainerHandler* box = _shopContainer.Get() ? _shopContainer.Get() : ShopContainerHandler::Find();
    PlayerManager* player = PlayerManager::Instance();
    ItemsContainer* container = box ? box->Container() : nullptr;
    if (!container || !player) return;
    player->TryToOpenContainer(container);
    container->OpenContainer();
    if (WindowCursor* cursor = WindowCursor::Current()) cursor->EnableMouseCursor();
}

void SpecialOffers::SaveContainer() {
    if (ShopContainerHandler* box = _shopContainer.Get()) box->Save();
}

} // namespace fp
