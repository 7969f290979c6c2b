// Frostpath: a region of a scene that warms or cools the player who stands in it (a warm hut, a
// cold wind). A zone below zero may also show the HUD's frost overlay.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class TemperatureZone : public Component {
    FP_TYPE(TemperatureZone, Component)
public:
    float Temperature() const { return _temperature; }
    bool FreezeUI() const { return _isNeedToShowFreezeUI; }

    static void Describe(TypeBuilder<TemperatureZone>& t) {
        t.Field("_temperature", &TemperatureZone::_temperature).Field("_isNeedToShowFreezeUI", &TemperatureZone::_isNeedToShowFreezeUI);
    }

private:
    float _temperature = 0;
    bool _isNeedToShowFreezeUI = true;
};

} // namespace fp
