// Frostpath: the outside temperature of a scene, in degrees: an hour-of-day curve times a curve
// over the days, recomputed every game hour; the temperature need reads it.
#pragma once

#include "engine/core/Curve.h"
#include "engine/core/GameObject.h"

namespace fp {

class ExternalTemperatureManager : public Component {
    FP_TYPE(ExternalTemperatureManager, Component)
public:
    Curve _hoursCurve = Curve::Constant(1);  // over the fraction of the day, 0..1
    Curve _daysCurve = Curve::Constant(0);   // over day ÷ _maxDays
    float _minTemperature = -40;
    float _maxTemperature = 10;
    float _maxDays = 30;

    float CurrentTemperature() const { return _currentTemperature; }
    void SetCurrentTemperature(float degrees) { _currentTemperature = degrees; }
    void CalculateTemperature();
    void OnNewHour(int hour);

    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<ExternalTemperatureManager>& t);

private:
    float _currentTemperature = 0;
    bool _isEventsSet = false;
};

} // namespace fp
