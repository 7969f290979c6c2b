/*
 * Holds thrown stacks in _trashItems until OnCloseInventory has MakeBag turn them into one
 * container in the world. From then until RegisterBag runs 0.33 seconds later, _droppingBag is set
 * and TryToAddItem puts stacks straight into that bag. Clearing the handle starts the next round
 * of gathering. Saved bags come back through CreatePreloadedContainer, which skips this cycle.
 */
#include "items/InventoryTrashHolder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "items/Item.h"
#include "items/ItemsContainer.h"
#include "player/PlayerManager.h"

namespace fp {

FP_REGISTER(InventoryTrashHolder);

void InventoryTrashHolder::Describe(TypeBuilder<InventoryTrashHolder>& t) {
    t.Field("_containerTemplate", &InventoryTrashHolder::_containerTemplate);
}

namespace {
Transform* Holder(Handle<GameObject>& holder) {
    if (!holder) holder = Handle<GameObject>(Engine::Current().CreateObject("Loaded Containers"));
    holder->GetTransform().SetAsLastSibling();
    return &holder->GetTransform();
}
} // namespace

bool InventoryTrashHolder::TryToAddItem(const SlotPtr& s) {
    if (!s || !s->HasItem() || s->Quantity() < 1) return false;
    if (ItemsContainer* bag = _droppingBag.Get()) {
        bag->AddSlot(*s);
        bag->ExtendMaxWeight(s->Weight());
        return true;
    }
    // Items match by pointer. A gathered 5 and a thrown 3 become one stack of 8, and the thrown
    // slot itself is not kept.
    if (s->GetItem()->IsStackable)
        for (const SlotPtr& gathered : _trashItems)
            if (gathered->GetItem() == s->GetItem()) {
                gathered->AddQuantity(s->Quantity());
                return true;
            }
    _trashItems.push_back(s);
    return true;
}

void InventoryTrashHolder::OnCloseInventory() {
    if (_trashItems.empty() || _droppingBag) return;
    ItemsContainer* bag = MakeBag();
    if (!bag) return; // the stacks stay gathered for a bag that can be made
    _droppingBag = Handle<ItemsContainer>(bag);
    Invoke("RegisterBag", RegisterDelay, [this] { RegisterBag(); });
}

ItemsContainer* InventoryTrashHolder::MakeBag() {
    ItemsContainer* bag = ItemsContainer::MakeFromTemplate(_containerTemplate, "trash bag");
    if (!bag) return nullptr;
    const PlayerManager* player = PlayerManager::Instance();
    const Transform& from = player ? player->GetTransform() : GetTransform();
    const Vector3 forward = from.Forward();
    Transform& place = bag->GetTransform();
    place.SetParent(Holder(_containers), false);
    // Only the horizontal part of the facing counts. From (10, 0, 5) facing (0, 0, 1) the bag
    // appears at (10, 0.5, 7).
    place.SetPosition(from.Position() +
                      Vector3(TrashContainerSpawnDistance * forward.x, SpawnHeight, TrashContainerSpawnDistance * forward.z));
    std::vector<Slot> stacks;
    // The slots are copied by value, so the bag no longer shares them with whoever threw them.
    for (const SlotPtr& s : _trashItems) stacks.push_back(*s);
    _trashItems.clear();
    bag->CreateContainer(stacks);
    bag->EnablePhysic();
    return bag;
}

void InventoryTrashHolder::RegisterBag() { _droppingBag.Reset(); }

ItemsContainer* InventoryTrashHolder::CreatePreloadedContainer(const std::vector<Slot>& items, Vector3 pos, Vector3 angle) {
    ItemsContainer* bag = ItemsContainer::MakeFromTemplate(_containerTemplate, "trash bag");
    if (bag) bag->RestoreAt(Holder(_containers), items, pos, angle);
    return bag;
}

} // namespace fp
