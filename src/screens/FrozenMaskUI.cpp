/*
 * Shows or hides the freezing mask from two sources: entering a freeze zone shows it at once, and
 * each new game minute compares the temperature with a threshold. The zone flag ties them
 * together, letting the zone hold the mask up whatever the reading is.
 */
#include "screens/FrozenMaskUI.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "foundation/TimeSystem.h"
#include "player/NeedController.h"
#include "player/PlayerTemperature.h"

namespace fp {

FP_REGISTER(FrozenMaskUI);

void FrozenMaskUI::Describe(TypeBuilder<FrozenMaskUI>& t) { t.Field("_isInFreezeZone", &FrozenMaskUI::_isInFreezeZone); }

void FrozenMaskUI::OnCreate() {
    _temperatureController = Handle<TemperatureController>(match::FindFirst<TemperatureController>(true));
}

// The needs may come into the scene after the HUD.
TemperatureController* FrozenMaskUI::Temperature() {
    // An empty handle triggers a new search on each call until a controller is found.
    if (!_temperatureController) OnCreate();
    return _temperatureController.Get();
}

void FrozenMaskUI::SetEvents() {
    _wiring.Reset();
    _wiring.Add(TimeSystem::NewMinute, this, &FrozenMaskUI::OnNewMinute);
    _wiring.Add(PlayerTemperature::OnEnterFreezeZone, this, &FrozenMaskUI::OnEnterFreezeZone);
    _wiring.Add(PlayerTemperature::OnExitFreezeZone, this, &FrozenMaskUI::OnExitFreezeZone);
}

void FrozenMaskUI::OnEnterFreezeZone() {
    _isInFreezeZone = true;
    TryToShowMask();
}

void FrozenMaskUI::OnNewMinute(int) {
    // In the zone a visible mask stays, even when the temperature is still above the threshold.
    if (_isInFreezeZone && IsMaskShowed()) return;
    const TemperatureController* temperature = Temperature();
    if (!temperature) return;
    // A reading exactly at the threshold hides the mask; with no controller the mask is left as it
    // was.
    if (temperature->Value() < ValueToShowMask) TryToShowMask();
    else TryToHideMask();
}

} // namespace fp
