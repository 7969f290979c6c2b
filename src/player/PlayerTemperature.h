// Frostpath: the player's own warmth offset in degrees, which the temperature need adds to the
// outside temperature every game minute: the worn clothes (less as they wear), the bonfire the
// player stands near, the temperature zones the player is inside and a torch in the hands.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "foundation/SingletonBehaviour.h"
#include "items/ClothesHandler.h"
#include "items/ItemKinds.h"

#include <vector>

namespace fp {

class BonfireWarmZone;
class Collider;
class CollisionHandler;
class InventoryManager;
class TemperatureController;
class TemperatureZone;

class PlayerTemperature : public Component, public IEventable {
    FP_TYPE(PlayerTemperature, Component)
public:
    // Clothes + bonfire + zones + held item.
    float Temperature() const { return _clothesTemperature + _warmZoneTemperature + _zonesTemperature + _bonusTemperature; }
    // The temperature need's normalized value (the special offers read it); 1 without a need.
    float TemperatureNeed() const;

    // The player entered or left a sub-zero zone that shows the frost overlay.
    static inline Event<> OnEnterFreezeZone;
    static inline Event<> OnExitFreezeZone;

    // Takes the clothes of the inventory and the player's trigger sensor.
    void Init(InventoryManager* inventory);
    InventoryManager* Inventory() const { return _inventory; }

    void UpdateClothesTemperature(const ClothesHandler::Places& clothSlots);
    // The warmth a cloth of warmth maxTemperature gives at its condition: full when new, and
    // 1 - ConditionDecreaserKoef of it when worn out.
    static float CalculateClothTemperature(float maxTemperature, float currentCondition);
    void OnGettingTool(Tool::ToolTypes toolType);
    void OnGettingWeapon(Weapon* weapon);
    void OnUnEquip();

    // The sensor's notifications: warm zones and temperature zones in and out.
    void OnZoneEnter(Collider& other);
    void OnZoneExit(Collider& other);

    BonfireWarmZone* CurrentWarmZone() const { return _currentWarmZone.Get(); }

    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }

    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<PlayerTemperature>& t);

private:
    Handle<TemperatureController> _temperatureNeed;
    Handle<BonfireWarmZone> _currentWarmZone;
    std::vector<Handle<TemperatureZone>> _temperatureZones;
    float _warmZoneTemperature = 0;
    float _clothesTemperature = 0;
    float _zonesTemperature = 0;
    float _bonusTemperature = 0;
    float _torchTemperature = 0;
    InventoryManager* _inventory = nullptr;
    Handle<CollisionHandler> _collisions;
    EventConnections _wiring;
    // The sensor's events, held from Init for the player's life: zones entered before the scene's
    // wiring still count.
    EventConnections _sensorWiring;
};

} // namespace fp
