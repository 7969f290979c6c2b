/*
 * Decides when an advert may interrupt play, asks the advertising service to show it and pays out
 * what a rewarded advert earned. Pacing rests on timestamps of the last interstitial, the last
 * reward and the last player activity, which are compared with limits from the settings, the
 * remote configuration and the saved purchase factor. InitializeSDK starts two checks that
 * reschedule themselves and ask for a warning countdown once their waits have passed.
 * TryToShowInterstitial does not test readiness itself, so its callers do that first. The outcome
 * of a show comes back as flags, and Update turns them into the payout or the closed event.
 */
#include "economy/AdsSystem.h"

#include "economy/ShopUI.h"
#include "economy/SpecialOffers.h"
#include "economy/WarningToAd.h"
#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "engine/ui/Graphic.h"
#include "foundation/FTUECheck.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/Initializer.h"
#include "foundation/RemoteValue.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryView.h"
#include "player/MouseLook.h"
#include "player/PlayerManager.h"
#include "player/RunController.h"
#include "progression/LessonWindow.h"
#include "progression/LevelUpWindow.h"
#include "screens/PauseUI.h"
#include "screens/TimeSkipUI.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(AdsSystem);
FP_REGISTER(AdsSettings);

void AdsData::Describe(TypeBuilder<AdsData>& t) {
    t.Field("IsAdsEnabled", &AdsData::IsAdsEnabled)
        .Field("IsCheckInternetEnabled", &AdsData::IsCheckInternetEnabled)
        .Field("IsAdsDisabledOnTutorial", &AdsData::IsAdsDisabledOnTutorial)
        .Field("IsDoneSomePurchase", &AdsData::IsDoneSomePurchase)
        .Field("AdsDisabledMinutesLeft", &AdsData::AdsDisabledMinutesLeft)
        .Field("IsExtraWeightBonusEnabled", &AdsData::IsExtraWeightBonusEnabled)
        .Field("ExtraWeightBonusTimeLeft", &AdsData::ExtraWeightBonusTimeLeft)
        .Field("ExtraWeightBonusSize", &AdsData::ExtraWeightBonusSize)
        .Field("AdsTimerKoefficient", &AdsData::AdsTimerKoefficient)
        .Field("RVMoneyCounter", &AdsData::RVMoneyCounter);
}

void AdsSettings::Describe(TypeBuilder<AdsSettings>& t) {
    t.Field("AndroidAppKey", &AdsSettings::AndroidAppKey)
        .Field("IosAppKey", &AdsSettings::IosAppKey)
        .Field("InventoryAdditionalWeightTime", &AdsSettings::InventoryAdditionalWeightTime)
        .Field("InventoryAdditionalWeightSize", &AdsSettings::InventoryAdditionalWeightSize)
        .Field("StartDelayBeforeShowingInter", &AdsSettings::StartDelayBeforeShowingInter)
        .Field("MinDelayBetweenShowAdsInter", &AdsSettings::MinDelayBetweenShowAdsInter)
        .Field("InterPauseAfterAnyRewarded", &AdsSettings::InterPauseAfterAnyRewarded)
        .Field("MinDelayForRegularInter", &AdsSettings::MinDelayForRegularInter)
        .Field("AFKInterTime", &AdsSettings::AFKInterTime)
        .Field("MoneyForRV", &AdsSettings::MoneyForRV)
        .Field("AdditiveMoneyForRV", &AdsSettings::AdditiveMoneyForRV)
        .Field("MoneyRVCount", &AdsSettings::MoneyRVCount)
        .Field("ArrowsForRV", &AdsSettings::ArrowsForRV)
        .Field("BulletsForRV", &AdsSettings::BulletsForRV)
        .Field("TaskCounter", &AdsSettings::TaskCounter)
        .Field("NeedsRefillMinValue", &AdsSettings::NeedsRefillMinValue)
        .Field("NeedsRefillCooldown", &AdsSettings::NeedsRefillCooldown)
        .Field("HealthRefillMinValue", &AdsSettings::HealthRefillMinValue)
        .Field("HealthRefillCooldown", &AdsSettings::HealthRefillCooldown);
}

void AdsSystem::Describe(TypeBuilder<AdsSystem>& t) {
    t.Field("_settings", &AdsSystem::_settings)
        .Field("_adsNotReadyUI", &AdsSystem::_adsNotReadyUI)
        .ReadOnly("AdIsShowing", &AdsSystem::AdIsShowing)
        .ReadOnly("InterstitialGap", &AdsSystem::InterstitialGap)
        .ReadOnly("IsReadyToShowInterstitial", &AdsSystem::IsReadyToShowInterstitial);
    // These five methods are the ones this class schedules by name through Invoke. The strings
    // must stay in step with those calls, since the compiler cannot check them.
    t.Method("InitializeSDK", &AdsSystem::InitializeSDK);
    t.Method("UpdateFrequencyConfig", &AdsSystem::UpdateFrequencyConfig);
    t.Method("OnRegularInterstitialChecker", &AdsSystem::OnRegularInterstitialChecker);
    t.Method("OnAwayFromGameChecker", &AdsSystem::OnAwayFromGameChecker);
    t.Method("DestroyNotReadyUI", &AdsSystem::DestroyNotReadyUI);
}

// The engine's running time: the game's own pause does not stop it.
double AdsSystem::Now() {
    // Without a current engine the time reads 0, so the readiness test and the timers can still be
    // called.
    const Engine* e = Engine::TryCurrent();
    return e ? e->GetClock().realtime : 0.0;
}

const AdsSettings& AdsSystem::Settings() const {
    // One shared instance, so the returned reference stays valid after the call even when no
    // settings asset is set.
    static const AdsSettings defaults;
    return _settings ? *_settings : defaults;
}

void AdsSystem::AfterInit() {
    // Loading comes first because the next statement dereferences Data.
    Load();
    // Gifts are counted per run even though the count is saved.
    Data->RVMoneyCounter = 0;
    // Gives the readiness test a gap to work with until the remote configuration has been read.
    // The purchase factor is not included here; it is multiplied in at each test.
    _interstitialFrequency = Settings().MinDelayBetweenShowAdsInter;
    // On a first launch the consent panel is still open; the network waits for the end of the
    // base tutorial then, so no advert is set up before the player answered.
    if (Services::Installed() && Services::Prefs().HasKey(FTUECheck::AcceptAdsKey))
        Invoke("InitializeSDK", Initializer::AdsInitializeStartTime);
}

void AdsSystem::Load() {
    if (GameRecords::Exists(AdsDataFilename)) {
        Data = GameRecords::Load<AdsData>(AdsDataFilename);
    } else {
        // On a first run the defaults are written at once, so later starts find a record. They
        // have the tutorial block on, which keeps adverts off until EnableAds lifts it.
        Data = AdsData{};
        Save();
    }
}

void AdsSystem::Save() {
    // A failed save is only logged: the record in memory stays in use, and the next save writes it
    // whole.
    if (Data && !GameRecords::Save(AdsDataFilename, *Data)) Log::Error("AdsSystem: the advertising record could not be saved");
}

void AdsSystem::OnPurchase(float factor, bool removeAds) {
    if (!Data) return;
    // The factor replaces the earlier one and does not multiply it. With a factor of 2 and a gap
    // of 150 s, the next interstitial has to wait for more than 300 s.
    Data->AdsTimerKoefficient = factor;
    Data->IsDoneSomePurchase = true;
    // Only ever switched off here: a later purchase without the removal does not bring the adverts
    // back.
    if (removeAds) Data->IsAdsEnabled = false;
    Save();
}

void AdsSystem::RemoveAds() {
    if (!Data) return;
    Data->IsAdsEnabled = false;
    Save();
}

// --- The network ------------------------------------------------------------------------------

void AdsSystem::InitializeSDK() {
    IAdvertising& ads = OutsideServices::Advertising();
    if (ads.IsInitialized()) return; // the timed start and the tutorial's end may both come
    // An answer that is missing or anything other than 1 counts as a refusal, so the network then
    // starts with non-personalized adverts and the opt-out. Consent and key are both handed over
    // before Initialize.
    const bool accepted = Services::Installed() && Services::Prefs().GetInt(FTUECheck::AcceptAdsKey, 0) == 1;
    ads.SetConsent(accepted ? GdprConsent::Personalized : GdprConsent::NonPersonalized,
                   accepted ? CcpaConsent::OptIn : CcpaConsent::OptOut);
    ads.SetAppKey(Settings().AndroidAppKey);
    ads.Initialize();
    // The test above asks the service, this one asks the system itself. If the service does not
    // report itself initialized yet, a second call gets this far, and without this return it would
    // start a second chain of each repeating check.
    if (_isInitialized) return;
    _isInitialized = true;
    // The remote values are read five seconds ahead of the first checks, so those already use the
    // remote gap if the configuration is ready by then.
    Invoke("UpdateFrequencyConfig", 5.0f);
    Invoke("OnRegularInterstitialChecker", 10.0f);
    Invoke("OnAwayFromGameChecker", 10.0f);
}

void AdsSystem::EnableAds() {
    // Both clocks start from now, so time spent in the tutorial counts neither towards the
    // interstitial gap nor as idle time. The reward clock goes to the lowest value instead, which
    // means that no earlier reward holds an interstitial back.
    _lastTimeShowingInter = Now();
    _lastInteractionTime = Now();
    _lastTimeShowingRewarded = std::numeric_limits<double>::lowest();
    if (!Data) return;
    Data->IsAdsDisabledOnTutorial = false;
    // Left as it was for a player who has removed the adverts.
    if (Data->IsAdsEnabled) Data->IsCheckInternetEnabled = true;
    Save();
}

// --- Remote configuration ---------------------------------------------------------------------

bool AdsSystem::ReadRemoteGap(std::string_view key) {
    // The current gap is passed as the fallback text, so a key without a remote value parses back
    // to the same number. Text that is not a number leaves the gap alone and returns false.
    const std::string text = OutsideServices::RemoteConfig().GetString(key, fmt::format("{}", _interstitialFrequency));
    const auto value = ParseRemoteDecimal(text);
    if (!value) return false;
    _interstitialFrequency = *value;
    return true;
}

void AdsSystem::ReadRemoteSwitch(std::string_view key) {
    // The fallback is "1" and only a parsed zero has an effect, so a missing or malformed value
    // leaves adverts on.
    const auto value = ParseRemoteDecimal(OutsideServices::RemoteConfig().GetString(key, "1"));
    if (value && *value == 0) _isAdsEnabledInConfig = 0; // nothing switches them on again in this run
}

void AdsSystem::UpdateFrequencyConfig() {
    // Starts again from the designer's gap, which also stays in force while the remote
    // configuration is not ready.
    _interstitialFrequency = Settings().MinDelayBetweenShowAdsInter;
    if (!OutsideServices::RemoteConfig().IsReady()) {
        // Tries again every ten seconds until the configuration is ready. After a successful read
        // nothing is scheduled, so the values then stay for the run unless this is called again.
        Invoke("UpdateFrequencyConfig", ConfigRetrySeconds);
        return;
    }
    ReadRemoteGap("AdsKoef");
    Log::Info("Remote Config Koef = {}", _interstitialFrequency);
    // Read second so that it wins over the first key. With "200" in AdsKoef and "90" here the gap
    // is 90; with no value here it stays 200.
    ReadRemoteGap("ABAdsKoef");
    Log::Info("AB Remote Config Koef = {}", _interstitialFrequency);
    ReadRemoteSwitch("AdsOn");
    Log::Info("Showing Ads koef = {}", _isAdsEnabledInConfig);
    // Either switch is enough to stop interstitials: a 1 here does not undo a 0 read from AdsOn.
    ReadRemoteSwitch("ABAdsOn");
    Log::Info("Showing Ads koef = {}", _isAdsEnabledInConfig);
}

// --- Interstitials ----------------------------------------------------------------------------

bool AdsSystem::IsReadyToShowInterstitial() const {
    if (!Data) return false;
    const double now = Now();
    const double k = K();
    // After the removal only a Release build stops them: testers keep seeing them.
    if (!Data->IsAdsEnabled && Initializer::CurrentBuildType() == Initializer::BuildTypes::Release) return false;
    // Counted from the start of the engine, not from the end of the tutorial. The factor stretches
    // this wait too: 180 s becomes 360 s at a factor of 2.
    if (now < Settings().StartDelayBeforeShowingInter * k) return false;
    // The wait must be exceeded, not just reached: with a gap of 150 and a factor of 1.5, an
    // interstitial is refused at exactly 225 s. Before the first advert the timestamp is the
    // lowest double, so this test passes.
    if (!(now - _lastTimeShowingInter > _interstitialFrequency * k)) return false;
    if (Data->IsAdsDisabledOnTutorial) return false;
    if (!(now - _lastTimeShowingRewarded > Settings().InterPauseAfterAnyRewarded * k)) return false;
    if (_isInterstitialShowed || _isOfferShowed || _isApplicationOnPause) return false;
    if (_isAdsEnabledInConfig != 1) return false;
    if (_isLessonWindowOpen || _isLevelUpOpen) return false;
    // From here on a system that does not exist blocks nothing; only one that is present and busy
    // does.
    if (const TimeSystem* clock = TimeSystem::Instance(); clock && clock->IsSkipMode()) return false;
    if (const PlayerManager* player = PlayerManager::Instance(); player && player->IsUnderAttack()) return false;
    if (const GameController* game = GameController::Instance(); game && game->IsTutorial) return false;
    return true;
}

void AdsSystem::TryToShowInterstitial(InterstitialPlacementTypes type) {
    IAdvertising& ads = OutsideServices::Advertising();
    // Nothing has been marked or stamped yet, so when no advert is loaded a later attempt is not
    // delayed by this one.
    if (!ads.IsLoaded(AdFormat::Interstitial)) return;
    // The mark and the time are set before the event and the show, so a listener that asks for
    // readiness meanwhile is told no. The event goes out before the service has accepted the show.
    _isInterstitialShowed = true;
    _lastTimeShowingInter = Now();
    OnShowInterstitial.Raise(type);
    // The game waits in the pause window when the advert is over.
    if (PlayerManager* player = PlayerManager::Instance(); player && player->PauseUI()) player->PauseUI()->Init();
    Handle<AdsSystem> self(this);
    // The callback can arrive after this system is gone, so it holds a handle and not a bare
    // pointer. A failed show and a closed one set the same flag and end in HandleOnAdClosed.
    const bool shown = ads.Show(AdFormat::Interstitial, EnumName(type), [self](AdOutcome outcome) {
        if (AdsSystem* system = self.Get()) {
            if (outcome == AdOutcome::Failed) system->OnShowFailed(false);
            else system->OnInterstitialClosedCallback();
        }
    });
    // A refused show takes the same path, so the next Update clears the mark and raises
    // OnInterstitialClosed for whoever waits on it.
    if (!shown) OnShowFailed(false);
}

void AdsSystem::HandleOnAdClosed() {
    _isInterstitialShowed = false;
    // Stamped again at the close so that the advert's own length does not use up the gap. Opened
    // at 1000 s and closed at 1030 s with a gap of 150, the next one has to wait until after 1180
    // s. The event comes last, when AdIsShowing no longer counts this advert.
    _lastTimeShowingInter = Now();
    OnInterstitialClosed.Raise();
}

// A show that fails clears its mark, or interstitials would stay blocked for the whole run.
void AdsSystem::OnShowFailed(bool rewarded) {
    if (rewarded) _isRewardedClosed = true;
    else _isInterFinished = true;
}

// --- Rewarded adverts ---------------------------------------------------------------------------

bool AdsSystem::IsReadyToShowMoneyRewarded() const { return Data && !Data->IsAdsDisabledOnTutorial && !Data->IsDoneSomePurchase; }

bool AdsSystem::TryToShowRewarded(RewardedPlacementTypes type, std::function<void()> actionOnRewarded, const Object* owner) {
    IAdvertising& ads = OutsideServices::Advertising();
    const std::string_view placement = EnumName(type);
    if (ads.IsLoaded(AdFormat::Rewarded) && ads.CanShow(AdFormat::Rewarded, placement) && !ads.IsShowing()) {
        // The action and its owner are stored and the old flags cleared before Show, because the
        // callback may come from another thread at once. A flag left from an earlier advert would
        // otherwise settle this one.
        _actionOnEarned = std::move(actionOnRewarded);
        _actionOwner = Handle<Object>(const_cast<Object*>(owner));
        // An empty handle alone cannot tell "no owner given" from "the owner is gone", and only
        // the second must drop the reward.
        _actionHasOwner = owner != nullptr;
        _isRewardedShowed = true;
        _isRewardedFinished = false;
        _isRewardedClosed = false;
        OnShowRewarded.Raise(type);
        Handle<AdsSystem> self(this);
        const bool shown = ads.Show(AdFormat::Rewarded, placement, [self](AdOutcome outcome) {
            AdsSystem* system = self.Get();
            if (!system) return;
            // Finished has to be set before closed. If Update ran between the two in the opposite
            // order, it would see only the close and drop the earned action.
            if (outcome == AdOutcome::Finished) system->OnRewardedVideoFinished();
            system->OnRewardedVideoClosed(outcome == AdOutcome::Finished);
        });
        if (!shown) OnShowFailed(true);
        return shown;
    }
    // One notice at a time: pressing again while it is up neither stacks popups nor schedules
    // another removal.
    if (IsNotReadyNoticeShown()) return false;
    const std::string text = Services::Installed() ? Services::Localization().Get("Menu_AdNotReady") : "Menu_AdNotReady";
    Log::Info("AdsSystem: {}", text);
    // Keeps the notice counted as shown even when there is no popup template to instantiate.
    _noticeLeft = NotReadyNoticeSeconds;
    if (!_adsNotReadyUI.empty()) {
        if (GameObject* popup = Engine::Current().Instantiate(_adsNotReadyUI)) {
            _currentNotReadyUI = Handle<GameObject>(popup);
            if (Text* label = popup->GetComponentInChildren<Text>(true)) label->SetText(text);
        }
    }
    Invoke("DestroyNotReadyUI", NotReadyNoticeSeconds);
    return false;
}

void AdsSystem::DestroyNotReadyUI() {
    // The popup may already be gone, so the handle is asked first. The handle and the timer are
    // cleared together because either one alone keeps IsNotReadyNoticeShown true.
    if (GameObject* popup = _currentNotReadyUI.Get()) Object::Destroy(popup);
    _currentNotReadyUI.Reset();
    _noticeLeft = 0;
}

// The argument is ignored because a watched advert has already set its own flag.
void AdsSystem::OnRewardedVideoClosed(bool) { _isRewardedClosed = true; }

void AdsSystem::GetRewarded() {
    // Taken out first: the action runs once even if it asks for another advert.
    auto action = std::move(_actionOnEarned);
    // A moved-from function has no guaranteed state, so it is emptied explicitly. All the fields
    // are cleared before the action runs, since a new request made by the action fills them again.
    _actionOnEarned = nullptr;
    // Has to be worked out before the two owner fields are reset below.
    const bool ownerGone = _actionHasOwner && !_actionOwner;
    _actionOwner.Reset();
    _actionHasOwner = false;
    _isRewardedShowed = false;
    _lastTimeShowingRewarded = Now();
    if (action && !ownerGone) action();
}

// --- The idle and timed checks ----------------------------------------------------------------

void AdsSystem::StartWarning(InterstitialPlacementTypes placement) {
    // Without a WarningToAd to be found nothing starts, and the calling check simply comes round
    // again.
    if (WarningToAd* warning = match::FindFirst<WarningToAd>())
        warning->TryToStartInterstitialTimer(placement, WarningSeconds);
}

void AdsSystem::OnAwayFromGameChecker() {
    // The purchase factor does not stretch the idle limit itself, only the readiness waits. With
    // checks 15 s apart the warning can come late: after 120 s of allowed idling, a check at 118 s
    // passes it by and the next, at 133 s, starts it.
    if (Now() - _lastInteractionTime > Settings().AFKInterTime && IsReadyToShowInterstitial())
        StartWarning(InterstitialPlacementTypes::OnLongAFK);
    // Scheduled whatever the result, or the idle check would stop after its first run.
    Invoke("OnAwayFromGameChecker", CheckAFKTimer);
}

void AdsSystem::OnRegularInterstitialChecker() {
    // The longer wait decides. At a factor of 1 the 300 s here outlast the 150 s gap, but at a
    // factor of 3 the gap grows to 450 s and governs.
    if (Now() - _lastTimeShowingInter > Settings().MinDelayForRegularInter && IsReadyToShowInterstitial())
        StartWarning(InterstitialPlacementTypes::OnRegularInterstitialByTimer);
    Invoke("OnRegularInterstitialChecker", CheckAFKTimer);
}

void AdsSystem::ClearAFKTimer() { _lastInteractionTime = Now(); }

// --- Frame and wiring -----------------------------------------------------------------------------

void AdsSystem::Update() {
    // Unscaled time keeps the notice and the service moving while the game's own time is stopped.
    const float dt = Time::unscaledDeltaTime();
    if (_noticeLeft > 0) _noticeLeft -= dt;
    OutsideServices::Advertising().Tick(dt);
    // The exchange reads and clears in one step, so a flag set by another thread is not lost in
    // between. Finished is tested first because a watched advert sets both flags, and the close
    // alone would mean no reward.
    if (_isRewardedFinished.exchange(false)) {
        _isRewardedClosed = false;
        GetRewarded();
    } else if (_isRewardedClosed.exchange(false)) {
        // Closed early or failed to show: nothing is paid and the stored action is dropped.
        _isRewardedShowed = false;
        _actionOnEarned = nullptr;
        _actionOwner.Reset();
        _actionHasOwner = false;
    }
    if (_isInterFinished.exchange(false)) HandleOnAdClosed();
}

void AdsSystem::SetEvents() {
    // Dropping the old connections first lets this run again without handlers being called twice.
    _wiring.Reset();
    _wiring.Add(SaveSystem::OnSave, this, &AdsSystem::Save);
    // Any of these counts as a sign that the player is there and restarts the idle clock.
    for (Event<>* activity : {&RunController::OnWalk, &RunController::OnRun, &MouseLook::OnRotateCamera, &InventoryView::OnOpenInventory,
                              &InventoryView::OnCloseInventory, &ShopUI::OnOpenShop, &ShopUI::OnCloseShop, &TimeSkipUI::OnStartSkip})
        _wiring.Add(*activity, this, &AdsSystem::ClearAFKTimer);
    // This flag and the ones below only feed IsReadyToShowInterstitial; they do not close an
    // advert already on screen.
    _wiring.Add(GameController::OnGameMinimized, [this](bool paused) { _isApplicationOnPause = paused; });
    _wiring.Add(SpecialOffers::OnStartShowOffer, [this](SpecialOfferType) { _isOfferShowed = true; });
    _wiring.Add(SpecialOffers::OnFinishShowOffer, [this] { _isOfferShowed = false; });
    _wiring.Add(LessonWindow::OnShowLessondWindow, [this] { _isLessonWindowOpen = true; });
    _wiring.Add(LessonWindow::OnHideLessonWindow, [this] { _isLessonWindowOpen = false; });
    _wiring.Add(LevelUpWindow::OnShowLevelWindow, [this] { _isLevelUpOpen = true; });
    _wiring.Add(LevelUpWindow::OnCloseWindow, [this] { _isLevelUpOpen = false; });
}

void AdsSystem::ClearEvents() { _wiring.Reset(); }

} // namespace fp
