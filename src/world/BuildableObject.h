// Frostpath: a structure built by inserting required items one by one (the bridge).
#pragma once

#include "foundation/SaveableBehaviour.h"

#include <optional>
#include <vector>

namespace fp {

class Item;

void ClearStoryRecord(const char* key);

// A story object: its one record lives under a fixed key, deleted by the new-game wipe.
class BuildableObject : public SaveableBehaviour {
    FP_TYPE(BuildableObject, SaveableBehaviour)
public:
    static constexpr const char* RecordKey = "Scene05_BuildableBridge";
    static void Clear() { ClearStoryRecord(RecordKey); }

    struct Requirement {
        FP_RECORD(Requirement)
        Item* RequiredItem = nullptr;
        int RequiredCount = 1;
        int CurrentCount = 0;
        static void Describe(TypeBuilder<Requirement>& t);
    };
    std::vector<Requirement> _requirements;

    // Every requirement met.
    static inline Event<> OnBuildComplete;

    // Only while active: counts the item toward the first unmet requirement of it.
    void AddItem(Item* item, int count);
    // The items still missing, in requirement order; none when all are met or inactive.
    std::optional<std::vector<Item*>> GetCurrentRequiredItem() const;

    static void Describe(TypeBuilder<BuildableObject>& t);
};

} // namespace fp
