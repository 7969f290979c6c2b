/*
 * Turns slots into a record of three parallel lists, where one index gives an entry's item id,
 * count and condition, and turns such a record back into items. The constructors fill the lists
 * through Write. ValidEntries resolves the ids against a registry and drops what it cannot use,
 * leaving the record itself unchanged.
 */
#include "items/Container.h"

#include "engine/core/Log.h"
#include "items/ItemsList.h"

#include <algorithm>

namespace fp {

void Container::Describe(TypeBuilder<Container>& t) {
    t.Field("_itemsIds", &Container::_itemsIds)
        .Field("_itemsCounts", &Container::_itemsCounts)
        .Field("_itemsConditions", &Container::_itemsConditions)
        .Field("_maxWeight", &Container::_maxWeight)
        .Field("_position", &Container::_position)
        .Field("_angle", &Container::_angle)
        .Field("IsShop", &Container::IsShop)
        .Field("IsTrash", &Container::IsTrash)
        .Field("IsSmallCrafted", &Container::IsSmallCrafted)
        .Field("IsLargeCrafted", &Container::IsLargeCrafted);
}

Container::Container(const std::vector<SlotPtr>& slots) { Write(slots); }

Container::Container(const Slot& slot) : IsTrash(true) { Write(slot); }

Container::Container(float maxWeight, const std::vector<SlotPtr>& slots, Vector3 position, Vector3 angle, bool isShop)
    : IsShop(isShop), _maxWeight(maxWeight), _position(position), _angle(angle) {
    Write(slots);
}

void Container::Write(const std::vector<SlotPtr>& slots) {
    // Null and empty slots leave no entry, so the record keeps the order of the items but not
    // their cell positions.
    for (const SlotPtr& slot : slots)
        if (slot) Write(*slot);
}

void Container::Write(const Slot& slot) {
    if (!slot.HasItem()) return;
    const ItemsList* registry = ItemsList::Instance();
    const int id = registry ? registry->GetItemID(slot.GetItem()) : -1;
    // A stack of 12 stackable units becomes one entry with count 12, while 3 units of a
    // non-stackable item become three entries of count 1, each with the slot's condition.
    const bool perUnit = !slot.GetItem()->IsStackable;
    const int entries = perUnit ? slot.Quantity() : 1;
    for (int i = 0; i < entries; ++i) {
        // The three lists must grow together, since reading pairs them by index.
        _itemsIds.push_back(id);
        _itemsCounts.push_back(perUnit ? 1 : slot.Quantity());
        _itemsConditions.push_back(slot.Condition());
    }
}

std::vector<Container::Entry> Container::ValidEntries(const ItemsList* items, std::string_view key) const {
    std::vector<Entry> entries;
    // Lists of 4, 4 and 3 values give three entries; the unmatched fourth values are ignored.
    const size_t n = std::min({_itemsIds.size(), _itemsCounts.size(), _itemsConditions.size()});
    if (n != std::max({_itemsIds.size(), _itemsCounts.size(), _itemsConditions.size()}))
        Log::Warning("Record '{}': its lists differ in length; the {} complete entries are read", key, n);
    for (size_t i = 0; i < n; ++i) {
        // Without a registry no id can be resolved, so every entry is dropped with a warning.
        Item* item = items ? items->ItemByID(_itemsIds[i]) : nullptr;
        if (!item || _itemsCounts[i] < 1) {
            Log::Warning("Record '{}': entry {} (item {}, count {}) names no item or no units; dropped", key, i,
                         _itemsIds[i], _itemsCounts[i]);
            continue;
        }
        // A stored condition of -5 is read as 0 and one above full as full. The count has no upper
        // bound here.
        entries.push_back({item, _itemsCounts[i], std::clamp(_itemsConditions[i], 0, Slot::FullCondition)});
    }
    return entries;
}

} // namespace fp
