#include "world/BreakableObjectsSaveSystem.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"
#include "foundation/TimeSystem.h"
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
            g_breakable = match::FindFirst<BreakableObjectsSaveSystem>();
            g_collectable = g_breakable ? g_breakable->GetComponent<CollectableObjectsSaveSystem>() : nullptr;
        },
    .save = &SaveBreakables,
    .load = [] { if (g_breakable) g_breakable->Load(); },
    .firstVisit = &SaveBreakables,
    .newGame = [] { DeleteSceneRecords(BreakableObjectsSaveSystem::Suffix); },
}};
static const SaveParticipant collectables{{
    .key = "CollectableObjectsData",
    .order = SaveOrder::Collectables,
    .save = &SaveCollectables,
    .load = [] { if (g_collectable) g_collectable->Load(); },
    .firstVisit = &SaveCollectables,
    .newGame = [] { DeleteSceneRecords(CollectableObjectsSaveSystem::Suffix); },
}};

void BreakableObjectsSaveSystem::BreakableObjectsSaveClass::Describe(TypeBuilder<BreakableObjectsSaveClass>& t) {
    t.Field("BreakableObjectsDataList", &BreakableObjectsSaveClass::BreakableObjectsDataList);
}

void BreakableObjectsSaveSystem::Describe(TypeBuilder<BreakableObjectsSaveSystem>& t) {
    t.Field("_breakableObjectsList", &BreakableObjectsSaveSystem::_breakableObjectsList);
}

std::string BreakableObjectsSaveSystem::SaveKey() const { return SceneManager::ActiveSceneName() + Suffix; }

// The list holds the breakables' own records, so a break is seen by the restore check at once.
void BreakableObjectsSaveSystem::GatherRecords() {
    _records.clear();
    for (const Handle<BreakableObject>& b : _breakableObjectsList) _records.push_back(b ? b->Data() : nullptr);
}

void BreakableObjectsSaveSystem::Save() {
    GatherRecords();
    BreakableObjectsSaveClass wrapper;
    for (const BreakableObject::DataPtr& r : _records) wrapper.BreakableObjectsDataList.push_back(r ? *r : BreakableObject::BreakableObjectData{});
    // On a scene's first visit this runs in its first frame: the store encodes and writes it on its own thread.
    GameRecords::SaveLater(SaveKey(), wrapper);
}

void BreakableObjectsSaveSystem::Load() {
    const std::string key = SaveKey();
    if (!GameRecords::Exists(key)) {
        GatherRecords();
        return;
    }
    const auto stored = GameRecords::Load<BreakableObjectsSaveClass>(key, BreakableObjectsSaveClass{});
    const size_t n = std::min(stored.BreakableObjectsDataList.size(), _breakableObjectsList.size());
    if (stored.BreakableObjectsDataList.size() > _breakableObjectsList.size())
        Log::Warning("'{}' holds {} breakables but the scene has {}; the extra entries are dropped at the next save", key,
                     stored.BreakableObjectsDataList.size(), _breakableObjectsList.size());
    for (size_t i = 0; i < n; ++i)
        if (BreakableObject* b = _breakableObjectsList[i].Get())
            b->InitializeData(std::make_shared<BreakableObject::BreakableObjectData>(stored.BreakableObjectsDataList[i]));
    GatherRecords();
}

void BreakableObjectsSaveSystem::CheckRestoredObjects() {
    GatherRecords();
    for (size_t i = 0; i < _records.size(); ++i)
        if (_records[i] && _records[i]->IsBroken)
            if (BreakableObject* b = _breakableObjectsList[i].Get()) b->CheckToRestore();
}

void BreakableObjectsSaveSystem::SetEvents() {
    if (_isEventsSet) return;
    _isEventsSet = true;
    TimeSystem::OnStartSkipping.Attach(this, &BreakableObjectsSaveSystem::CheckRestoredObjects);
}

void BreakableObjectsSaveSystem::ClearEvents() {
    if (!_isEventsSet) return;
    _isEventsSet = false;
    TimeSystem::OnStartSkipping.Detach(this, &BreakableObjectsSaveSystem::CheckRestoredObjects);
}

} // namespace fp
