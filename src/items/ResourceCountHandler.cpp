/*
 * Totals the backpack by exact item and by the kinds the game asks for. UpdateCounters starts from
 * zero and walks the cells once, adding stackable items to _counts and to a counter of their type,
 * while knives and rifles that don't stack only set flags. The getters therefore describe the
 * cells as they were at the last call.
 */
#include "items/ResourceCountHandler.h"

namespace fp {

// The counter of a consumable type; none for the types nothing counts (quest items).
int* ResourceCountHandler::ConsumableCounter(Consumable::ConsumableTypes type) {
    using T = Consumable::ConsumableTypes;
    // The returned pointer leads into this object, so the caller adds to the member directly. A
    // type with no counter gives null, yet its units are still counted per item in _counts.
    switch (type) {
    case T::Wood: return &_wood;
    case T::Branch: return &_branch;
    case T::Stone: return &_stone;
    case T::Iron: return &_iron;
    case T::Skin: return &_skin;
    case T::RawMeat: return &_rawMeat;
    case T::Feather: return &_feathers;
    case T::TinderFungus: return &_mushrooms;
    case T::DryBuckwheat: return &_dryBuckwheat;
    case T::Coal: return &_coal;
    case T::QuestItem: return nullptr;
    }
    return nullptr;
}

// The whole object is reset first, the item map included, so a second call with the same cells
// gives the same totals instead of doubling them. Null and empty cells are skipped.
void ResourceCountHandler::UpdateCounters(const std::vector<SlotPtr>& slots) {
    *this = ResourceCountHandler{};
    for (const SlotPtr& cell : slots) {
        if (!cell || !cell->HasItem()) continue;
        Item* item = cell->GetItem();
        const int units = cell->Quantity();
        if (!item->IsStackable) {
            if (item->Is<Weapon>()) {
                const WeaponTypes type = item->GetWeapon()->WeaponType;
                _havingKnife = _havingKnife || type == WeaponTypes::Knife;
                _havingRifle = _havingRifle || type == WeaponTypes::Rifle;
            }
            // Items that don't stack never reach _counts, so GetCount gives 0 for them even when
            // they are in the backpack.
            continue;
        }
        // Cells of one item add up: 20 and 15 units make 35.
        _counts[item] += units;
        if (item->Is<Consumable>()) {
            if (int* counter = ConsumableCounter(item->GetConsumable()->ConsumableType)) *counter += units;
        } else if (item->Is<Weapon>()) {
            const Weapon* weapon = item->GetWeapon();
            // For ammunition the weapon type tells which weapon it serves, so rifle units are
            // bullets and bow units arrows. Other stackable weapons keep only their entry in
            // _counts.
            if (item->ItemType != ItemFilterType::Ammunition) continue;
            if (weapon->WeaponType == WeaponTypes::Rifle) _bullets += units;
            if (weapon->WeaponType == WeaponTypes::Bow) _arrows += units;
        } else if (item->Is<Food>()) {
            const Food* food = item->GetFood();
            if (food->FoodType == Food::FoodTypes::Water) _water += units;
            if (food->FoodType == Food::FoodTypes::Berries) _berries += units;
            _overallHunger += food->HungerValue();
            _overallThirst += food->ThirstValue();
        } else if (item->Is<Misc>()) {
            const Misc::MiscTypes type = item->GetMisc()->MiscType;
            if (type == Misc::MiscTypes::CipherNote) _passwordNote += units;
            if (type == Misc::MiscTypes::Battery) _batteries += units;
        }
    }
}

int ResourceCountHandler::GetCount(const Item* item) const {
    // Looks up without inserting; an item that was not counted, null included, gives 0.
    const auto it = _counts.find(item);
    return it == _counts.end() ? 0 : it->second;
}

} // namespace fp
