// Frostpath: the controller of one game scene. It completes the scene's start 0.2 s after it
// starts, wires and unwires every component's events, broadcasts pause and resume, caps the
// frame rate, follows the application into the background and back, reads the remote
// difficulty factors and starts trips to other scenes.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "foundation/SingletonBehaviour.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fp {

class TransitionManager;

class GameController : public SingletonBehaviour<GameController>, public IEventable {
    FP_TYPE(GameController, Component)
public:
    static inline Event<> OnStart;
    static inline Event<> OnStartGame;
    // True when the application left the foreground or quits, false when it came back.
    static inline Event<bool> OnGameMinimized;
    static inline Event<> OnTransite;

    // Curtain fades and the activation delay of every trip.
    static constexpr float TransiteTime = 1.0f;
    static constexpr float StartGameDelay = 0.2f;
    static constexpr float RemoteConfigRetryTime = 3.0f;
    static constexpr int DefaultFrameRate = 60;
    static constexpr int PausedFrameRate = 30;
    static constexpr int BackgroundFrameRate = 10;
    static constexpr const char* TransitionSceneName = "Transition Scene";

    std::shared_ptr<AsyncOperation> _sceneLoader;
    bool IsTutorial = false;
    bool _isOpenShop = false;
    Handle<TransitionManager> _transitionManager;
    int DifficultyKoef = 2; // multiplies what food restores
    int CraftTimeKoef = 1;  // divides craft minutes

    bool IsOpenShop() const { return _isOpenShop; }
    TransitionManager* TransitionManagerOf() const { return _transitionManager.Get(); }

    // Broadcasts to every active component implementing the contract.
    static void InitializeEvents();
    static void DeinitializeEvents();
    static void Pause();
    static void Resume();

    // A trip's bookkeeping: the trip record, OnTransite, then every component unwired and the
    // scene singletons forgotten (this controller included; it lives on until its scene goes).
    static void OnTransiteScene(std::string_view target);
    // The held load of the loading scene, released TransiteTime later.
    static void LoadSceneDelay();

    void UpdateDifficultyConfig();
    // A remote factor as text: the integer it spells, or `current` when it spells none.
    static int ParseRemoteFactor(std::string_view text, int current);
    // The frame-rate cap the player chose in the settings.
    static int SettingsFrameRate();

    void SetEvents() override;
    void ClearEvents() override;

    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static void Describe(TypeBuilder<GameController>& t);

protected:
    void AfterInit() override;

private:
    void StartGame();
    void Minimize(bool minimized);
    void ReleaseSceneLoader();
    void OnOpenShop() { _isOpenShop = true; }
    void OnCloseShop() { _isOpenShop = false; }
};

} // namespace fp
