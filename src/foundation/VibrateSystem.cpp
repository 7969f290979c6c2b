/*
 * Forwards pulse requests to the device's haptics, dropping those that come while vibration is
 * switched off or too soon after the last pulse sent.
 */
#include "foundation/VibrateSystem.h"

#include "engine/core/Time.h"
#include "engine/services/OutsideServices.h"
#include "foundation/Settings.h"

namespace fp {

FP_REGISTER(VibrateSystem);

void VibrateSystem::Describe(TypeBuilder<VibrateSystem>& t) {
    t.Field("_minTimeBetweenPulses", &VibrateSystem::_minTimeBetweenPulses).Field("_lastPulseTime", &VibrateSystem::_lastPulseTime);
}

void VibrateSystem::TryToPulse(HapticPulseTypes type) {
    const Settings* settings = Settings::Instance();
    if (!settings || !settings->Vibrate()) return;
    const float now = Time::realtimeSinceStartup();
    // Strictly more than the gap must pass: with 0.1, a pulse at 5.00 blocks one at 5.05 and
    // allows one at 5.20.
    if (!(now - _lastPulseTime > _minTimeBetweenPulses)) return;
    HapticKind kind = HapticKind::LightImpact;
    switch (type) {
    case HapticPulseTypes::Light: kind = HapticKind::LightImpact; break;
    case HapticPulseTypes::Medium: kind = HapticKind::MediumImpact; break;
    case HapticPulseTypes::Heavy: kind = HapticKind::HeavyImpact; break;
    case HapticPulseTypes::Click: kind = HapticKind::Selection; break;
    }
    OutsideServices::Device().Haptic(kind);
    // Stamped only after a pulse was sent, so refused requests do not prolong the wait.
    _lastPulseTime = now;
}

} // namespace fp
