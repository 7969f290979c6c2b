// Frostpath: sleeping in a shelter. The needs and health listen to its events.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class Shelter;

class SleepHandler : public Component {
    FP_TYPE(SleepHandler, Component)
public:
    // (true, minutes) when a sleep starts; (false, 0) when it ends.
    static inline Event<bool, int> OnSleep;
    // Instant full recovery after the rewarded advert: energy, temperature and health to full.
    static inline Event<> OnFullRecovery;

    bool IsSleeping() const { return _isSleeping; }

    // The context button at a shelter: the sleep window and the time skip grow on this; for now
    // the minutes to recover are kept.
    virtual void EnterSleepMode(Shelter* /*shelter*/, int timeToRecovery) {
        _recoveryTime = timeToRecovery;
        ++_sleepRequests;
    }
    int SleepRequests() const { return _sleepRequests; }

    static void Describe(TypeBuilder<SleepHandler>& t);

protected:
    int _recoveryTime = 0;
    int _sleepRequests = 0;
    bool _isSleeping = false;
};

} // namespace fp
