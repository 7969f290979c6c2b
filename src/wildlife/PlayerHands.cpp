/*
 * Walks from the player to the inventory, its active slot and the item, yielding null at the first
 * missing link, so callers need one check.
 */
#include "wildlife/PlayerHands.h"

#include "items/InventoryManager.h"
#include "items/Slot.h"
#include "player/PlayerManager.h"

namespace fp {

Item* ItemInPlayersHand() {
    const PlayerManager* player = PlayerManager::Instance();
    const InventoryManager* inventory = player ? player->Inventory() : nullptr;
    const Slot* slot = inventory && inventory->ActiveSlot() ? inventory->ActiveSlot().get() : nullptr;
    return slot && slot->HasItem() ? slot->GetItem() : nullptr;
}

} // namespace fp
