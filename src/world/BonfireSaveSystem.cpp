#include "world/BonfireSaveSystem.h"

#include "foundation/SaveSystem.h"

namespace fp {

FP_REGISTER(BonfireSaveSystem);
static const SaveSystem::SceneInstance slot{"BonfireSaveSystem", &BonfireSaveSystem::ClearInstance};

void BonfireSaveSystem::Save() {}
void BonfireSaveSystem::Load() {}

} // namespace fp
