// Frostpath: sleeping in a shelter. The needs and health listen to its events.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class SleepHandler : public Component {
    FP_TYPE(SleepHandler, Component)
public:
    // (true, minutes) when a sleep starts; (false, 0) when it ends.
    static inline Event<bool, int> OnSleep;
    // Instant full recovery after the rewarded advert: energy, temperature and health to full.
    static inline Event<> OnFullRecovery;

    bool IsSleeping() const { return _isSleeping; }

    static void Describe(TypeBuilder<SleepHandler>& t);

protected:
    int _recoveryTime = 0;
    bool _isSleeping = false;
};

} // namespace fp
