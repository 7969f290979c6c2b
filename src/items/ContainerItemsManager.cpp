/*
 * Binds a world container to the inventory window and unbinds it again. SetContainer shows the
 * panel, puts the container's cells into the InventoryManager and gives the container the view for
 * its weight display; OnCloseInventory takes the cells out again and passes them to
 * CloseContainer. In between, the weight queries and UpdatePanel work on the cells the
 * InventoryManager holds. A container counts as open while the flag is set and its handle still
 * resolves.
 */
#include "items/ContainerItemsManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameRecords.h"
#include "foundation/LocalizationIDs.h"
#include "items/ContainerItemsView.h"
#include "items/InventoryManager.h"
#include "items/ItemsContainer.h"
#include "items/Slot.h"

#include <algorithm>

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
    _itemsView = GetGameObject().GetComponentInChildren<ContainerItemsView>(true);
    if (_itemsView) _itemsView->Init(this);
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
}

ItemsContainer* ContainerItemsManager::Current() const { return _currentContainer.Get(); }

void ContainerItemsManager::SetContainer(ItemsContainer* container) {
    _currentContainer = Handle<ItemsContainer>(container);
    // The flag is set before the rest because CheckContainerIsPlaceable, called further down for
    // the weight view, answers false while no container counts as open. A null container lowers
    // the flag, hides the panel and stops there, leaving the window's cells as they were.
    _isContainerOpen = container != nullptr;
    if (GameObject* panel = _panel.Get()) panel->SetActive(_isContainerOpen);
    if (!container) return;
    if (_itemsView) _itemsView->HideExtraMoneyRVButton();
    if (Text* title = _containerName.Get()) {
        const auto key = LocalizationIDFromKey(container->Name());
        title->SetText(Localize(key ? *key : LocalizationIDs::Crate_DefaultCrate));
    }
    if (_inventory) _inventory->SetContainerSlots(container->ContainerSlots());
    container->SetWeightView(_itemsView, CheckContainerIsPlaceable());
    if (container->Kind() == ContainerType::Random) OnOpenRandomChest.Raise();
}

void ContainerItemsManager::OnCloseInventory() {
    // The old flag is kept because _currentContainer is not cleared on closing: on a second close
    // Current() can still return the container, which without wasOpen would be handed the window's
    // emptied cell list.
    const bool wasOpen = _isContainerOpen;
    _isContainerOpen = false;
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
    if (!_inventory) return;
    // The cells must be fetched before the next line empties the window, or the container would
    // get an empty list back.
    std::vector<SlotPtr> cells = _inventory->GetContainerSlots();
    _inventory->SetContainerSlots({});
    ItemsContainer* container = Current();
    if (!container || !wasOpen) return;
    if (container->Kind() != ContainerType::Random) {
        container->CloseContainer(std::move(cells)); // an emptied bag leaves the world here
        return;
    }
    // The random chest writes what is left in it; what was taken is in the backpack. Both go to
    // disk together, so a crash between them can neither lose the items nor give them twice.
    GameRecords::SaveScope batch;
    container->CloseContainer(std::move(cells));
    _inventory->SaveInventoryData();
}

float ContainerItemsManager::GetFreeSpace() const {
    const ItemsContainer* container = IsContainerOpen() ? Current() : nullptr;
    if (!container || !_inventory) return 0;
    // Not clamped: a limit of 10 with 7.5 in the cells gives 2.5, and cells weighing 11 give -1.
    return container->MaxWeight() - _inventory->ContainerCellsWeight();
}

bool ContainerItemsManager::CheckFreeSpaceForWeight(float weight) const {
    constexpr float tolerance = 1e-4f; // unit weights such as 0.1 add up with rounding
    // The open test is needed beside the weight: without a container GetFreeSpace returns 0, and a
    // weightless stack would pass.
    return IsContainerOpen() && weight <= GetFreeSpace() + tolerance;
}

void ContainerItemsManager::TakeAllClick() {
    if (_inventory) _inventory->TakeAllFromContainer();
}

void ContainerItemsManager::UpdatePanel() {
    if (!IsContainerOpen() || !_inventory) return;
    if (CheckContainerIsPlaceable()) Current()->ShowCarriedWeight(_inventory->ContainerCellsWeight());
    if (!_itemsView) return;
    const auto& cells = _inventory->ContainerItems();
    _itemsView->ShowTakeAllButton(std::any_of(cells.begin(), cells.end(), [](const SlotPtr& cell) { return cell && cell->HasItem(); }));
}

bool ContainerItemsManager::CheckContainerIsPlaceable() const {
    const ItemsContainer* container = IsContainerOpen() ? Current() : nullptr;
    return container && container->IsPlaceable();
}

} // namespace fp
