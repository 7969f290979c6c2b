// Frostpath: a structure built by inserting required items one by one (the bridge).
#pragma once

#include "engine/core/Component.h"

#include <optional>
#include <vector>

namespace fp {

class Item;

class BuildableObject : public Component {
    FP_TYPE(BuildableObject, Component)
public:
    struct Requirement {
        FP_RECORD(Requirement)
        Item* RequiredItem = nullptr;
        int RequiredCount = 1;
        int CurrentCount = 0;
        static void Describe(TypeBuilder<Requirement>& t);
    };
    std::vector<Requirement> _requirements;

    // Only while active: counts the item toward the first unmet requirement of it.
    void AddItem(Item* item, int count);
    // The items still missing, in requirement order; none when all are met or inactive.
    std::optional<std::vector<Item*>> GetCurrentRequiredItem() const;

    static void Describe(TypeBuilder<BuildableObject>& t);
};

} // namespace fp
