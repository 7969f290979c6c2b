#include "world/ShelterSaveSystem.h"

#include "foundation/SaveParticipant.h"
#include "foundation/SaveSystem.h"

namespace fp {

FP_REGISTER(ShelterSaveSystem);
static const SaveSystem::SceneInstance slot{"ShelterSaveSystem", &ShelterSaveSystem::ClearInstance};

// On a scene's first visit its starting shelters become their stored state.
static const SaveParticipant shelters{
    SingletonSteps<ShelterSaveSystem>("Shelter", SaveOrder::Shelters, OnFirstVisit::Store, [] { DeleteSceneRecords("Shelter"); })};

void ShelterSaveSystem::Save() {}
void ShelterSaveSystem::Load() {}

} // namespace fp
