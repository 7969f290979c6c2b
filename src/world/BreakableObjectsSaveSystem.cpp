#include "world/BreakableObjectsSaveSystem.h"


namespace fp {

FP_REGISTER(BreakableObjectsSaveSystem);


void BreakableObjectsSaveSystem::Save() {}
void BreakableObjectsSaveSystem::Load() {}

} // namespace fp
