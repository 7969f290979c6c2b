// Frostpath: the world container open in the inventory window. While the window is open its
// container cells are the container's own cells; closing the window hands them back. It answers
// whether stacks may go in and how much weight is free, always from the cells themselves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace fp {

class ContainerItemsView;
class InventoryManager;
class ItemsContainer;
class Text;

class ContainerItemsManager : public Component {
    FP_TYPE(ContainerItemsManager, Component)
public:
    // Binds the container and puts its cells into the window.
    void SetContainer(ItemsContainer* container);
    // The window closed: the container takes the cells that hold items back.
    void OnCloseInventory();
    bool IsContainerOpen() const { return _isContainerOpen && Current(); }
    ItemsContainer* Current() const;

    float GetFreeSpace() const;
    // Inclusive: a stack that exactly fills the container fits. No container has no room.
    bool CheckFreeSpaceForWeight(float weight) const;
    bool CheckContainerIsPlaceable() const;
    // Everything the backpack can carry leaves the open container.
    void TakeAllClick();
    // The window's container cells changed: the panel's weight bar and take-all button follow them.
    void UpdatePanel();

    // The daily random chest was opened (the context tutorial listens).
    static inline Event<> OnOpenRandomChest;

    void Awake() override;
    static void Describe(TypeBuilder<ContainerItemsManager>& t);

private:
    Handle<Text> _containerName;
    Handle<GameObject> _panel;
    InventoryManager* _inventory = nullptr;
    ContainerItemsView* _itemsView = nullptr;
    Handle<ItemsContainer> _currentContainer;
    bool _isContainerOpen = false;
};

} // namespace fp
