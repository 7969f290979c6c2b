#include "progression/QuestSystem.h"

#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"
#include "foundation/SaveSystem.h"
#include "foundation/SaveableBehaviour.h"

namespace fp {

FP_REGISTER(Quest);
FP_REGISTER(QuestSystem);
static const SaveSystem::SceneInstance questSlot{"QuestSystem", &QuestSystem::ClearInstance};

// The service record is the quest chain's own bookkeeping, gone with a new game.
static const SaveParticipant questRecords{SingletonSteps<QuestSystem>(QuestSystem::PlayerDataKey, SaveOrder::Quests, OnFirstVisit::Restore, [] {
    GameRecords::DeleteIfExists(QuestSystem::PlayerDataKey);
    GameRecords::DeleteIfExists("QuestSystemServiceData");
})};

// Story objects are active during their quest: they follow the chain's events.
static const bool storyObjectsFollowQuests = [] {
    SaveableBehaviour::Quests = {&QuestSystem::OnNewQuest, &QuestSystem::OnLoadQuestSystem, &QuestSystem::OnCompleteAllQuests};
    return true;
}();

void QuestSystem::Describe(TypeBuilder<QuestSystem>& t) {
    t.Field("_quests", &QuestSystem::_quests);
    t.Method("Initialize", &QuestSystem::Initialize);
}

void QuestSystem::Load() {
    _data = GameRecords::Load<QuestSystemPlayerData>(PlayerDataKey);
    const int index = _data.CurrentQuestNumber;
    if (index >= 0 && index < static_cast<int>(_quests.size())) OnLoadQuestSystem.Raise(_quests[static_cast<size_t>(index)], index);
    Invoke("Initialize", InitializeDelay);
}

void QuestSystem::Save() { GameRecords::Save(PlayerDataKey, _data); }

} // namespace fp
