// Registration of the world's item stores and the workbench, so scenes can name them, and the
// per-scene records of the containers: the scene's name and "Container" hold the count, that key
// with a four-digit index one container, in the order of the containers' names.
#include "items/Container.h"
#include "items/ItemsContainer.h"
#include "items/Workbench.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"

#include <algorithm>

namespace fp {
FP_REGISTER(Workbench);

namespace {

constexpr int MaxSceneContainers = 4096;

std::string CountKey() { return SceneManager::ActiveSceneName() + "Container"; }

// The designer's containers of the scene, by name (a stable order for the numbered records).
std::vector<ItemsContainer*> SceneContainers() {
    std::vector<ItemsContainer*> found;
    for (ItemsContainer* c : Engine::Current().FindAll<ItemsContainer>(true))
        if (c->Kind() != ContainerType::Trash && c->Kind() != ContainerType::Crafted_Small && c->Kind() != ContainerType::Crafted_Large)
            found.push_back(c);
    std::stable_sort(found.begin(), found.end(), [](const ItemsContainer* a, const ItemsContainer* b) { return a->Name() < b->Name(); });
    return found;
}

void SaveContainers() {
    const std::vector<ItemsContainer*> containers = SceneContainers();
    const std::string countKey = CountKey();
    GameRecords::SaveJson(countKey, Json(static_cast<int>(containers.size())));
    for (size_t i = 0; i < containers.size(); ++i)
        GameRecords::Save(SceneListRecordKey(countKey, static_cast<int>(i)), containers[i]->Record());
}

void LoadContainers() {
    const std::string countKey = CountKey();
    const std::optional<int> count = LoadSceneListCount(countKey, MaxSceneContainers, "containers");
    if (!count) return;
    const std::vector<ItemsContainer*> containers = SceneContainers();
    for (int i = 0; i < *count && i < static_cast<int>(containers.size()); ++i) {
        const std::string key = SceneListRecordKey(countKey, i);
        if (GameRecords::Exists(key)) containers[static_cast<size_t>(i)]->LoadRecord(GameRecords::Load<Container>(key));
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
