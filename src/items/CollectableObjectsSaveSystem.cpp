#include "items/CollectableObjectsSaveSystem.h"


namespace fp {

FP_REGISTER(CollectableObjectsSaveSystem);


void CollectableObjectsSaveSystem::Save() {}
void CollectableObjectsSaveSystem::Load() {}

} // namespace fp
