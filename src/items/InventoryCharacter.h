// Frostpath: the character beside the clothes places in the inventory window, dressed in what
// the player wears and holding the item in hand. It shows while the window is open, unless the
// context lesson about the craft panel has the window this time. The figure is laid out inside
// the character drop zone, so the player drops onto what they see.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "items/ClothesHandler.h"

#include <string_view>
#include <vector>

namespace fp {

class Animator;
class InventoryManager;
class Item;
class Weapon;

class InventoryCharacter : public Component {
    FP_TYPE(InventoryCharacter, Component)
public:
    // Meshes per body part (head, body, legs, feet): mesh i x 4 + j shows cloth item i x 4 + j.
    static constexpr int ClothesLayersCount = 4;
    // The pose parameters, one per held kind.
    static constexpr std::string_view AxeState = "Axe", PickaxeState = "Pickaxe", TorchState = "Torch", KnifeState = "Knife",
                                      BowState = "Bow", PistolState = "Pistol", RifleState = "Rifle";

    // Wired by the inventory store along with its own events.
    void SetEvents();
    void ClearEvents() { _wiring.Reset(); }

    void Show();
    void Hide();
    void OnGettingTool(Tool::ToolTypes tool);
    void OnGettingWeapon(Weapon* weapon);
    void OnClearActiveSlot();
    void UpdateClothes(const ClothesHandler::Places& clothes);
    void OnPermanentWeightBonus(float amount);
    // The context lesson's craft step: the preview stays away until the window closed once.
    void OnShowInventoryStage() { _isContextTutorial = true; }

    bool IsActive() const { return _isActive; }

    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<InventoryCharacter>& t);

private:
    void Hold(GameObject* model, std::string_view state);
    void ClearPose();

    // Designer data.
    Handle<GameObject> _model;
    Handle<InventoryManager> _inventory; // the inventory the preview sits in, unless set
    Handle<Animator> _animator;
    std::vector<Handle<GameObject>> _tools;   // by Tool::ToolTypes
    std::vector<Handle<GameObject>> _weapons; // by WeaponTypes
    std::vector<Handle<GameObject>> _clothMeshes;
    std::vector<Item*> _clothes;
    Handle<GameObject> _defaultBag, _weightOfferBag;

    Handle<GameObject> _activeObject;
    bool _isContextTutorial = false;
    bool _isActive = false;
    EventConnections _wiring;
};

} // namespace fp
