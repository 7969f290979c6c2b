/*
 * Shows the inherited mask on each outside damage event, schedules its hiding ShowSeconds later
 * and sends a heavy haptic pulse.
 */
#include "screens/DamageMaskUI.h"

#include "foundation/VibrateSystem.h"
#include "player/HealthController.h"

namespace fp {

FP_REGISTER(DamageMaskUI);

void DamageMaskUI::SetEvents() {
    // Dropping the old connections first keeps a repeated call from answering one blow twice.
    _wiring.Reset();
    _wiring.Add(HealthController::OnGettingOutsideDamage, this, &DamageMaskUI::TryToShowMask);
}

void DamageMaskUI::TryToShowMask() {
    UIMask::TryToShowMask();
    Invoke("TryToHideMask", ShowSeconds, [this] { TryToHideMask(); });
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Heavy);
}

} // namespace fp
