#include "player/ItemUsageController.h"

#include "items/InventoryManager.h"
#include "items/ItemKinds.h"
#include "items/Slot.h"

namespace fp {

void ItemUsageController::Use(const SlotPtr& slot) {
    if (!slot || !slot->HasItem()) return;
    _lastUsedSlot = slot;
    if (!slot->GetItem()->Is<Food>()) return;

    _itemWasUseful = false;
    if (OnConsume.Empty()) return; // nobody to eat it: nothing is used up
    const ConsumeAnswer answer = [this](ConsumeResult result) { OnSuccessfulConsume(result); };
    OnConsume.Raise(*slot, answer);
    if (_itemWasUseful) {
        if (_inventory) _inventory->DeleteItem(slot, 1);
        _lastUsedSlot.reset();
    }
}

void ItemUsageController::OnSuccessfulConsume(ConsumeResult result) {
    if (result != ConsumeResult::Apply || !_lastUsedSlot) return;
    if (!_itemWasUseful) OnConsumeItem.Raise(_lastUsedSlot->GetItem());
    _itemWasUseful = true;
}

} // namespace fp
