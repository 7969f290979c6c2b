#include "world/BreakHandler.h"

#include "items/InventoryManager.h"
#include "items/ItemKinds.h"
#include "player/PlayerHandsView.h"

namespace fp {

void BreakHandler::Init(PlayerHandsView* hands, InventoryManager* inventory) {
    _hands = hands;
    _inventory = inventory;
}

bool BreakHandler::HasInstrumentInHand() const {
    if (!_inventory || !_inventory->ActiveSlot() || !_inventory->ActiveSlot()->HasItem()) return false;
    Item* item = _inventory->ActiveSlot()->GetItem();
    if (item->ItemType == ItemFilterType::Instrument) return true;
    return item->Is<Weapon>() && item->GetWeapon()->WeaponType == WeaponTypes::Knife;
}

bool BreakHandler::TryGetReadyToBreak(IBreakableObject* breakableObject) {
    if (_isReadyToBreak || !breakableObject || !HasInstrumentInHand()) return false;
    _target = breakableObject;
    _isReadyToBreak = true;
    if (_hands) _hands->OnStartHit();
    return true;
}

void BreakHandler::StopReadyToBreak() {
    _wasHitting = _isReadyToBreak;
    if (!_isReadyToBreak) return;
    _lastTarget = _target;
    _target = nullptr;
    _isReadyToBreak = false;
    if (_hands) _hands->OnStopHit();
}

// Gives back what the last StopReadyToBreak took: the remembered breakable becomes current again.
void BreakHandler::ContinueBreak() {
    if (!_wasHitting || !_lastTarget) return;
    _target = _lastTarget;
    _isReadyToBreak = true;
}

} // namespace fp
