// Frostpath: the stacks the player throws away. They are gathered while the window is open and
// dropped as a trash bag in front of the player when it closes, so nothing thrown is lost: the
// bag can be opened, emptied (then it goes) and is saved with the scene.
#pragma once

#include "engine/core/Component.h"
#include "items/Slot.h"

#include <string>
#include <vector>

namespace fp {

class ItemsContainer;

class InventoryTrashHolder : public Component {
    FP_TYPE(InventoryTrashHolder, Component)
public:
    static constexpr float TrashContainerSpawnDistance = 2.0f;
    static constexpr float SpawnHeight = 0.5f;
    // A new bag is registered for saving once it has had this long to leave the player's hands.
    static constexpr float RegisterDelay = 0.33f;

    // Gathers a thrown stack (joining an equal stackable one); false for no stack.
    bool TryToAddItem(const SlotPtr& s);
    // The window closed: what was gathered becomes a bag.
    void OnCloseInventory();
    // A saved bag, frozen where it was saved.
    ItemsContainer* CreatePreloadedContainer(const std::vector<Slot>& items, Vector3 pos, Vector3 angle);

    const std::vector<SlotPtr>& TrashItems() const { return _trashItems; }

    static void Describe(TypeBuilder<InventoryTrashHolder>& t);

private:
    ItemsContainer* MakeBag();
    void RegisterBag();

    std::string _containerTemplate;
    Handle<GameObject> _containers;
    std::vector<SlotPtr> _trashItems;
    // The bag being dropped: stacks thrown before it is registered go straight into it.
    Handle<ItemsContainer> _droppingBag;
};

} // namespace fp
