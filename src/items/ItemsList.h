// Frostpath: the registry of every item. An item's index in the list is its saved identifier, so
// the list's order is part of the save format: items are only ever appended. Every game scene
// holds the same list (the "ItemsList" template).
#pragma once

#include "foundation/SingletonBehaviour.h"
#include "items/Item.h"
#include "items/Slot.h"

#include <vector>

namespace fp {

class ItemsList : public SingletonBehaviour<ItemsList> {
    FP_TYPE(ItemsList, Component)
public:
    const std::vector<Item*>& Items() const { return _itemList; }
    // -1, after a developer log line, for an item the list does not hold.
    int GetItemID(const Item* item) const;
    // The item of a saved identifier, or none when the identifier is out of range.
    Item* ItemByID(int id) const;
    // For scenes and tests built in code; content sets the list through the designer field.
    void SetItems(std::vector<Item*> items) { _itemList = std::move(items); }

    static void Describe(TypeBuilder<ItemsList>& t);

private:
    std::vector<Item*> _itemList;
};

// Designer presets of item stacks: the starting inventories and the random chest's contents.
class StartInventoryItemsSettings : public Asset {
    FP_TYPE(StartInventoryItemsSettings, Asset)
public:
    std::vector<Slot> AddedItems;
    static void Describe(TypeBuilder<StartInventoryItemsSettings>& t);
};

} // namespace fp
