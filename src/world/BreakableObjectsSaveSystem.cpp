#include "world/BreakableObjectsSaveSystem.h"

#include "engine/core/Engine.h"
#include "foundation/SaveParticipant.h"
#include "items/CollectableObjectsSaveSystem.h"

namespace fp {

FP_REGISTER(BreakableObjectsSaveSystem);

namespace {
// The scene's saver object, found when the scene's restore begins: the breakable-resource saver
// and the pick-up saver that sits beside it. A scene without one saves neither.
Handle<BreakableObjectsSaveSystem> g_breakable;
Handle<CollectableObjectsSaveSystem> g_collectable;

void SaveBreakables() {
    if (g_breakable) g_breakable->Save();
}
void SaveCollectables() {
    if (g_collectable) g_collectable->Save();
}
} // namespace

// On a scene's first visit its starting resources and pick-ups become their stored state.
static const SaveParticipant breakables{{
    .key = "BreakableObjectsData",
    .order = SaveOrder::Breakables,
    .enterScene =
        [] {
            g_breakable = Engine::Current().FindFirst<BreakableObjectsSaveSystem>();
            g_collectable = g_breakable ? g_breakable->GetComponent<CollectableObjectsSaveSystem>() : nullptr;
        },
    .save = &SaveBreakables,
    .load = [] { if (g_breakable) g_breakable->Load(); },
    .firstVisit = &SaveBreakables,
    .newGame = [] { DeleteSceneRecords("BreakableObjectsData"); },
}};
static const SaveParticipant collectables{{
    .key = "CollectableObjectsData",
    .order = SaveOrder::Collectables,
    .save = &SaveCollectables,
    .load = [] { if (g_collectable) g_collectable->Load(); },
    .firstVisit = &SaveCollectables,
    .newGame = [] { DeleteSceneRecords("CollectableObjectsData"); },
}};

void BreakableObjectsSaveSystem::Save() {}
void BreakableObjectsSaveSystem::Load() {}

} // namespace fp
