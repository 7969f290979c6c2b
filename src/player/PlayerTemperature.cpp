/*
 * Keeps the separate parts of the player's warmth up to date, so the total can be summed whenever
 * it is asked for. The sensor's enter and exit events maintain the current bonfire and the list of
 * zones, while the per-frame update turns the bonfire into degrees. Clothing and inventory events
 * set the remaining two parts. Init has to come before SetEvents, which reads the inventory and
 * sensor stored there and catches up on whatever happened before the wiring.
 */
#include "player/PlayerTemperature.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "items/Slot.h"
#include "player/CollisionHandler.h"
#include "player/NeedController.h"
#include "player/TemperatureZone.h"
#include "world/BonfireWarmZone.h"

#include <algorithm>

namespace fp {

FP_REGISTER(PlayerTemperature);
FP_REGISTER(TemperatureZone);

void PlayerTemperature::Describe(TypeBuilder<PlayerTemperature>& t) {
    t.Field("_currentWarmZone", &PlayerTemperature::_currentWarmZone)
        .Field("_warmZoneTemperature", &PlayerTemperature::_warmZoneTemperature)
        .Field("_clothesTemperature", &PlayerTemperature::_clothesTemperature)
        .Field("_zonesTemperature", &PlayerTemperature::_zonesTemperature)
        .Field("_bonusTemperature", &PlayerTemperature::_bonusTemperature)
        .Field("_torchTemperature", &PlayerTemperature::_torchTemperature);
}

float PlayerTemperature::TemperatureNeed() const { return _temperatureNeed ? _temperatureNeed->Value() : 1.0f; }

void PlayerTemperature::Init(InventoryManager* inventory) {
    _inventory = inventory;
    _collisions = CollisionHandler::Instance();
    // The hub may wire the player before the sensor on the same body has registered itself.
    if (!_collisions) _collisions = GetGameObject().GetComponentInChildren<CollisionHandler>(true);
    // Old connections go first, so a second Init does not leave each zone event handled twice.
    _sensorWiring.Reset();
    if (_collisions) {
        _sensorWiring.Add(_collisions->OnCollisionEnter, this, &PlayerTemperature::OnZoneEnter);
        _sensorWiring.Add(_collisions->OnCollisionExit, this, &PlayerTemperature::OnZoneExit);
    }
}

// Wear is linear: the missing share of the condition, scaled by ConditionDecreaserKoef, comes off
// the full warmth. If the maximum were 100 and the factor 0.5, a cloth of warmth 10 at condition
// 40 would give 10 - 0.5 * 0.6 * 10 = 7.
float PlayerTemperature::CalculateClothTemperature(float maxTemperature, float currentCondition) {
    const float max = static_cast<float>(ClothesHandler::MaxConditionValue);
    return maxTemperature - ClothesHandler::ConditionDecreaserKoef * ((max - currentCondition) / max) * maxTemperature;
}

// Sums from zero on every change instead of adjusting the old value, so a cloth taken off leaves
// nothing behind. Empty slots and items that are not cloth are passed over.
void PlayerTemperature::UpdateClothesTemperature(const ClothesHandler::Places& clothSlots) {
    float sum = 0;
    for (const SlotPtr& slot : clothSlots) {
        if (!slot || !slot->HasItem() || !slot->GetItem()->Is<Cloth>()) continue;
        sum += CalculateClothTemperature(slot->GetItem()->GetCloth()->Temperature, static_cast<float>(slot->Condition()));
    }
    _clothesTemperature = sum;
}

// Any tool but the torch clears the bonus, so swapping the torch for another tool ends its warmth
// even without an unequip in between.
void PlayerTemperature::OnGettingTool(Tool::ToolTypes toolType) {
    _bonusTemperature = toolType == Tool::ToolTypes::Torch ? _torchTemperature : 0.0f;
}

void PlayerTemperature::OnGettingWeapon(Weapon*) { _bonusTemperature = 0; }

void PlayerTemperature::OnUnEquip() { _bonusTemperature = 0; }

// Asked again each frame because the bonfire's warmth depends on where the player stands.
void PlayerTemperature::Update() {
    BonfireWarmZone* zone = _currentWarmZone.Get();
    _warmZoneTemperature = zone ? zone->GetTemperature(GetTransform().Position()) : 0.0f;
}

void PlayerTemperature::OnZoneEnter(Collider& other) {
    GameObject& g = other.GetGameObject();
    if (auto* warm = g.GetComponent<BonfireWarmZone>()) {
        // The zone entered last replaces the earlier one, so overlapping bonfires do not add up.
        _currentWarmZone = Handle<BonfireWarmZone>(warm);
        return;
    }
    auto* zone = g.GetComponent<TemperatureZone>();
    if (!zone) return;
    // Forget zones destroyed while the player stood in them; their offsets went with them.
    std::erase_if(_temperatureZones, [](const Handle<TemperatureZone>& h) { return !h; });
    // A repeated enter for a listed zone must not add its offset again.
    if (std::any_of(_temperatureZones.begin(), _temperatureZones.end(), [zone](const auto& h) { return h.Get() == zone; })) return;
    _temperatureZones.emplace_back(zone);
    // Offsets of overlapping zones add up: -10 and -5 give -15, and leaving the first brings it
    // back to -5. The exit subtracts what the zone reports at that time, so the sum balances only
    // if the value has not changed since the enter.
    _zonesTemperature += zone->Temperature();
    if (zone->Temperature() < 0 && zone->FreezeUI()) OnEnterFreezeZone.Raise();
}

void PlayerTemperature::OnZoneExit(Collider& other) {
    GameObject& g = other.GetGameObject();
    if (auto* warm = g.GetComponent<BonfireWarmZone>()) {
        // Leaving another warm zone than the current one changes nothing.
        if (_currentWarmZone.Get() == warm) _currentWarmZone.Reset();
        return;
    }
    auto* zone = g.GetComponent<TemperatureZone>();
    if (!zone) return;
    auto it = std::find_if(_temperatureZones.begin(), _temperatureZones.end(), [zone](const auto& h) { return h.Get() == zone; });
    // A zone that was never counted has nothing to take back, so neither the sum nor the frost
    // event is touched.
    if (it == _temperatureZones.end()) return;
    _temperatureZones.erase(it);
    _zonesTemperature -= zone->Temperature();
    if (zone->Temperature() < 0 && zone->FreezeUI()) OnExitFreezeZone.Raise();
}

void PlayerTemperature::SetEvents() {
    _wiring.Reset();
    _temperatureNeed = match::FindFirst<TemperatureController>(true);
    _wiring.Add(ClothesHandler::OnClothesChanged, this, &PlayerTemperature::UpdateClothesTemperature);
    // The sensor may already be at a bonfire by now, and its enter event will not come again.
    if (_collisions && _collisions->Bonfire()) _currentWarmZone = Handle<BonfireWarmZone>(_collisions->BonfireZone());
    _wiring.Add(InventoryManager::OnGettingWeapon, this, &PlayerTemperature::OnGettingWeapon);
    _wiring.Add(InventoryManager::OnClearActiveSlot, this, &PlayerTemperature::OnUnEquip);
    _wiring.Add(InventoryManager::OnGettingTool, this, &PlayerTemperature::OnGettingTool);
    if (!_inventory) return;
    // The clothes put on while the scene loaded raised their change before this wiring existed.
    UpdateClothesTemperature(_inventory->Clothes().Clothes());
    // The item already in the hands: a torch warms, a tool or weapon does not, no item does not;
    // any other kind leaves the value as it was.
    const SlotPtr& held = _inventory->ActiveSlot();
    Item* item = held && held->HasItem() ? held->GetItem() : nullptr;
    if (!item) _bonusTemperature = 0;
    else if (item->ItemType == ItemFilterType::Instrument)
        _bonusTemperature = item->Is<Tool>() && item->GetTool()->ToolType == Tool::ToolTypes::Torch ? _torchTemperature : 0.0f;
    else if (item->ItemType == ItemFilterType::Weapon) _bonusTemperature = 0;
}

void PlayerTemperature::OnDestroy() {
    _wiring.Reset();
    _sensorWiring.Reset();
}

} // namespace fp
