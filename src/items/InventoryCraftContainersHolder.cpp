/*
 * Turns a saved box back into a scene object: one of two templates, chosen by size, makes the box,
 * which then restores its items, position and angle under a parent object shared by the boxes made
 * here.
 */
#include "items/InventoryCraftContainersHolder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "items/ItemsContainer.h"

namespace fp {

FP_REGISTER(InventoryCraftContainersHolder);

void InventoryCraftContainersHolder::Describe(TypeBuilder<InventoryCraftContainersHolder>& t) {
    t.Field("_smallContainerTemplate", &InventoryCraftContainersHolder::_smallContainerTemplate)
        .Field("_largeContainerTemplate", &InventoryCraftContainersHolder::_largeContainerTemplate);
}

ItemsContainer* InventoryCraftContainersHolder::CreatePreloadedContainer(const std::vector<Slot>& items, Vector3 pos, Vector3 angle,
                                                                         bool isSmallContainer) {
    ItemsContainer* box = ItemsContainer::MakeFromTemplate(isSmallContainer ? _smallContainerTemplate : _largeContainerTemplate, "built box");
    if (!box) return nullptr;
    // The parent is made on first need and only once the box exists, so a failed template leaves
    // no empty parent.
    if (!_containers) _containers = Handle<GameObject>(Engine::Current().CreateObject("Crafted Containers"));
    _containers->GetTransform().SetAsLastSibling();
    box->RestoreAt(&_containers->GetTransform(), items, pos, angle);
    return box;
}

} // namespace fp
