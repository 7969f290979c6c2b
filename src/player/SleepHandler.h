// Frostpath: sleeping in a shelter. The context button opens the sleep window; sleeping runs the
// clock fast through the minutes the energy still lacks while the needs and health recover, or a
// rewarded advert restores energy, warmth and health at once. Waking up saves the game (outside
// the tutorial) and may show an interstitial.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "foundation/SingletonBehaviour.h"
#include "player/PlayerActionsTypes.h"
#include "progression/ITutoriable.h"

namespace fp {

class Shelter;
class SleepUI;
class TimeSkipUI;

class SleepHandler : public Component, public IEventable, public ITutoriable {
    FP_TYPE(SleepHandler, Component)
public:
    // (true, minutes) when a sleep starts; (false, 0) when it ends.
    static inline Event<bool, int> OnSleep;
    // Instant full recovery after the rewarded advert: energy, temperature and health to full.
    static inline Event<> OnFullRecovery;
    static inline Event<PlayerActionsTypes> OnStartSleepAction;

    // The context button at a shelter, with the minutes the energy needs to fill.
    void EnterSleepMode(Shelter* shelter, int recoveryTime);
    // The sleep window's buttons.
    void OnStartSleep();
    void OnRewardedSleep();
    void OnCancelSleep();

    bool IsSleeping() const { return _isSleeping; }
    // Asked while another time skip ran: the sleep starts when that one ends.
    bool IsWaitingForSkip() const { return _isWaitingForSkip; }
    int RecoveryTime() const { return _recoveryTime; }

    void SetEvents() override;
    void ClearEvents() override;
    void OnStartTutorial() override {}
    void OnUpdateTutorialState(const TutorialStateSetting&) override {}
    void OnFinishTutorial() override {}

    void Start() override;
    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<SleepHandler>& t);

private:
    void BeginSleep();
    void OnOtherSkipFinished();
    void OnFinishSleep();
    void GetRVSleep();
    void ExitSleepMode();
    void SendFirstSleep();
    SleepUI* Window() const;
    TimeSkipUI* Overlay() const;

    Handle<SleepUI> _sleepUI;
    Handle<TimeSkipUI> _timeSkipUI;
    int _recoveryTime = 0;
    bool _isSleeping = false;
    bool _isWaitingForSkip = false;
    EventConnections _wiring;
    // Only while a sleep runs or waits: the end of our own skip, or of the one we wait for.
    EventConnections _skipWiring;
};

} // namespace fp
