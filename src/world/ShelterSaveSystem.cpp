#include "world/ShelterSaveSystem.h"

#include "foundation/SaveSystem.h"

namespace fp {

FP_REGISTER(ShelterSaveSystem);
static const SaveSystem::SceneInstance slot{"ShelterSaveSystem", &ShelterSaveSystem::ClearInstance};

void ShelterSaveSystem::Save() {}
void ShelterSaveSystem::Load() {}

} // namespace fp
