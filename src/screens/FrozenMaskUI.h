// Frostpath: the frost at the screen's edges while the player freezes: shown at once in a freeze
// zone, and otherwise each game minute while the temperature need is below a third.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "screens/UIMask.h"

namespace fp {

class TemperatureController;

class FrozenMaskUI : public UIMask, public IEventable {
    FP_TYPE(FrozenMaskUI, UIMask)
public:
    static constexpr float ValueToShowMask = 0.33f;

    void OnNewMinute(int);
    void OnEnterFreezeZone();
    // The mask stays until a minute finds the player warm enough.
    void OnExitFreezeZone() { _isInFreezeZone = false; }

    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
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
