// Frostpath: the outside temperature of a scene, in degrees.
#pragma once

#include "engine/core/GameObject.h"

namespace fp {

class ExternalTemperatureManager : public Component {
    FP_TYPE(ExternalTemperatureManager, Component)
public:
    float CurrentTemperature() const { return _currentTemperature; }
    void SetCurrentTemperature(float degrees) { _currentTemperature = degrees; }

    static void Describe(TypeBuilder<ExternalTemperatureManager>& t);

private:
    float _currentTemperature = 0;
};

} // namespace fp
