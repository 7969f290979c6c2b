// Frostpath: the scene's pick-ups that regrow, in the save cycle, stored under the scene's name
// followed by "CollectableObjectsData". Sits on the object of the scene's breakable-resource saver.
#pragma once

#include "foundation/SingletonBehaviour.h"
#include "items/CollectableResource.h"

#include <string>
#include <vector>

namespace fp {

class CollectableObjectsSaveSystem : public Component, public IEventable {
    FP_TYPE(CollectableObjectsSaveSystem, Component)
public:
    static constexpr const char* Suffix = "CollectableObjectsData";

    // The saved list: one state per listed pick-up, in list order.
    struct CollectableObjectsSaveClass {
        FP_RECORD(CollectableObjectsSaveClass)
        std::vector<CollectableResource::CollectableObjectData> CollectableObjectsDataList;
        static void Describe(TypeBuilder<CollectableObjectsSaveClass>& t);
    };

    // The scene's saved pick-ups; a position in this list is a pick-up's identity in the record.
    // Loot and stray arrows are made during play and never listed.
    std::vector<Handle<CollectableResource>> _collectableObjectsList;

    // Called by the save system in its fixed order.
    void Save();
    void Load();
    // When a time skip starts: the taken ones whose hours have passed come back.
    void CheckRestoredObjects();

    void SetEvents() override;
    void ClearEvents() override;

    // The states the list holds, shared with the pick-ups.
    const std::vector<CollectableResource::DataPtr>& Records() const { return _records; }

    static void Describe(TypeBuilder<CollectableObjectsSaveSystem>& t);

private:
    void GatherRecords();
    std::string SaveKey() const;

    std::vector<CollectableResource::DataPtr> _records;
    bool _isEventsSet = false;
};

} // namespace fp
