/*
 * Multiplies an hour curve by a day curve and clamps the product into a temperature. Start
 * computes it once, then subscribes to TimeSystem::NewHour, whose handler recomputes it. OnDestroy
 * unsubscribes, and _isEventsSet keeps the two balanced.
 */
#include "world/ExternalTemperatureManager.h"

#include "foundation/TimeSystem.h"

#include <algorithm>

namespace fp {

FP_REGISTER(ExternalTemperatureManager);

void ExternalTemperatureManager::Describe(TypeBuilder<ExternalTemperatureManager>& t) {
    t.Field("_currentTemperature", &ExternalTemperatureManager::_currentTemperature)
        .Field("_hoursCurve", &ExternalTemperatureManager::_hoursCurve).Field("_daysCurve", &ExternalTemperatureManager::_daysCurve)
        .Field("_minTemperature", &ExternalTemperatureManager::_minTemperature)
        .Field("_maxTemperature", &ExternalTemperatureManager::_maxTemperature).Field("_maxDays", &ExternalTemperatureManager::_maxDays);
}

void ExternalTemperatureManager::CalculateTemperature() {
    const TimeSystem* clock = TimeSystem::Instance();
    if (!clock) return;
    // Day 15 with _maxDays 30 evaluates the day curve at 0.5; a limit of zero or less uses 0
    // instead of dividing.
    const float days = _maxDays > 0 ? static_cast<float>(clock->ActiveDay()) / _maxDays : 0.0f;
    // std::clamp requires its low bound not to exceed the high one, so limits entered in reverse
    // are sorted first.
    const float lo = std::min(_minTemperature, _maxTemperature), hi = std::max(_minTemperature, _maxTemperature);
    _currentTemperature = std::clamp(_hoursCurve.Evaluate(clock->GetTimeNormalized()) * _daysCurve.Evaluate(days), lo, hi);
}

void ExternalTemperatureManager::OnNewHour(int) { CalculateTemperature(); }

void ExternalTemperatureManager::Start() {
    CalculateTemperature();
    if (_isEventsSet) return;
    _isEventsSet = true;
    TimeSystem::NewHour.Attach(this, &ExternalTemperatureManager::OnNewHour);
}

void ExternalTemperatureManager::OnDestroy() {
    if (!_isEventsSet) return;
    _isEventsSet = false;
    TimeSystem::NewHour.Detach(this, &ExternalTemperatureManager::OnNewHour);
}

} // namespace fp
