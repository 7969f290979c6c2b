// Registration of the world's item stores and the workbench, so scenes can name them, and the
// per-scene records of the containers: the scene's name and "Container" hold the count, that key
// with a four-digit index one container. The designer's chests come first in the order of their
// names, then the dropped bags and built boxes, which a load finds beyond the scene's chests and
// re-creates from their kind, place and angles.
#include "items/Container.h"
#include "items/InventoryCraftContainersHolder.h"
#include "items/InventoryTrashHolder.h"
#include "items/ItemsContainer.h"
#include "items/ItemsList.h"
#include "items/Workbench.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"

#include <algorithm>

namespace fp {
FP_REGISTER(Workbench);

namespace {

constexpr int MaxSceneContainers = 4096;

std::string CountKey() { return SceneManager::ActiveSceneName() + "Container"; }

bool IsDropped(ContainerType kind) {
    return kind == ContainerType::Trash || kind == ContainerType::Crafted_Small || kind == ContainerType::Crafted_Large;
}

// Every store of the scene by name. Shop, tutorial and random chests keep no record here: the
// shop and the random chest have their own, a tutorial chest starts full at every entry.
std::vector<ItemsContainer*> SortedContainers() {
    std::vector<ItemsContainer*> found = match::FindAll<ItemsContainer>(true);
    std::stable_sort(found.begin(), found.end(), [](const ItemsContainer* a, const ItemsContainer* b) { return a->Name() < b->Name(); });
    return found;
}

std::vector<ItemsContainer*> SceneChests(const std::vector<ItemsContainer*>& sorted) {
    std::vector<ItemsContainer*> chests;
    for (ItemsContainer* c : sorted)
        if (c->Kind() == ContainerType::Predefined && c->GetGameObject().ActiveInHierarchy()) chests.push_back(c);
    return chests;
}

void SaveContainers() {
    const std::vector<ItemsContainer*> sorted = SortedContainers();
    std::vector<ItemsContainer*> containers = SceneChests(sorted);
    for (ItemsContainer* c : sorted)
        if (IsDropped(c->Kind())) containers.push_back(c);
    const std::string countKey = CountKey();
    GameRecords::SaveJson(countKey, Json(static_cast<int>(containers.size())));
    for (size_t i = 0; i < containers.size(); ++i) {
        Container record = containers[i]->Record();
        record.IsTrash = containers[i]->Kind() == ContainerType::Trash;
        record.IsSmallCrafted = containers[i]->Kind() == ContainerType::Crafted_Small;
        record.IsLargeCrafted = containers[i]->Kind() == ContainerType::Crafted_Large;
        GameRecords::Save(SceneListRecordKey(countKey, static_cast<int>(i)), record);
    }
}

std::vector<Slot> Stacks(const Container& record, const std::string& key) {
    std::vector<Slot> stacks;
    for (const SlotPtr& cell : record.CreateCells<Slot>(ItemsList::Instance(), key)) stacks.push_back(*cell);
    return stacks;
}

void LoadContainers() {
    const std::string countKey = CountKey();
    const std::optional<int> count = LoadSceneListCount(countKey, MaxSceneContainers, "containers");
    if (!count) return;
    const std::vector<ItemsContainer*> chests = SceneChests(SortedContainers());
    auto* trash = match::FindFirst<InventoryTrashHolder>(true);
    auto* crafted = match::FindFirst<InventoryCraftContainersHolder>(true);
    for (int i = 0; i < *count; ++i) {
        const std::string key = SceneListRecordKey(countKey, i);
        const Container record = GameRecords::Load<Container>(key);
        if (record.IsShop) continue;
        if (i < static_cast<int>(chests.size())) {
            if (GameRecords::Exists(key)) chests[static_cast<size_t>(i)]->LoadRecord(record);
        } else if (record.IsTrash) {
            if (trash) trash->CreatePreloadedContainer(Stacks(record, key), record.Position(), record.Angle());
            else Log::Warning("'{}' is a trash bag but the scene has no trash holder to re-create it", key);
        } else if (record.IsSmallCrafted || record.IsLargeCrafted) {
            if (crafted) crafted->CreatePreloadedContainer(Stacks(record, key), record.Position(), record.Angle(), record.IsSmallCrafted);
            else Log::Warning("'{}' is a built box but the scene has no holder to re-create it", key);
        }
    }
}

} // namespace

// A new game forgets each scene's container count; the numbered records stay, unread without it.
static const SaveParticipant containers{{
    .key = "Container",
    .order = SaveOrder::Containers,
    .save = SaveContainers,
    .load = LoadContainers,
    .newGame = [] { DeleteSceneRecords("Container"); },
}};
static const SaveParticipant randomChest{{
    .key = "RandomChestData",
    .order = SaveOrder::RandomChest,
    .newGame = [] { GameRecords::DeleteIfExists("RandomChestData"); },
}};
} // namespace fp
