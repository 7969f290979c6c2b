/*
 * Plays the click first and the haptic pulse second, skipping either whose system has no instance.
 */
#include "progression/ButtonFeedback.h"

#include "foundation/VibrateSystem.h"
#include "screens/SoundSystem.h"

namespace fp {

void ButtonFeedback() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (VibrateSystem* vibrate = VibrateSystem::Instance()) vibrate->TryToPulse(HapticPulseTypes::Light);
}

} // namespace fp
