/*
 * Takes the player through a sleep: entering pauses the game and opens the window, whose buttons
 * start a sleep, ask for a rewarded one or cancel. An ordinary sleep runs the clock through a time
 * skip and ends with that skip, while a rewarded one recovers at once without skipping time.
 * _isSleeping is set when either kind begins and cleared in ExitSleepMode, which guards against a
 * second start or end. _wiring holds the window's buttons; _skipWiring holds at most one wait for
 * the end of a skip, first another's if one is running, then our own.
 */
#include "player/SleepHandler.h"

#include "economy/AdsSystem.h"
#include "economy/AnalyticsSystem.h"
#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameController.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "player/PCInputHelper.h"
#include "player/PlayerManager.h"
#include "screens/SleepUI.h"
#include "screens/TimeSkipUI.h"

namespace fp {

FP_REGISTER(SleepHandler);

namespace {
constexpr const char* FirstSleepKey = "AnalyticFirstSleep";
constexpr const char* TutorialMarkerKey = "AnalyticTutorial";

PCInputHelper* Cursor() {
    PlayerManager* player = PlayerManager::Instance();
    return player ? player->PCInput() : nullptr;
}
} // namespace

void SleepHandler::Describe(TypeBuilder<SleepHandler>& t) {
    t.Field("_recoveryTime", &SleepHandler::_recoveryTime)
        .Field("_isSleeping", &SleepHandler::_isSleeping)
        .Field("_isWaitingForSkip", &SleepHandler::_isWaitingForSkip);
}

void SleepHandler::Start() {
    _sleepUI = match::FindFirst<SleepUI>(true);
    _timeSkipUI = match::FindFirst<TimeSkipUI>(true);
}

// Falls back to the player manager's window when the handle from Start is empty; the result can
// still be null.
SleepUI* SleepHandler::Window() const {
    if (_sleepUI) return _sleepUI.Get();
    PlayerManager* player = PlayerManager::Instance();
    return player ? player->SleepUI() : nullptr;
}

TimeSkipUI* SleepHandler::Overlay() const {
    if (_timeSkipUI) return _timeSkipUI.Get();
    PlayerManager* player = PlayerManager::Instance();
    return player ? player->TimeSkipUI() : nullptr;
}

void SleepHandler::EnterSleepMode(Shelter* shelter, int recoveryTime) {
    if (PCInputHelper* cursor = Cursor()) cursor->EnableMouseCursor();
    GameController::Pause();
    // Kept for BeginSleep, which may run much later and skips by this amount.
    _recoveryTime = recoveryTime;
    if (SleepUI* window = Window()) window->Init(shelter, recoveryTime);
}

void SleepHandler::OnStartSleep() {
    if (_isSleeping) return;
    // Set before the wait for another skip, so a second press during that wait is ignored.
    _isSleeping = true;
    TimeSystem* clock = TimeSystem::Instance();
    if (clock && clock->IsSkipMode()) {
        // Another skip (a craft) runs: let it finish, then sleep on a skip of our own. The clock
        // runs meanwhile, or the other skip would never end behind the open window.
        _isWaitingForSkip = true;
        clock->Resume();
        _skipWiring.Reset();
        _skipWiring.Add(TimeSystem::OnFinishSkipping, this, &SleepHandler::OnOtherSkipFinished);
        return;
    }
    BeginSleep();
}

void SleepHandler::OnOtherSkipFinished() {
    _skipWiring.Reset();
    _isWaitingForSkip = false;
    BeginSleep();
}

void SleepHandler::BeginSleep() {
    TimeSystem* clock = TimeSystem::Instance();
    _skipWiring.Reset();
    if (clock) {
        // The skip can only end on a running clock. The rest of the game stays paused until
        // ExitSleepMode.
        clock->Resume();
        clock->SkipTime(_recoveryTime);
    }
    // Attached after the skip started: a skip that ends at once has already ended, and no
    // earlier skip's end can be taken for ours.
    if (clock && clock->IsSkipMode()) _skipWiring.Add(TimeSystem::OnFinishSkipping, this, &SleepHandler::OnFinishSleep);
    if (TimeSkipUI* overlay = Overlay()) overlay->Init(SkipTypes::Sleep, _recoveryTime, "");
    if (SleepUI* window = Window()) window->Hide();
    OnStartSleepAction.Raise(PlayerActionsTypes::StartSleep);
    OnSleep.Raise(true, _recoveryTime);
    SendFirstSleep();
    // With no clock, or a skip already over, no event is left to wait for. Ending the sleep here,
    // after the start events, keeps the order of start and finish for listeners. If the finish
    // event has already ended the sleep, OnFinishSleep returns on its own check.
    if (!clock || !clock->IsSkipMode()) OnFinishSleep();
}

void SleepHandler::SendFirstSleep() {
    GameController* controller = GameController::Instance();
    if (!controller || controller->IsTutorial || !Services::Installed()) return;
    Preferences& prefs = Services::Prefs();
    // Without the tutorial marker the key is not written, so a later sleep can still count as the
    // first.
    if (prefs.HasKey(FirstSleepKey) || !prefs.HasKey(TutorialMarkerKey)) return;
    prefs.SetInt(FirstSleepKey, 1);
    if (AnalyticsSystem* analytics = AnalyticsSystem::Instance()) analytics->DesignEvent("First_Sleep", 1);
}

// Listeners hear of the waking before the game resumes, and the ad is tried last, after the save
// step.
void SleepHandler::OnFinishSleep() {
    if (!_isSleeping) return;
    _skipWiring.Reset();
    OnSleep.Raise(false, 0);
    ExitSleepMode();
    if (AdsSystem* ads = AdsSystem::Instance(); ads && ads->IsReadyToShowInterstitial())
        ads->TryToShowInterstitial(InterstitialPlacementTypes::OnFinishSleep);
}

void SleepHandler::ExitSleepMode() {
    if (!_isSleeping) return;
    Log::Info("Sleep {:.2f}: awake", Time::realtimeSinceStartup());
    // Cleared before the save and the resume, so whatever they set off already finds the player
    // awake.
    _isSleeping = false;
    Log::Info("Sleep {:.2f}: the clock runs", Time::realtimeSinceStartup());
    if (TimeSystem* clock = TimeSystem::Instance()) clock->Resume();
    GameController* controller = GameController::Instance();
    // Progress is not saved during the tutorial; a missing game controller does not prevent the
    // save.
    if (!controller || !controller->IsTutorial) {
        Log::Info("Sleep {:.2f}: saving", Time::realtimeSinceStartup());
        if (SaveSystem* save = SaveSystem::Instance()) save->Save(false, false);
    }
    Log::Info("Sleep {:.2f}: cursor back to the look", Time::realtimeSinceStartup());
    if (PCInputHelper* cursor = Cursor()) cursor->DisableMouseCursor();
    Log::Info("Sleep {:.2f}: the game resumes", Time::realtimeSinceStartup());
    GameController::Resume();
}

void SleepHandler::OnRewardedSleep() {
    if (_isSleeping) return;
    AdsSystem* ads = AdsSystem::Instance();
    // If no rewarded ad can be shown, the press becomes an ordinary sleep.
    if (!ads || !ads->TryToShowRewarded(RewardedPlacementTypes::SleepingBag, [this] { GetRVSleep(); }, this)) OnStartSleep();
}

void SleepHandler::GetRVSleep() {
    // OnStartSleep was not passed on this path, and without the flag ExitSleepMode would return at
    // once and leave the game paused.
    _isSleeping = true;
    if (SleepUI* window = Window()) window->Hide();
    OnFullRecovery.Raise();
    ExitSleepMode();
}

// Undoes EnterSleepMode by hand, because ExitSleepMode does nothing when no sleep has begun.
// Nothing is saved, as no time was slept.
void SleepHandler::OnCancelSleep() {
    if (SleepUI* window = Window()) window->Hide();
    if (TimeSystem* clock = TimeSystem::Instance()) clock->Resume();
    if (PCInputHelper* cursor = Cursor()) cursor->DisableMouseCursor();
    GameController::Resume();
}

// _skipWiring is left alone, so attaching the buttons again during a sleep does not lose the wait
// for its end.
void SleepHandler::SetEvents() {
    _wiring.Reset();
    _wiring.Add(SleepUI::OnSleepButtonClicked, this, &SleepHandler::OnStartSleep);
    _wiring.Add(SleepUI::OnRVSleepButtonClicked, this, &SleepHandler::OnRewardedSleep);
    _wiring.Add(SleepUI::OnCancelSleepClicked, this, &SleepHandler::OnCancelSleep);
}

// The wait for a skip is dropped too, so a skip that ends later calls nothing here.
void SleepHandler::ClearEvents() {
    _wiring.Reset();
    _skipWiring.Reset();
}

} // namespace fp
