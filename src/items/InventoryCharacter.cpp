/*
 * Keeps the character model of the inventory screen in step with what the player holds and wears.
 * Opening the inventory shows the model and reads the active slot; later tool and weapon events
 * change the held object while the screen is open. Both routes end in Hold, which swaps the
 * visible object and sets the matching animator pose. Clothes and the bag follow their own events
 * and are updated whether or not the model is shown. SetEvents has to run first, as it finds the
 * inventory and makes the connections.
 */
#include "items/InventoryCharacter.h"

#include "economy/InAppSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/Item.h"
#include "items/ItemKinds.h"
#include "progression/ContextTutorialPanel.h"

namespace fp {

FP_REGISTER(InventoryCharacter);

void InventoryCharacter::Describe(TypeBuilder<InventoryCharacter>& t) {
    t.Field("_model", &InventoryCharacter::_model)
        .Field("_inventory", &InventoryCharacter::_inventory)
        .Field("_animator", &InventoryCharacter::_animator)
        .Field("_tools", &InventoryCharacter::_tools)
        .Field("_weapons", &InventoryCharacter::_weapons)
        .Field("_clothMeshes", &InventoryCharacter::_clothMeshes)
        .Field("_clothes", &InventoryCharacter::_clothes)
        .Field("_defaultBag", &InventoryCharacter::_defaultBag)
        .Field("_weightOfferBag", &InventoryCharacter::_weightOfferBag)
        .Field("_activeObject", &InventoryCharacter::_activeObject)
        .Field("_isContextTutorial", &InventoryCharacter::_isContextTutorial)
        .Field("_isActive", &InventoryCharacter::_isActive);
}

namespace {
// Must contain every state used in the two tables below, because ClearPose resets only these. A
// state left out would stay on after the next change of item.
constexpr std::string_view PoseStates[] = {InventoryCharacter::AxeState,   InventoryCharacter::PickaxeState, InventoryCharacter::TorchState,
                                           InventoryCharacter::KnifeState, InventoryCharacter::BowState,     InventoryCharacter::PistolState,
                                           InventoryCharacter::RifleState};
// Indexed by the numeric value of ToolTypes, as WeaponStates is by WeaponType, so the order here
// must follow those enums.
constexpr std::string_view ToolStates[] = {InventoryCharacter::AxeState, InventoryCharacter::PickaxeState, InventoryCharacter::TorchState};
constexpr std::string_view WeaponStates[] = {InventoryCharacter::KnifeState, InventoryCharacter::BowState, InventoryCharacter::PistolState,
                                             InventoryCharacter::RifleState};

// An index outside the list gives null, which Hold takes as nothing to show.
GameObject* At(const std::vector<Handle<GameObject>>& models, int index) {
    return index >= 0 && index < static_cast<int>(models.size()) ? models[static_cast<size_t>(index)].Get() : nullptr;
}
void SetShown(const Handle<GameObject>& g, bool shown) {
    if (GameObject* o = g.Get()) o->SetActive(shown);
}
} // namespace

void InventoryCharacter::SetEvents() {
    if (!_inventory) _inventory = Handle<InventoryManager>(GetGameObject().GetComponentInParent<InventoryManager>());
    _wiring.Reset();
    _wiring.Add(InventoryManager::OnGettingTool, this, &InventoryCharacter::OnGettingTool);
    _wiring.Add(InventoryManager::OnGettingWeapon, this, &InventoryCharacter::OnGettingWeapon);
    _wiring.Add(InventoryManager::OnClearActiveSlot, this, &InventoryCharacter::OnClearActiveSlot);
    _wiring.Add(InventoryView::OnOpenInventory, this, &InventoryCharacter::Show);
    _wiring.Add(InventoryView::OnCloseInventory, this, &InventoryCharacter::Hide);
    _wiring.Add(ContextTutorialPanel::OnShowInventoryStage, this, &InventoryCharacter::OnShowInventoryStage);
    _wiring.Add(ClothesHandler::OnClothesChanged, this, &InventoryCharacter::UpdateClothes);
    _wiring.Add(InAppSystem::OnPermanentWeightBonus, this, &InventoryCharacter::OnPermanentWeightBonus);
    // A bonus bought before these connections existed would not be heard through the event, so the
    // stored purchase is applied directly.
    if (const InAppSystem* store = InAppSystem::Instance(); store && store->OffersData.IsBought(SpecialOfferType::Weight))
        OnPermanentWeightBonus(store->OffersData.PermanentWeightSize);
}

void InventoryCharacter::Show() {
    // While the context tutorial flag is set, opening the inventory does not show the model. Hide
    // clears the flag, so the next opening works as usual.
    if (_isContextTutorial) return;
    // Must be set before the calls below, since OnGettingTool and OnGettingWeapon return at once
    // while it is false.
    _isActive = true;
    SetShown(_model, true);
    const InventoryManager* inventory = _inventory.Get();
    const Slot* hand = inventory ? inventory->ActiveSlot().get() : nullptr;
    Item* held = hand && hand->HasItem() ? hand->GetItem() : nullptr;
    if (held && held->ItemType == ItemFilterType::Instrument && held->Is<Tool>()) OnGettingTool(held->GetTool()->ToolType);
    else if (held && held->ItemType == ItemFilterType::Weapon && held->Is<Weapon>()) OnGettingWeapon(held->GetWeapon());
    else ClearPose();
}

void InventoryCharacter::Hide() {
    _isContextTutorial = false;
    _isActive = false;
    SetShown(_model, false);
}

void InventoryCharacter::OnGettingTool(Tool::ToolTypes tool) {
    // Changes made while the model is hidden are skipped; Show reads the active slot again on the
    // next opening.
    if (!_isActive) return;
    const int kind = static_cast<int>(tool);
    // A kind of 3 or more has no entry in ToolStates. Its model still appears if _tools has one,
    // but the pose stays cleared.
    Hold(At(_tools, kind), kind >= 0 && kind < 3 ? ToolStates[kind] : std::string_view());
}

void InventoryCharacter::OnGettingWeapon(Weapon* weapon) {
    if (!_isActive || !weapon) return;
    const int kind = static_cast<int>(weapon->WeaponType);
    Hold(At(_weapons, kind), kind >= 0 && kind < 4 ? WeaponStates[kind] : std::string_view());
}

void InventoryCharacter::Hold(GameObject* model, std::string_view state) {
    // The old object goes off before the new one comes on. In the opposite order, holding the same
    // model again would leave it hidden.
    if (GameObject* shown = _activeObject.Get()) shown->SetActive(false);
    _activeObject = Handle<GameObject>(model);
    if (model) model->SetActive(true);
    // All poses are cleared before one is set, so at most one of them is on at a time.
    ClearPose();
    if (Animator* animator = _animator.Get(); animator && !state.empty()) animator->SetBool(state, true);
}

void InventoryCharacter::ClearPose() {
    if (Animator* animator = _animator.Get())
        for (std::string_view state : PoseStates) animator->SetBool(state, false);
}

void InventoryCharacter::OnClearActiveSlot() {
    // The object is put away even while the model is hidden, so it is not still in hand at the
    // next opening. Only the animator reset waits for the active state.
    if (GameObject* shown = _activeObject.Get()) shown->SetActive(false);
    _activeObject = Handle<GameObject>();
    if (_isActive) ClearPose();
}

void InventoryCharacter::UpdateClothes(const ClothesHandler::Places& clothes) {
    for (int part = 0; part < static_cast<int>(clothes.size()); ++part) {
        const Slot* worn = clothes[static_cast<size_t>(part)].get();
        const Item* item = worn && worn->HasItem() ? worn->GetItem() : nullptr;
        for (int layer = 0; layer < ClothesLayersCount; ++layer) {
            // Meshes lie part by part, with the layers of a part side by side. With 3 layers, part
            // 2 layer 1 would be 2 * 3 + 1 = 7. _clothes uses the same index to name the item each
            // mesh belongs to.
            const size_t mesh = static_cast<size_t>(part * ClothesLayersCount + layer);
            if (mesh >= _clothMeshes.size()) continue;
            // A mesh shows only when its own item is worn in that part, so an empty slot hides all
            // the layers of the part.
            const bool shown = item && mesh < _clothes.size() && _clothes[mesh] == item;
            SetShown(_clothMeshes[mesh], shown);
        }
    }
}

// The amount plays no role here: any bonus swaps the default bag for the offer bag, and nothing in
// this class swaps it back.
void InventoryCharacter::OnPermanentWeightBonus(float /*amount*/) {
    SetShown(_defaultBag, false);
    SetShown(_weightOfferBag, true);
}

} // namespace fp
