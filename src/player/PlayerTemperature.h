// Frostpath: the player's body temperature. The hub gives it the inventory (clothes keep warm);
// the warming and cooling come with a later step.
#pragma once

#include "engine/core/GameObject.h"

namespace fp {

class InventoryManager;

class PlayerTemperature : public Component {
    FP_TYPE(PlayerTemperature, Component)
public:
    void Init(InventoryManager* inventory) { _inventory = inventory; }
    InventoryManager* Inventory() const { return _inventory; }
    static void Describe(TypeBuilder<PlayerTemperature>&) {}

private:
    InventoryManager* _inventory = nullptr;
};

} // namespace fp
