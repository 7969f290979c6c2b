/*
 * Runs a scene's life from start to departure and tells other objects about each stage. Start
 * raises OnStart, waits in real time, and StartGame then notifies the listeners, connects events,
 * sets the frame cap and fetches the difficulty factors. Pausing and going to the background lower
 * the cap, and the return takes it from the settings again. For a trip, OnTransiteScene records
 * both scene names and clears up, while LoadSceneDelay loads the transition scene and holds it for
 * a set time.
 */
#include "foundation/GameController.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/OutsideServices.h"
#include "foundation/SaveSystem.h"
#include "foundation/Settings.h"
#include "foundation/TransitionManager.h"

#include <charconv>

namespace fp {

FP_REGISTER(GameController);
static const SaveSystem::SceneInstance controllerSlot{"GameController", &GameController::ClearInstance};

void GameController::Describe(TypeBuilder<GameController>& t) {
    t.Field("IsTutorial", &GameController::IsTutorial)
        .Field("_isOpenShop", &GameController::_isOpenShop)
        .Field("DifficultyKoef", &GameController::DifficultyKoef)
        .Field("CraftTimeKoef", &GameController::CraftTimeKoef);
    t.Method("UpdateDifficultyConfig", &GameController::UpdateDifficultyConfig);
}

void GameController::AfterInit() { _transitionManager = GetComponent<TransitionManager>(); }

namespace {
// The delay runs on real time: a paused clock must not hold the scene's start.
Routine AfterRealSeconds(float seconds, Handle<GameController> controller, void (GameController::*then)()) {
    float waited = 0;
    while (waited < seconds) {
        // Waits before it counts, so the frame in which the routine starts adds nothing. With zero
        // seconds the loop is skipped.
        co_await NextFrame{};
        waited += Time::unscaledDeltaTime();
    }
    // The controller may be destroyed along with its scene during the wait, so the handle is
    // tested before the call.
    if (controller) (controller.Get()->*then)();
}
} // namespace

void GameController::Start() {
    OnStart.Raise();
    StartRoutine(AfterRealSeconds(StartGameDelay, this, &GameController::StartGame));
}

void GameController::StartGame() {
    for (IGameListener* listener : match::FindAll<IGameListener>()) listener->OnStartGame();
    // Events are connected before OnStartGame is raised, so a handler attached in SetEvents hears
    // it. Listeners found above run earlier and cannot count on those connections.
    InitializeEvents();
    Time::SetTargetFrameRate(SettingsFrameRate());
    OnStartGame.Raise();
    UpdateDifficultyConfig();
}

int GameController::SettingsFrameRate() {
    Settings* settings = Settings::Instance();
    // A scene may run without a Settings object, so the default stands in.
    return settings ? settings->Data.FPS : DefaultFrameRate;
}

// --- Broadcasts -----------------------------------------------------------------------------

void GameController::InitializeEvents() {
    // The search is made anew on each call. An object created after StartGame is not reached by
    // this broadcast and has to connect itself.
    for (IEventable* e : match::FindAll<IEventable>()) e->SetEvents();
}

void GameController::DeinitializeEvents() {
    for (IEventable* e : match::FindAll<IEventable>()) e->ClearEvents();
}

// No pause counter: one Resume undoes any number of Pause calls.
void GameController::Pause() {
    for (IPausable* p : match::FindAll<IPausable>()) p->Pause();
    Time::SetTargetFrameRate(PausedFrameRate);
}

void GameController::Resume() {
    for (IPausable* p : match::FindAll<IPausable>()) p->Resume();
    // The cap is read from the settings, not restored from before the pause, so a change made
    // while paused takes effect.
    Time::SetTargetFrameRate(SettingsFrameRate());
}

// --- Foreground and background ---------------------------------------------------------------

void GameController::Minimize(bool minimized) {
    OnGameMinimized.Raise(minimized);
    // Back in front the cap is the settings' one even when a window had paused the game.
    Time::SetTargetFrameRate(minimized ? BackgroundFrameRate : SettingsFrameRate());
}

void GameController::OnApplicationFocus(bool focused) {
    // Focus gained means not minimized, hence the negation; the pause call below passes its value
    // straight. If both arrive for one switch, OnGameMinimized is raised twice with the same
    // value, so its handlers must bear repeats.
    if (!IsTutorial) Minimize(!focused);
}

void GameController::OnApplicationPause(bool paused) {
    if (!IsTutorial) Minimize(paused);
}

// Quitting counts as going to the background, so handlers of that event also run at the end, and
// here even in a tutorial.
void GameController::OnApplicationQuit() { OnGameMinimized.Raise(true); }

// --- Remote difficulty factors ---------------------------------------------------------------

int GameController::ParseRemoteFactor(std::string_view text, int current) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The parse must use up the whole text: "12abc" and "1.5" stop early and are refused, and a
    // number too large for an int sets the error code.
    if (ec != std::errc() || ptr != end || text.empty()) {
        Log::Warning("Remote factor '{}' is not a whole number; keeping {}", text, current);
        return current;
    }
    // Zero or less would make food worthless or crafting endless.
    if (value <= 0) {
        Log::Warning("Remote factor '{}' is not positive; keeping {}", text, current);
        return current;
    }
    return value;
}

void GameController::UpdateDifficultyConfig() {
    IRemoteConfig& remote = OutsideServices::RemoteConfig();
    if (!remote.IsReady()) {
        // Each call that finds the config not ready schedules the next one, so the current factors
        // stay in use until it is.
        Invoke("UpdateDifficultyConfig", RemoteConfigRetryTime);
        return;
    }
    // Each pair: the base key, then the "AB" key; the one read second wins.
    for (const char* key : {"GDCoef", "ABGDCoef"})
        DifficultyKoef = ParseRemoteFactor(remote.GetString(key, std::to_string(DifficultyKoef)), DifficultyKoef);
    // The current factor is the fallback for a missing key. If only the first key holds "3", the
    // second read falls back to "3" and changes nothing.
    for (const char* key : {"CraftCoef", "ABCraftCoef"})
        CraftTimeKoef = ParseRemoteFactor(remote.GetString(key, std::to_string(CraftTimeKoef)), CraftTimeKoef);
}

// --- Trips ------------------------------------------------------------------------------------

void GameController::LoadSceneDelay() {
    // Looks up the controller through Instance because the routine needs a live component to run
    // on.
    GameController* controller = Instance();
    if (!controller || !controller->Alive()) {
        Log::Error("A trip was started without a scene controller");
        return;
    }
    controller->_sceneLoader = SceneManager::LoadSceneAsync(TransitionSceneName);
    // The hold keeps a quick load from switching scenes before TransiteTime has passed.
    if (controller->_sceneLoader) controller->_sceneLoader->SetAllowSceneActivation(false);
    // Started even when the load returned nothing; ReleaseSceneLoader checks for that.
    controller->StartRoutine(AfterRealSeconds(TransiteTime, controller, &GameController::ReleaseSceneLoader));
}

void GameController::ReleaseSceneLoader() {
    if (_sceneLoader) _sceneLoader->SetAllowSceneActivation(true);
}

void GameController::OnTransiteScene(std::string_view target) {
    // Both names are stored before OnTransite is raised so that its handlers can read them.
    SaveSystem::TransitionData.From = SceneManager::ActiveSceneName();
    SaveSystem::TransitionData.To = std::string(target);
    // Raised before the clean-up below, while its handlers are still connected.
    OnTransite.Raise();
    if (SaveSystem* save = SaveSystem::Instance()) save->ClearInstances();
    else DeinitializeEvents();
}

// The shop window's open and close events arrive with the economy subsystem.
void GameController::SetEvents() {}
void GameController::ClearEvents() {}

} // namespace fp
