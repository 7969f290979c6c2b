// Frostpath: the timed real-money offers that pop up when the player's situation suggests one:
// overloaded, freezing, short of ammunition, hungry or hurt, back from the main menu, or right
// after an interstitial. One offer at a time, paced by a remote gap between any two offers and
// by each offer's own repeat delay; a bought offer never comes back.
#pragma once

#include "economy/InAppSystem.h"
#include "economy/SpecialOfferData.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace fp {

class BuyInformationUI;
class Quest;
class ShopContainerHandler;
class SpecialOffersUI;

class SpecialOffers : public Component, public IEventable, public IPausable {
    FP_TYPE(SpecialOffers, Component)
public:
    static constexpr float DelayAfterQuestComplete = 5.0f;
    static constexpr float RemoteRetrySeconds = 3.0f;
    static constexpr const char* DefaultOfferGap = "240";
    // Delays between a trigger and its try.
    static constexpr float AfterShotSeconds = 2.0f;
    static constexpr float AfterSceneStartSeconds = 2.0f;
    static constexpr float AfterInterstitialSeconds = 1.0f;

    // A special offer window opened; interstitials wait until it is over.
    static inline Event<SpecialOfferType> OnStartShowOffer;
    static inline Event<> OnFinishShowOffer;
    static inline Event<int> OnAddInAppMoney;
    static inline Event<int, std::string, std::string> OnBuyCurrencyWithInApp;
    static inline Event<std::string, int, std::string, std::string, std::string> OnInApp;

    std::string _paymentBlockerTemplate;
    std::vector<SpecialOfferDataObject*> _offers; // index = SpecialOfferType
    Handle<SpecialOffersUI> _offerUI;
    SpecialOfferSettings* _offersSettings = nullptr;

    // Shows the offer when the general check and its own check pass; true when it opened.
    bool TryToCheckOffer(SpecialOfferType type);
    void BuyClick();
    // The window closed (button or countdown): the pacing clocks start from now.
    void Close();
    // The "bought" window's button: the pick-up box in the inventory when the offer had items.
    void OnShopContainerButtonClicked();
    void SaveContainer();

    // Triggers.
    void OnNewHour(int hour);
    void OnShoot();
    void OnLoadScene();
    void OnInterstitialClosed();
    void OnCompleteQuest(Quest* quest, int number);

    // Reads "OfferKoef", then its A/B variant, once remote configuration is ready, retrying every
    // 3 s until then.
    void UpdateOfferGap();

    // What the checks see now for an offer: filled in place, so it holds until the next call
    // (the hourly checks ask three times each game hour, and a fresh one allocated its lists).
    const OfferSituation& Situation(SpecialOfferType type);
    const SpecialOfferSettings& Settings() const;
    bool IsOfferActive() const { return _isSpecialOfferActive; }
    bool IsOfferFinished() const { return _isSpecialOfferFinished; }
    int CurrentOffer() const { return static_cast<int>(_currentBuyedOffer); }
    int SecondsLeft() const { return _time; }
    float FrequencyTimer() const { return _frequencyTimer; }

    // Grants a bought offer. Works after the component is gone (a late store answer): the
    // record, the coins and the pick-up box's record still get it.
    static void Grant(SpecialOffers* owner, SpecialOfferType type, const SpecialOfferDataObject& offer);

    void Pause() override { _isPaused = true; }
    void Resume() override { _isPaused = false; }
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<SpecialOffers>& t);

private:
    const SpecialOfferDataObject* Offer(SpecialOfferType type) const;
    void TryInOrder(std::initializer_list<SpecialOfferType> types);
    void CheckHunter() { TryInOrder({SpecialOfferType::Hunter}); }
    void CheckSceneStart() { TryInOrder({SpecialOfferType::Premium, SpecialOfferType::Hunter}); }
    void CheckRemoveAds() { TryInOrder({SpecialOfferType::RemoveAds}); }
    void ForgetQuest() { _isQuestCompleteRecently = false; }

    static constexpr float Never = std::numeric_limits<float>::lowest();

    Handle<BuyInformationUI> _buyInfoUI;
    Handle<ShopContainerHandler> _shopContainer;
    SpecialOfferType _currentBuyedOffer = SpecialOfferType::RemoveAds;
    float _lastOfferShowedTime = Never;
    std::array<float, SpecialOffersData::OfferCount> _lastOffersShowedTimes{};
    OfferSituation _situation;
    float _frequencyTimer = 0;
    float _timer = 0;
    int _time = 0;
    bool _isSpecialOfferActive = false;
    bool _isSpecialOfferFinished = false;
    bool _isTimeSkippingActive = false;
    bool _isInventoryActive = false;
    bool _isQuestCompleteRecently = false;
    bool _isShopOpen = false;
    bool _isPaused = false;
    EventConnections _wiring;
    EventConnections _windowWiring;
};

} // namespace fp
