#include "progression/PlayerLevelSystem.h"

#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"

#include <algorithm>

namespace fp {

FP_REGISTER(PlayerLevelSystem);

// The level system reads its records when it starts; the save cycle writes and resets them.
static const SaveParticipant levelRecords{{
    .key = PlayerLevelSystem::LevelDataKey,
    .order = SaveOrder::PlayerLevel,
    .save = [] { if (auto* level = LiveParticipant<PlayerLevelSystem>()) level->Save(); },
    .newGame = [] { if (auto* level = LiveParticipant<PlayerLevelSystem>()) level->Clear(); },
}};

void PlayerLevelSystem::AfterInit() {
    _level = GameRecords::Load<PlayerLevelData>(LevelDataKey);
    _points = GameRecords::Load<PlayerLevelPointsData>(PointsDataKey);
    _actions = GameRecords::Load<PlayerActionsData>(ActionsDataKey);
}

void PlayerLevelSystem::Save() {
    GameRecords::Save(LevelDataKey, _level);
    GameRecords::Save(PointsDataKey, _points);
    GameRecords::Save(ActionsDataKey, _actions);
}

void PlayerLevelSystem::Clear() {
    _level = PlayerLevelData{};
    _points = PlayerLevelPointsData{};
    std::fill(_actions.Counters.begin(), _actions.Counters.end(), 0);
    Save();
}

void PlayerLevelSystem::AddExperience(int points) {
    if (points > 0) _level.Experience += points;
}

} // namespace fp
