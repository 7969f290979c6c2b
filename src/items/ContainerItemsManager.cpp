#include "items/ContainerItemsManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "foundation/LocalizationIDs.h"
#include "items/InventoryManager.h"
#include "items/ItemsContainer.h"

namespace fp {

FP_REGISTER(ContainerItemsManager);

void ContainerItemsManager::Describe(TypeBuilder<ContainerItemsManager>& t) {
    t.Field("_containerName", &ContainerItemsManager::_containerName)
        .Field("_panel", &ContainerItemsManager::_panel)
        .Field("_currentContainer", &ContainerItemsManager::_currentContainer)
        .Field("_isContainerOpen", &ContainerItemsManager::_isContainerOpen);
}

void ContainerItemsManager::Awake() {
    _inventory = GetGameObject().GetComponent<InventoryManager>();
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
}

ItemsContainer* ContainerItemsManager::Current() const { return _currentContainer.Get(); }

void ContainerItemsManager::SetContainer(ItemsContainer* container) {
    _currentContainer = Handle<ItemsContainer>(container);
    _isContainerOpen = container != nullptr;
    if (GameObject* panel = _panel.Get()) panel->SetActive(_isContainerOpen);
    if (!container) return;
    if (Text* title = _containerName.Get()) {
        const auto key = LocalizationIDFromKey(container->Name());
        title->SetText(key ? Localize(*key) : container->Name());
    }
    if (_inventory) _inventory->SetContainerSlots(container->ContainerSlots());
}

void ContainerItemsManager::OnCloseInventory() {
    if (ItemsContainer* container = Current(); container && _isContainerOpen && _inventory)
        container->SetSlots(_inventory->GetContainerSlots());
    _isContainerOpen = false;
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
    if (_inventory) _inventory->SetContainerSlots({});
}

float ContainerItemsManager::GetFreeSpace() const {
    const ItemsContainer* container = IsContainerOpen() ? Current() : nullptr;
    if (!container || !_inventory) return 0;
    return container->MaxWeight() - _inventory->ContainerCellsWeight();
}

bool ContainerItemsManager::CheckFreeSpaceForWeight(float weight) const {
    constexpr float tolerance = 1e-4f; // unit weights such as 0.1 add up with rounding
    return IsContainerOpen() && weight <= GetFreeSpace() + tolerance;
}

bool ContainerItemsManager::CheckContainerIsPlaceable() const {
    const ItemsContainer* container = IsContainerOpen() ? Current() : nullptr;
    return container && container->IsPlaceable();
}

} // namespace fp
