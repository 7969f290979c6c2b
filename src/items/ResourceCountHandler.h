// Frostpath: how much of each resource the backpack holds, recomputed as a whole from the cells
// whenever the inventory reports a change (never updated incrementally). Crafting, the context
// button, the hands and shooting read the totals.
#pragma once

#include "items/Slot.h"

#include <unordered_map>
#include <vector>

namespace fp {

class ResourceCountHandler {
public:
    void UpdateCounters(const std::vector<SlotPtr>& slots);

    // Units of the stackable kinds the game counts by type; kinds are tested exactly.
    int Wood() const { return _wood; }
    int Branch() const { return _branch; }
    int Stone() const { return _stone; }
    int Iron() const { return _iron; }
    int Skin() const { return _skin; }
    int Bullets() const { return _bullets; }
    int Arrows() const { return _arrows; }
    int RawMeat() const { return _rawMeat; }
    int Water() const { return _water; }
    int Berries() const { return _berries; }
    int Mushrooms() const { return _mushrooms; }
    int PasswordNote() const { return _passwordNote; }
    int Batteries() const { return _batteries; }
    int Feathers() const { return _feathers; }
    int Coal() const { return _coal; }
    int DryBuckwheat() const { return _dryBuckwheat; }
    // A non-stackable knife or rifle lies in the backpack.
    bool Knife() const { return _havingKnife; }
    bool Rifle() const { return _havingRifle; }
    // One unit's restore value per stackable food cell, whatever the cell's quantity.
    float OverallHunger() const { return _overallHunger; }
    float OverallThirst() const { return _overallThirst; }

    // Units of one stackable item over the backpack.
    int GetCount(const Item* item) const;

private:
    int* ConsumableCounter(Consumable::ConsumableTypes type);

    int _wood = 0, _branch = 0, _stone = 0, _iron = 0, _skin = 0;
    int _bullets = 0, _arrows = 0, _rawMeat = 0, _water = 0, _berries = 0, _mushrooms = 0;
    int _passwordNote = 0, _batteries = 0, _feathers = 0;
    bool _havingKnife = false, _havingRifle = false;
    float _overallHunger = 0, _overallThirst = 0;
    int _coal = 0, _dryBuckwheat = 0;
    std::unordered_map<const Item*, int> _counts;
};

} // namespace fp
