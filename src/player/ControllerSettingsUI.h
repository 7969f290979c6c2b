// Frostpath: the root of the touch-control layer; the joystick, the look field and the run
// button live under it.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"

namespace fp {

class ControllerSettingsUI : public Component {
    FP_TYPE(ControllerSettingsUI, Component)
public:
    static void Describe(TypeBuilder<ControllerSettingsUI>&) {}
};

// A designer asset kept for the control layer's data; nothing reads it.
class ControlSettings : public Asset {
    FP_TYPE(ControlSettings, Asset)
public:
    static void Describe(TypeBuilder<ControlSettings>&) {}
};

} // namespace fp
