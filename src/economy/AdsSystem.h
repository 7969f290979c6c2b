// Frostpath: the advertising gateway. Starts the network with the player's consent, paces the
// interstitial adverts (readiness, the purchase factor, the remote gap and switch, the idle and
// timed checks), runs the rewarded flow, and keeps the advertising record "AdsSettings".
//
// The network's callbacks only set flags (atomics, since a real network calls from its own
// threads); the next frame turns them into the reward or the closed event on the main thread.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

#include <atomic>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace fp {

enum class RewardedPlacementTypes {
    RefillNeeds = 0, RefillHealth = 1, AddWeightForTime = 2, ExtraMoneyInShop = 3, ExtraArrowsFromShop = 4,
    ExtraBulletsFromShop = 5, ExtraBulletsInGame = 6, ExtraMoneyFromContainer = 7, BuyInShopByRV = 8,
    ClaimTaskRewardX3 = 9, GameOverRevive = 10, SleepingBag = 11, ClaimPlayerLevelRewardX2 = 12
};
enum class InterstitialPlacementTypes {
    OnExitFromPause = 0, OnFinishSleep = 1, OnLongAFK = 2, OnRegularInterstitialByTimer = 3,
    OnReloadSaveOnGameOver = 4, OnExitToMenuFromGameOver = 5, OnTaskComplete = 6, OnQuestComplete = 7
};

struct AdsData {
    FP_RECORD(AdsData)
    bool IsAdsEnabled = true; // false once advertising was removed by a purchase
    bool IsCheckInternetEnabled = false;
    bool IsAdsDisabledOnTutorial = true;
    bool IsDoneSomePurchase = false;
    int AdsDisabledMinutesLeft = 0;
    bool IsExtraWeightBonusEnabled = false;
    int ExtraWeightBonusTimeLeft = 0; // game hours
    int ExtraWeightBonusSize = 0;
    float AdsTimerKoefficient = 1; // the purchase factor K that stretches interstitial pacing
    int RVMoneyCounter = 0;        // the shop's rewarded coin gifts paid in this run
    static void Describe(TypeBuilder<AdsData>& t);
};

// The advertising system's designer settings. Pacing values are real seconds.
class AdsSettings : public Asset {
    FP_TYPE(AdsSettings, Asset)
public:
    // The network's application keys (48 lower-case hex digits on a phone); only Android's is used.
    std::string AndroidAppKey;
    std::string IosAppKey;
    int InventoryAdditionalWeightTime = 24; // game hours of one timed weight bonus
    int InventoryAdditionalWeightSize = 10;
    float StartDelayBeforeShowingInter = 180;
    float MinDelayBetweenShowAdsInter = 150;
    float InterPauseAfterAnyRewarded = 60;
    float MinDelayForRegularInter = 300;
    float AFKInterTime = 120;
    int MoneyForRV = 20;
    int AdditiveMoneyForRV = 10;
    int MoneyRVCount = 3;
    int ArrowsForRV = 5;
    int BulletsForRV = 5;
    int TaskCounter = 3;
    float NeedsRefillMinValue = 0.2f;
    int NeedsRefillCooldown = 120; // seconds after a refill before the next offer
    float HealthRefillMinValue = 0.3f;
    int HealthRefillCooldown = 120;
    static void Describe(TypeBuilder<AdsSettings>& t);
};

class AdsSystem : public SingletonBehaviour<AdsSystem>, public IEventable {
    FP_TYPE(AdsSystem, Component)
public:
    static constexpr std::string_view AdsDataFilename = "AdsSettings";
    static constexpr float CheckAFKTimer = 15.0f;
    static constexpr float NotReadyNoticeSeconds = 2.0f;
    static constexpr float ConfigRetrySeconds = 10.0f;
    static constexpr int WarningSeconds = 10;

    static inline Event<InterstitialPlacementTypes> OnShowInterstitial;
    static inline Event<RewardedPlacementTypes> OnShowRewarded;
    // Raised on the main thread the frame after an interstitial closed.
    static inline Event<> OnInterstitialClosed;

    AdsSettings* _settings = nullptr;
    // The popup template that says no rewarded advert is ready.
    std::string _adsNotReadyUI;

    // Loaded when the system is created.
    std::optional<AdsData> Data;
    // The designer settings, or the defaults when none are set.
    const AdsSettings& Settings() const;

    // Starts the network once with the stored consent: 10 s after start-up when the consent was
    // answered before this run, otherwise when the base tutorial ends or is skipped.
    void InitializeSDK();
    // Lifts the tutorial block and restarts the pacing clocks.
    void EnableAds();
    bool IsReadyToShowInterstitial() const;
    // Rewarded offers may be made: the tutorial no longer blocks adverts.
    bool IsReadyToShowRewarded() const { return Data && !Data->IsAdsDisabledOnTutorial; }
    bool IsReadyToShowMoneyRewarded() const;
    void TryToShowInterstitial(InterstitialPlacementTypes type);
    // The reward action runs once, on the main thread, when the advert was watched to the end; it
    // is dropped when `owner` (if given) is gone by then. False when no advert could be shown.
    bool TryToShowRewarded(RewardedPlacementTypes type, std::function<void()> actionOnRewarded, const Object* owner = nullptr);
    bool AdIsShowing() const { return _isInterstitialShowed || _isRewardedShowed; }
    double LastShowingInterstitialTime() const { return _lastTimeShowingInter; }
    bool IsNotReadyNoticeShown() const { return static_cast<bool>(_currentNotReadyUI) || _noticeLeft > 0; }
    bool IsInitialized() const { return _isInitialized; }
    float InterstitialGap() const { return _interstitialFrequency; }
    bool IsAdsEnabledInConfig() const { return _isAdsEnabledInConfig == 1; }

    // What the purchase flows write: the pacing factor and the purchase mark, or the removal.
    void OnPurchase(float factor, bool removeAds);
    void RemoveAds();
    void Save();
    void Load();

    // Player activity (looking around, running, walking, windows), for the idle interstitial.
    void ClearAFKTimer();
    void StampActivity() { ClearAFKTimer(); }

    // The network's listener calls; they may come from any thread.
    void OnInterstitialClosedCallback() { _isInterFinished = true; }
    void OnRewardedVideoFinished() { _isRewardedFinished = true; }
    void OnRewardedVideoClosed(bool finished);
    void OnShowFailed(bool rewarded);

    void UpdateFrequencyConfig();
    void OnRegularInterstitialChecker();
    void OnAwayFromGameChecker();
    void DestroyNotReadyUI();

    void SetEvents() override;
    void ClearEvents() override;
    void Update() override;
    void OnDestroy() override { _wiring.Reset(); }

    static void Describe(TypeBuilder<AdsSystem>& t);

protected:
    void AfterInit() override;

private:
    static double Now();
    float K() const { return Data ? Data->AdsTimerKoefficient : 1.0f; }
    bool ReadRemoteGap(std::string_view key);
    void ReadRemoteSwitch(std::string_view key);
    void GetRewarded();
    void HandleOnAdClosed();
    void StartWarning(InterstitialPlacementTypes placement);

    Handle<GameObject> _currentNotReadyUI;
    float _noticeLeft = 0;
    std::function<void()> _actionOnEarned;
    Handle<Object> _actionOwner;
    bool _actionHasOwner = false;
    double _lastTimeShowingInter = std::numeric_limits<double>::lowest();
    double _lastInteractionTime = 0;
    double _lastTimeShowingRewarded = std::numeric_limits<double>::lowest();
    float _interstitialFrequency = 0;
    int _isAdsEnabledInConfig = 1;
    bool _isInterstitialShowed = false;
    bool _isRewardedShowed = false;
    std::atomic<bool> _isRewardedFinished{false};
    std::atomic<bool> _isInterFinished{false};
    std::atomic<bool> _isRewardedClosed{false};
    bool _isOfferShowed = false;
    bool _isApplicationOnPause = false;
    bool _isLevelUpOpen = false;
    bool _isLessonWindowOpen = false;
    bool _isInitialized = false; // the checkers are running
    EventConnections _wiring;
};

} // namespace fp

FP_ENUM_NAMES(fp::RewardedPlacementTypes, RefillNeeds, RefillHealth, AddWeightForTime, ExtraMoneyInShop, ExtraArrowsFromShop,
              ExtraBulletsFromShop, ExtraBulletsInGame, ExtraMoneyFromContainer, BuyInShopByRV, ClaimTaskRewardX3, GameOverRevive,
              SleepingBag, ClaimPlayerLevelRewardX2)
FP_ENUM_NAMES(fp::InterstitialPlacementTypes, OnExitFromPause, OnFinishSleep, OnLongAFK, OnRegularInterstitialByTimer,
              OnReloadSaveOnGameOver, OnExitToMenuFromGameOver, OnTaskComplete, OnQuestComplete)
