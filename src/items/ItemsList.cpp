/*
 * Translates between items and their positions in the list: GetItemID searches for the pointer,
 * ItemByID indexes after a range check.
 */
#include "items/ItemsList.h"

#include "engine/core/Log.h"
#include "foundation/SaveSystem.h"

#include <algorithm>

namespace fp {

FP_REGISTER(ItemsList);
FP_REGISTER(StartInventoryItemsSettings);
static const SaveSystem::SceneInstance itemsSlot{"ItemsList", &ItemsList::ClearInstance};

void ItemsList::Describe(TypeBuilder<ItemsList>& t) { t.Field("_itemList", &ItemsList::_itemList); }

void StartInventoryItemsSettings::Describe(TypeBuilder<StartInventoryItemsSettings>& t) {
    t.Field("AddedItems", &StartInventoryItemsSettings::AddedItems);
}

// The search is linear and compares pointers, so an item listed twice gets its first position. The
// -1 of a failed search passed to ItemByID gives null, so a failed lookup does not turn into
// another item.
int ItemsList::GetItemID(const Item* item) const {
    const auto it = std::find(_itemList.begin(), _itemList.end(), item);
    if (it == _itemList.end()) {
        Log::Warning("Добавьте предмет в ItemsList!");
        return -1;
    }
    return static_cast<int>(it - _itemList.begin());
}

Item* ItemsList::ItemByID(int id) const {
    return id >= 0 && id < static_cast<int>(_itemList.size()) ? _itemList[static_cast<size_t>(id)] : nullptr;
}

} // namespace fp
