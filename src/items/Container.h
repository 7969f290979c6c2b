// Frostpath: the saved shape of every item store (the backpack, the hotbar, each clothes place,
// world containers, the random chest and the shop's delivery box). Three parallel lists hold
// one entry per stack, except that a non-stackable stack of N writes N entries of one unit, so a
// saved pile of knives comes back as one cell per knife.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"
#include "items/Slot.h"

#include <vector>

namespace fp {

class ItemsList;

class Container {
    FP_RECORD(Container)
public:
    // The empty record, also the default for a key that may be missing.
    Container() = default;
    explicit Container(const std::vector<SlotPtr>& slots);
    // One clothes place: marked as trash, as the clothes records always were.
    explicit Container(const Slot& slot);
    Container(float maxWeight, const std::vector<SlotPtr>& slots, Vector3 position, Vector3 angle, bool isShop);

    const std::vector<int>& IDs() const { return _itemsIds; }
    const std::vector<int>& Counts() const { return _itemsCounts; }
    const std::vector<int>& Conditions() const { return _itemsConditions; }
    float MaxWeight() const { return _maxWeight; }
    Vector3 Position() const { return _position; }
    Vector3 Angle() const { return _angle; }

    // One cell per entry, in entry order. Entries naming no item of the registry or holding
    // fewer than one unit are dropped with a warning naming `key`, so a damaged record never
    // puts garbage in the backpack. Without `keepCondition` every cell comes back as new.
    template <class Cell>
    std::vector<SlotPtr> CreateCells(const ItemsList* items, std::string_view key, bool keepCondition = true) const;

    bool IsShop = false;
    bool IsTrash = false;
    bool IsSmallCrafted = false;
    bool IsLargeCrafted = false;

    static void Describe(TypeBuilder<Container>& t);

private:
    void Write(const std::vector<SlotPtr>& slots);
    void Write(const Slot& slot);
    // The entries that name a real item with at least one unit, as (item, count, condition).
    struct Entry {
        Item* item;
        int count;
        int condition;
    };
    std::vector<Entry> ValidEntries(const ItemsList* items, std::string_view key) const;

    std::vector<int> _itemsIds;
    std::vector<int> _itemsCounts;
    std::vector<int> _itemsConditions;
    float _maxWeight = 0;
    Vector3 _position{0, 0, 0};
    Vector3 _angle{0, 0, 0};
};

template <class Cell>
std::vector<SlotPtr> Container::CreateCells(const ItemsList* items, std::string_view key, bool keepCondition) const {
    std::vector<SlotPtr> cells;
    for (const Entry& e : ValidEntries(items, key))
        cells.push_back(std::make_shared<Cell>(e.item, e.count, keepCondition ? e.condition : Slot::FullCondition));
    return cells;
}

} // namespace fp
