/*
 * Decides what using an inventory slot does: clothes are worn, tools and weapons go to the hand,
 * and food is offered to the OnConsume listeners. Food is removed only if a listener answers Apply
 * through the callback, which works on the remembered slot and a success flag. Repair is a
 * separate path that wears down the kit and restores another slot.
 */
#include "player/ItemUsageController.h"

#include "items/InventoryManager.h"
#include "items/ItemKinds.h"
#include "items/Slot.h"
#include "engine/core/Time.h"

namespace fp {

void ItemUsageController::Use(const SlotPtr& slot) {
    if (!slot || !slot->HasItem()) return;
    _lastUsedSlot = slot;
    Item* item = slot->GetItem();
    if (item->Is<Cloth>()) {
        if (_inventory) _inventory->WearClothItem(slot, true);
        return;
    }
    // Ammunition is left out, so it also fails the food test below and using it does nothing.
    if (item->Is<Tool>() || (item->Is<Weapon>() && item->ItemType != ItemFilterType::Ammunition)) {
        TakeInHand(slot);
        return;
    }
    if (!item->Is<Food>()) return;

    _itemWasUseful = false;
    if (OnConsume.Empty()) return; // nobody to eat it: nothing is used up
    const ConsumeAnswer answer = [this](ConsumeResult result) { OnSuccessfulConsume(result); };
    OnConsume.Raise(*slot, answer);
    // Read as soon as Raise returns, so a listener has to answer during the event for the food to
    // be used up. Several Apply answers still remove just one piece.
    if (_itemWasUseful) {
        if (_inventory) _inventory->DeleteItem(slot, 1);
        _lastUsedSlot.reset();
    }
}

void ItemUsageController::TakeInHand(const SlotPtr& slot) {
    if (!_inventory) return;
    const float now = Time::realtimeSinceStartup();
    // Ignores a switch that follows the previous one too closely. A stored time of 0 means no
    // switch has happened yet, so the first is not delayed.
    if (now - _lastChangingWeaponTime <= ChangingWeaponMinDelay && _lastChangingWeaponTime > 0) return;
    const SlotPtr& hand = _inventory->ActiveSlot();
    // Item and condition are compared, so a second copy with different wear can still be taken.
    const bool sameCopy = hand && hand->GetItem() == slot->GetItem() && hand->Condition() == slot->Condition();
    if (sameCopy) return;
    _inventory->TakeActiveItem(slot);
    _lastChangingWeaponTime = now;
}

void ItemUsageController::Repair(const SlotPtr& repairTool, const SlotPtr& whoRepaired) {
    if (!repairTool || !repairTool->HasItem() || !repairTool->GetItem()->Is<fp::Repair>() || !whoRepaired) return;
    const fp::Repair* kit = repairTool->GetItem()->GetRepair();
    repairTool->ChangeCondition(-kit->LossPerUse);
    const SlotPtr& target = whoRepaired->LinkedSlot();
    // A linked slot is repaired in place of the given one, which then copies the new condition
    // from it.
    if (target && whoRepaired->HasItem()) {
        target->ChangeCondition(kit->RepairSize);
        whoRepaired->UpdateConditionFromLinkedSlot();
    } else {
        whoRepaired->ChangeCondition(kit->RepairSize);
    }
    if (_inventory) _inventory->RefreshInventoryView();
}

void ItemUsageController::OnSuccessfulConsume(ConsumeResult result) {
    if (result != ConsumeResult::Apply || !_lastUsedSlot) return;
    // The flag is still false on the first Apply only, so OnConsumeItem is raised once per use.
    if (!_itemWasUseful) OnConsumeItem.Raise(_lastUsedSlot->GetItem());
    _itemWasUseful = true;
}

} // namespace fp
