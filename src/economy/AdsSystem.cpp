#include "economy/AdsSystem.h"

#include "economy/InAppSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runner/Services.h"
#include "foundation/FTUECheck.h"
#include "foundation/GameRecords.h"
#include "foundation/Initializer.h"

namespace fp {

FP_REGISTER(AdsSystem);
FP_REGISTER(AdsSettings);

namespace {
double Now() {
    const Engine* e = Engine::TryCurrent();
    return e ? e->GetClock().realtime : 0.0;
}
} // namespace

void AdsData::Describe(TypeBuilder<AdsData>& t) {
    t.Field("IsAdsDisabledOnTutorial", &AdsData::IsAdsDisabledOnTutorial)
        .Field("IsExtraWeightBonusEnabled", &AdsData::IsExtraWeightBonusEnabled)
        .Field("ExtraWeightBonusTimeLeft", &AdsData::ExtraWeightBonusTimeLeft)
        .Field("ExtraWeightBonusSize", &AdsData::ExtraWeightBonusSize);
}

void AdsSettings::Describe(TypeBuilder<AdsSettings>& t) {
    t.Field("InventoryAdditionalWeightTime", &AdsSettings::InventoryAdditionalWeightTime)
        .Field("InventoryAdditionalWeightSize", &AdsSettings::InventoryAdditionalWeightSize)
        .Field("InterstitialPauseSeconds", &AdsSettings::InterstitialPauseSeconds)
        .Field("ArrowsForRV", &AdsSettings::ArrowsForRV)
        .Field("BulletsForRV", &AdsSettings::BulletsForRV)
        .Field("NeedsRefillMinValue", &AdsSettings::NeedsRefillMinValue)
        .Field("NeedsRefillCooldown", &AdsSettings::NeedsRefillCooldown)
        .Field("HealthRefillMinValue", &AdsSettings::HealthRefillMinValue)
        .Field("HealthRefillCooldown", &AdsSettings::HealthRefillCooldown);
}

const AdsSettings& AdsSystem::Settings() const {
    static const AdsSettings defaults;
    return _settings ? *_settings : defaults;
}

void AdsSystem::Describe(TypeBuilder<AdsSystem>& t) {
    t.Field("_settings", &AdsSystem::_settings);
    t.Method("InitializeSDK", &AdsSystem::InitializeSDK);
}

void AdsSystem::AfterInit() {
    Load();
    // On a first launch the consent panel is still open; the network waits for the end of the
    // base tutorial then, so no advert is set up before the player answered.
    if (Services::Installed() && Services::Prefs().HasKey(FTUECheck::AcceptAdsKey))
        Invoke("InitializeSDK", Initializer::AdsInitializeStartTime);
}

void AdsSystem::Load() {
    Data = GameRecords::Load<AdsData>(AdsDataFilename);
}

void AdsSystem::Save() {
    if (Data && !GameRecords::Save(AdsDataFilename, *Data)) Log::Error("AdsSystem: the advertising record could not be saved");
}

void AdsSystem::InitializeSDK() {
    IAdvertising& ads = OutsideServices::Advertising();
    if (ads.IsInitialized()) return; // the timed start and the tutorial's end may both come
    const bool accepted = Services::Installed() && Services::Prefs().GetInt(FTUECheck::AcceptAdsKey, 0) == 1;
    ads.SetConsent(accepted ? GdprConsent::Personalized : GdprConsent::NonPersonalized,
                   accepted ? CcpaConsent::OptIn : CcpaConsent::OptOut);
    ads.Initialize();
}

bool AdsSystem::IsReadyToShowInterstitial() const {
    if (!Data || Data->IsAdsDisabledOnTutorial) return false;
    if (const InAppSystem* iap = InAppSystem::Instance(); iap && iap->OffersData.IsBought(SpecialOfferType::RemoveAds)) return false;
    const float pause = _settings ? _settings->InterstitialPauseSeconds : 90.0f;
    return !_isShowingInterstitial && Now() - _lastInterstitialTime >= pause && OutsideServices::Advertising().IsLoaded(AdFormat::Interstitial);
}

bool AdsSystem::IsReadyToShowMoneyRewarded() const {
    if (!Data || Data->IsAdsDisabledOnTutorial) return false;
    const InAppSystem* iap = InAppSystem::Instance();
    return !(iap && iap->HasAnyPurchase());
}

void AdsSystem::TryToShowInterstitial(InterstitialPlacementTypes type) {
    IAdvertising& ads = OutsideServices::Advertising();
    if (!ads.IsLoaded(AdFormat::Interstitial)) return;
    _isShowingInterstitial = true;
    OnShowInterstitial.Raise(type);
    ads.Show(AdFormat::Interstitial, EnumName(type), [this](AdOutcome) {
        _isShowingInterstitial = false;
        _lastInterstitialTime = Now();
    });
}

bool AdsSystem::TryToShowRewarded(RewardedPlacementTypes type, std::function<void()> actionOnRewarded) {
    IAdvertising& ads = OutsideServices::Advertising();
    if (!ads.IsLoaded(AdFormat::Rewarded) || ads.IsShowing()) {
        if (_noticeLeft <= 0) {
            _noticeLeft = NotReadyNoticeSeconds;
            const std::string text = Services::Installed() ? Services::Localization().Get("Menu_AdNotReady") : "Menu_AdNotReady";
            Log::Info("AdsSystem: {}", text);
        }
        return false;
    }
    OnShowRewarded.Raise(type);
    ads.Show(AdFormat::Rewarded, EnumName(type), [action = std::move(actionOnRewarded)](AdOutcome outcome) {
        if (outcome == AdOutcome::Finished && action) action();
    });
    return true;
}

void AdsSystem::StampActivity() { _lastActivityTime = Now(); }

void AdsSystem::Update() {
    const float dt = Time::unscaledDeltaTime();
    if (_noticeLeft > 0) _noticeLeft -= dt;
    OutsideServices::Advertising().Tick(dt);
}

} // namespace fp
