// Frostpath: what happens when the player uses an item. Consumption is a broadcast with
// answers: every need and the health each apply their share of the food and answer, and one
// unit is used up when at least one of them took it.
#pragma once

#include "engine/core/Event.h"
#include "player/ConsumeResult.h"

#include <functional>
#include <memory>

namespace fp {

class InventoryManager;
class Item;
class Slot;
using SlotPtr = std::shared_ptr<Slot>;

class ItemUsageController {
public:
    using ConsumeAnswer = std::function<void(ConsumeResult)>;

    // An offer of a food cell to every consumer; each answers once through the callback.
    static inline Event<const Slot&, const ConsumeAnswer&> OnConsume;
    // An item was consumed usefully (once per use).
    static inline Event<Item*> OnConsumeItem;

    explicit ItemUsageController(InventoryManager* inventory) : _inventory(inventory) {}

    // Seconds of real time between two changes of the held tool or weapon.
    static constexpr float ChangingWeaponMinDelay = 0.5f;

    // Food is offered to the consumers and one unit is removed when any took it; a cloth is
    // worn; a tool or weapon (not ammunition) is taken in hand. Other kinds do nothing.
    void Use(const SlotPtr& slot);
    // A repair kit restores another item: the kit wears by its loss, the target's backpack cell
    // gains the repair (within 0..100).
    void Repair(const SlotPtr& repairTool, const SlotPtr& whoRepaired);

private:
    void OnSuccessfulConsume(ConsumeResult result);

    InventoryManager* _inventory;
    void TakeInHand(const SlotPtr& slot);

    float _lastChangingWeaponTime = 0;
    SlotPtr _lastUsedSlot;
    bool _itemWasUseful = false;
};

} // namespace fp
