#pragma once

#include "engine/core/Component.h"
#include "items/Slot.h"

#include <string>
#include <vector>

namespace fp {

class ItemsContainer;

// Frostpath: re-creates the boxes the player built from their saved records.
class InventoryCraftContainersHolder : public Component {
    FP_TYPE(InventoryCraftContainersHolder, Component)
public:
    ItemsContainer* CreatePreloadedContainer(const std::vector<Slot>& items, Vector3 pos, Vector3 angle, bool isSmallContainer);

    static void Describe(TypeBuilder<InventoryCraftContainersHolder>& t);

private:
    std::string _smallContainerTemplate;
    std::string _largeContainerTemplate;
    Handle<GameObject> _containers;
};

} // namespace fp
