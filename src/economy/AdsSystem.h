// Frostpath: the advertising gateway. Starts the network with the player's consent, shows
// interstitial and rewarded adverts, and keeps the advertising record (tutorial blocking and
// the timed weight bonus) under "AdsSettings".
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Event.h"
#include "engine/services/OutsideServices.h"
#include "foundation/SingletonBehaviour.h"

#include <functional>
#include <optional>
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
    bool IsAdsDisabledOnTutorial = true;
    bool IsExtraWeightBonusEnabled = false;
    int ExtraWeightBonusTimeLeft = 0; // game hours
    int ExtraWeightBonusSize = 0;
    static void Describe(TypeBuilder<AdsData>& t);
};

// The advertising system's designer settings.
class AdsSettings : public Asset {
    FP_TYPE(AdsSettings, Asset)
public:
    int InventoryAdditionalWeightTime = 24; // game hours of one timed weight bonus
    int InventoryAdditionalWeightSize = 10;
    float InterstitialPauseSeconds = 90;   // real seconds between two interstitials
    int ArrowsForRV = 5;                   // what the empty-quiver offer pays
    int BulletsForRV = 5;
    float NeedsRefillMinValue = 0.2f;      // a need ratio at or below it offers the needs refill
    int NeedsRefillCooldown = 120;         // seconds after a refill before the next offer
    float HealthRefillMinValue = 0.3f;
    int HealthRefillCooldown = 120;
    static void Describe(TypeBuilder<AdsSettings>& t);
};

class AdsSystem : public SingletonBehaviour<AdsSystem> {
    FP_TYPE(AdsSystem, Component)
public:
    static constexpr std::string_view AdsDataFilename = "AdsSettings";
    static constexpr float NotReadyNoticeSeconds = 2.0f;

    static inline Event<InterstitialPlacementTypes> OnShowInterstitial;
    static inline Event<RewardedPlacementTypes> OnShowRewarded;

    AdsSettings* _settings = nullptr;

    // Absent until the record was loaded.
    std::optional<AdsData> Data;

    // Starts the network once with the stored consent: 10 s after start-up when the consent was
    // answered before this run, otherwise when the base tutorial ends or is skipped.
    void InitializeSDK();
    bool IsReadyToShowInterstitial() const;
    bool IsReadyToShowMoneyRewarded() const;
    // Rewarded offers may be made: the tutorial no longer blocks adverts.
    bool IsReadyToShowRewarded() const { return Data && !Data->IsAdsDisabledOnTutorial; }
    // The designer settings, or the defaults when none are set.
    const AdsSettings& Settings() const;
    void TryToShowInterstitial(InterstitialPlacementTypes type);
    // The reward action runs once the advert was watched to the end.
    bool TryToShowRewarded(RewardedPlacementTypes type, std::function<void()> actionOnRewarded);
    void Save();
    void Load();

    // Player activity (looking around, running, walking), for the idle interstitial.
    void StampActivity();
    bool IsNotReadyNoticeShown() const { return _noticeLeft > 0; }

    void Update() override;

    static void Describe(TypeBuilder<AdsSystem>& t);

protected:
    void AfterInit() override;

private:
    bool _isShowingInterstitial = false;
    double _lastInterstitialTime = -1e9;
    double _lastActivityTime = 0;
    float _noticeLeft = 0;
};

} // namespace fp

FP_ENUM_NAMES(fp::RewardedPlacementTypes, RefillNeeds, RefillHealth, AddWeightForTime, ExtraMoneyInShop, ExtraArrowsFromShop,
              ExtraBulletsFromShop, ExtraBulletsInGame, ExtraMoneyFromContainer, BuyInShopByRV, ClaimTaskRewardX3, GameOverRevive,
              SleepingBag, ClaimPlayerLevelRewardX2)
FP_ENUM_NAMES(fp::InterstitialPlacementTypes, OnExitFromPause, OnFinishSleep, OnLongAFK, OnRegularInterstitialByTimer,
              OnReloadSaveOnGameOver, OnExitToMenuFromGameOver, OnTaskComplete, OnQuestComplete)
