// Frostpath: the frost at the screen's edges while the player freezes: shown at once in a freeze
// zone, and otherwise each game minute while the temperature need is below a third.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "screens/UIMask.h"

namespace fp {

class TemperatureController;

class FrozenMaskUI : public UIMask {
    FP_TYPE(FrozenMaskUI, UIMask)
public:
    static constexpr float ValueToShowMask = 0.33f;

    void OnNewMinute(int);
    void OnEnterFreezeZone();
    // The mask stays until a minute finds the player warm enough.
    void OnExitFreezeZone() { _isInFreezeZone = false; }

    // Wired by the messages layer with the other HUD parts under it.
    void SetEvents();
    void ClearEvents() { _wiring.Reset(); }
    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<FrozenMaskUI>& t);

protected:
    void OnCreate() override;

private:
    TemperatureController* Temperature();

    Handle<TemperatureController> _temperatureController;
    bool _isInFreezeZone = false;
    EventConnections _wiring;
};

} // namespace fp
