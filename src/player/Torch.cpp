/*
 * Burns down the item in the active slot as game minutes pass, while the torch is held. Activate
 * subscribes to the clock once and lights the view; each minute event then passes the active check
 * and a counter before the inventory is asked to change the condition. The view reads the result
 * back through Health.
 */
#include "player/Torch.h"

#include "foundation/TimeSystem.h"
#include "items/InventoryManager.h"
#include "items/Slot.h"
#include "player/PlayerHandsView.h"
#include "player/TorchView.h"

namespace fp {

FP_REGISTER(Torch);

void Torch::Describe(TypeBuilder<Torch>& t) {
    t.Field("_lossPerEvent", &Torch::_lossPerEvent)
        .Field("_minutesPerEvent", &Torch::_minutesPerEvent)
        .Field("_view", &Torch::_view)
        .Field("_minutesCounter", &Torch::_minutesCounter)
        .Field("_isActive", &Torch::_isActive);
}

namespace {
// The torch burns the item the hands hold.
InventoryManager* HeldBy(const Torch& torch) {
    // The inventory is reached through the hands above the torch, so outside such a parent there
    // is nothing to burn and Health gives 0.
    const PlayerHandsView* hands = torch.GetComponentInParent<PlayerHandsView>();
    return hands ? hands->Inventory() : nullptr;
}
} // namespace

void Torch::Activate() {
    // The model waits hidden until it is first taken, so the clock is heard from then on.
    if (_wiring.Empty()) _wiring.Add(TimeSystem::NewMinute, this, &Torch::TryToUpdateTorchCondition);
    _isActive = true;
    if (TorchView* view = _view.Get()) view->OnAlive();
}

void Torch::Deactivate() {
    _isActive = false;
    if (TorchView* view = _view.Get()) view->OnDeath();
}

float Torch::Health() const {
    const InventoryManager* inventory = HeldBy(*this);
    const SlotPtr& held = inventory ? inventory->ActiveSlot() : nullptr;
    if (!held || !held->HasItem()) return 0;
    return static_cast<float>(held->Condition()) / 100.0f;
}

void Torch::TryToUpdateTorchCondition(int) {
    // Deactivate keeps the clock subscription, so this check is what stops burning while the torch
    // is put away.
    if (!_isActive) return;
    // With 3 minutes per event, counts 1 and 2 return here and the third minute burns and starts
    // over.
    if (++_minutesCounter < _minutesPerEvent) return;
    _minutesCounter = 0;
    InventoryManager* inventory = HeldBy(*this);
    if (!inventory) return;
    if (inventory->TryToChangeActiveSlotCondition(_lossPerEvent)) {
        _isActive = false;
        if (TorchView* view = _view.Get()) view->OnDeath();
    } else if (TorchView* view = _view.Get()) {
        view->UpdateHealth();
    }
}

} // namespace fp
