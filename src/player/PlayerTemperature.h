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
    // The warmth offset in degrees that the temperature need adds to the outside temperature.
    float Temperature() const { return _temperature; }
    static void Describe(TypeBuilder<PlayerTemperature>& t) { t.Field("_temperature", &PlayerTemperature::_temperature); }

private:
    InventoryManager* _inventory = nullptr;
    float _temperature = 0;
};

} // namespace fp
