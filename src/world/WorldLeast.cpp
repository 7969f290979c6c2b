/*
 * Registers two world components and describes the temperature manager's one listed field, its
 * current temperature.
 */
#include "world/BreakHandler.h"
#include "world/ExternalTemperatureManager.h"

namespace fp {

FP_REGISTER(BreakHandler);
FP_REGISTER(ExternalTemperatureManager);

void ExternalTemperatureManager::Describe(TypeBuilder<ExternalTemperatureManager>& t) {
    t.Field("_currentTemperature", &ExternalTemperatureManager::_currentTemperature);
}

} // namespace fp
