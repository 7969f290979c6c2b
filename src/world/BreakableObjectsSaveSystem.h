// Frostpath: the scene's breakable resources (trees, rocks, crates) in the save cycle, stored
// under the scene's name followed by "BreakableObjectsData". Its object also carries the
// scene's pick-up and story-object savers.
#pragma once

#include "foundation/SingletonBehaviour.h"
#include "world/BreakableObject.h"

#include <vector>

namespace fp {

class BreakableObjectsSaveSystem : public Component, public IEventable {
    FP_TYPE(BreakableObjectsSaveSystem, Component)
public:
    static constexpr const char* Suffix = "BreakableObjectsData";

    // The saved list: the breakables' own records, in the order of the scene's list.
    struct BreakableObjectsSaveClass {
        FP_RECORD(BreakableObjectsSaveClass)
        std::vector<BreakableObject::BreakableObjectData> BreakableObjectsDataList;
        static void Describe(TypeBuilder<BreakableObjectsSaveClass>& t);
    };

    // Every breakable of the scene; a position in this list is a breakable's identity in the record.
    std::vector<Handle<BreakableObject>> _breakableObjectsList;

    // Called by the save system in its fixed order.
    void Save();
    void Load();
    // When a time skip starts: the broken ones whose hours have passed stand again.
    void CheckRestoredObjects();

    void SetEvents() override;
    void ClearEvents() override;

    // The records the list holds, shared with the breakables.
    const std::vector<BreakableObject::DataPtr>& Records() const { return _records; }

    static void Describe(TypeBuilder<BreakableObjectsSaveSystem>& t);

private:
    void GatherRecords();
    std::string SaveKey() const;

    std::vector<BreakableObject::DataPtr> _records;
    bool _isEventsSet = false;
};

} // namespace fp
