// Frostpath: the single gate for haptic pulses, so a burst of button presses cannot buzz the
// device continuously.
#pragma once

#include "foundation/SingletonBehaviour.h"

namespace fp {

enum class HapticPulseTypes { Light = 0, Medium = 1, Heavy = 2, Click = 3 };

class VibrateSystem : public SingletonBehaviour<VibrateSystem>, public IEventable {
    FP_TYPE(VibrateSystem, Component)
public:
    float _minTimeBetweenPulses = 0.1f; // designer: real seconds
    float _lastPulseTime = -1000.0f;     // real time of the last pulse

    // The only way to vibrate; nearly every button handler calls it with Light.
    void TryToPulse(HapticPulseTypes type);

    // The joystick's autorun gesture gives a light pulse once the joystick exists to raise it.
    void SetEvents() override {}
    void ClearEvents() override {}

    static void Describe(TypeBuilder<VibrateSystem>& t);
};

} // namespace fp

FP_ENUM_NAMES(fp::HapticPulseTypes, Light, Medium, Heavy, Click)
