/*
 * Stores the state of the listed pick-ups and gives it back, matching entries to pick-ups by list
 * position alone. Load hands each pick-up a copy of its stored entry, which the pick-up and
 * _records share from then on. Save and CheckRestoredObjects gather the states again before using
 * them. Between SetEvents and ClearEvents, the start of a time skip triggers the restore check.
 */
#include "items/CollectableObjectsSaveSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/GameRecords.h"
#include "foundation/TimeSystem.h"

#include <algorithm>

namespace fp {

FP_REGISTER(CollectableObjectsSaveSystem);

void CollectableObjectsSaveSystem::CollectableObjectsSaveClass::Describe(TypeBuilder<CollectableObjectsSaveClass>& t) {
    t.Field("CollectableObjectsDataList", &CollectableObjectsSaveClass::CollectableObjectsDataList);
}

void CollectableObjectsSaveSystem::Describe(TypeBuilder<CollectableObjectsSaveSystem>& t) {
    t.Field("_collectableObjectsList", &CollectableObjectsSaveSystem::_collectableObjectsList);
}

// The key follows the active scene at each call, so renaming a scene leaves its old record unread.
std::string CollectableObjectsSaveSystem::SaveKey() const { return SceneManager::ActiveSceneName() + Suffix; }

// The list holds the pick-ups' own states, so a pick-up taken after a load or a save is what the
// next restore check reads.
void CollectableObjectsSaveSystem::GatherRecords() {
    _records.clear();
    // A pick-up that no longer exists adds a null instead of being skipped, which keeps the
    // indexes equal to those of _collectableObjectsList.
    for (const Handle<CollectableResource>& c : _collectableObjectsList) _records.push_back(c ? c->Data() : nullptr);
}

void CollectableObjectsSaveSystem::Save() {
    GatherRecords();
    CollectableObjectsSaveClass wrapper;
    // A null state is written as a default, uncollected entry to hold its place: if the second of
    // three pick-ups is gone, the third is still saved at index 2.
    for (const CollectableResource::DataPtr& r : _records)
        wrapper.CollectableObjectsDataList.push_back(r ? *r : CollectableResource::CollectableObjectData{});
    // On a scene's first visit this runs in its first frame: the store encodes and writes it on its own thread.
    GameRecords::SaveLater(SaveKey(), wrapper);
}

void CollectableObjectsSaveSystem::Load() {
    const std::string key = SaveKey();
    if (!GameRecords::Exists(key)) {
        GatherRecords();
        return;
    }
    const auto stored = GameRecords::Load<CollectableObjectsSaveClass>(key, CollectableObjectsSaveClass{});
    const auto& entries = stored.CollectableObjectsDataList;
    if (entries.size() > _collectableObjectsList.size())
        Log::Warning("'{}' holds {} pick-ups but the scene lists {}; the extra entries are dropped at the next save", key,
                     entries.size(), _collectableObjectsList.size());
    // With 5 entries for 7 pick-ups, the first five are loaded and the last two keep the state
    // they have.
    const size_t n = std::min(entries.size(), _collectableObjectsList.size());
    for (size_t i = 0; i < n; ++i)
        if (CollectableResource* c = _collectableObjectsList[i].Get())
            c->InitializeData(std::make_shared<CollectableResource::CollectableObjectData>(entries[i]));
    // InitializeData has replaced the pick-ups' state objects, so pointers gathered before the
    // loop would be out of date.
    GatherRecords();
}

void CollectableObjectsSaveSystem::CheckRestoredObjects() {
    GatherRecords();
    // The index fits both lists because the records were gathered just above.
    for (size_t i = 0; i < _records.size(); ++i)
        if (_records[i] && _records[i]->IsCollected)
            if (CollectableResource* c = _collectableObjectsList[i].Get()) c->CheckToRestore();
}

void CollectableObjectsSaveSystem::SetEvents() {
    // The flag keeps a repeated call from attaching the handler twice.
    if (_isEventsSet) return;
    _isEventsSet = true;
    TimeSystem::OnStartSkipping.Attach(this, &CollectableObjectsSaveSystem::CheckRestoredObjects);
}

void CollectableObjectsSaveSystem::ClearEvents() {
    if (!_isEventsSet) return;
    _isEventsSet = false;
    TimeSystem::OnStartSkipping.Detach(this, &CollectableObjectsSaveSystem::CheckRestoredObjects);
}

} // namespace fp
