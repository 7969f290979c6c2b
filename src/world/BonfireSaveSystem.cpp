#include "world/BonfireSaveSystem.h"

#include "foundation/SaveParticipant.h"
#include "foundation/SaveSystem.h"

namespace fp {

FP_REGISTER(BonfireSaveSystem);
static const SaveSystem::SceneInstance slot{"BonfireSaveSystem", &BonfireSaveSystem::ClearInstance};

// On a scene's first visit its starting bonfires become their stored state.
static const SaveParticipant bonfires{
    SingletonSteps<BonfireSaveSystem>("Bonfire", SaveOrder::Bonfires, OnFirstVisit::Store, [] { DeleteSceneRecords("Bonfire"); })};

void BonfireSaveSystem::Save() {}
void BonfireSaveSystem::Load() {}

} // namespace fp
