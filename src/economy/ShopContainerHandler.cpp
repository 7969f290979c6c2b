/*
 * Keeps the shop's pick-up container in step with its stored record. The record is read once, by
 * whichever of Start, Deliver or Save comes first, and _loaded guards that order. DeliverAnywhere
 * does the same job with no container in the scene by working on the record directly.
 */
#include "economy/ShopContainerHandler.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/GameRecords.h"
#include "items/Container.h"
#include "items/ItemsContainer.h"
#include "items/ItemsList.h"

namespace fp {

FP_REGISTER(ShopContainerHandler);

void ShopContainerHandler::Describe(TypeBuilder<ShopContainerHandler>&) {}

ItemsContainer* ShopContainerHandler::Container() const { return GetComponent<ItemsContainer>(); }

void ShopContainerHandler::Start() {
    // A delivery may have loaded already; loading again would put the stored stacks in place of
    // the current ones.
    if (!_loaded) Load();
}

void ShopContainerHandler::Load() {
    ItemsContainer* container = Container();
    if (!container) {
        Log::Error("ShopContainerHandler: no container on {}", GetGameObject().Name());
        return;
    }
    // Set only once a container was found, so a failed try is repeated by the next caller.
    _loaded = true;
    const auto record = GameRecords::Load<fp::Container>(_saveShopPrefix);
    // Emptied first, so the stored stacks replace what is there and are not added to it.
    container->SetSlots({});
    container->AddSlots(record.CreateCells<ContainerSlot>(ItemsList::Instance(), _saveShopPrefix, false));
}

namespace {
fp::Container ShopRecord(const std::vector<SlotPtr>& stacks) {
    return fp::Container(ShopContainerHandler::MaxWeight, stacks, Vector3{0, 0, 0}, Vector3{0, 0, 0}, true);
}
} // namespace

void ShopContainerHandler::Save() {
    ItemsContainer* container = Container();
    if (!container) return;
    if (!_loaded) Load(); // a delivery before the first frame must not drop what was stored
    if (!GameRecords::Save(_saveShopPrefix, ShopRecord(container->ContainerSlots())))
        Log::Error("ShopContainerHandler: the pick-up container could not be saved");
}

void ShopContainerHandler::Deliver(const std::vector<SlotPtr>& stacks) {
    // Must come before AddSlots: a load afterwards, such as the one in Save, would wipe the new
    // stacks.
    if (!_loaded) Load();
    if (ItemsContainer* container = Container()) container->AddSlots(stacks);
    Save();
}

ShopContainerHandler* ShopContainerHandler::Find() {
    // Without a running engine there is no scene to search, and the caller falls back to the
    // record.
    return Engine::TryCurrent() ? match::FindFirst<ShopContainerHandler>(true) : nullptr;
}

void ShopContainerHandler::DeliverAnywhere(const std::vector<SlotPtr>& stacks) {
    if (ShopContainerHandler* handler = Find()) {
        handler->Deliver(stacks);
        return;
    }
    // The save replaces the whole record, so the old stacks are read first and the new ones
    // appended: two stored and one delivered give three.
    const auto record = GameRecords::Load<fp::Container>(_saveShopPrefix);
    std::vector<SlotPtr> all = record.CreateCells<ContainerSlot>(ItemsList::Instance(), _saveShopPrefix, false);
    all.insert(all.end(), stacks.begin(), stacks.end());
    if (!GameRecords::Save(_saveShopPrefix, ShopRecord(all))) Log::Error("ShopContainerHandler: the delivery could not be saved");
}

} // namespace fp
