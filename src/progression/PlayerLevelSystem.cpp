#include "progression/PlayerLevelSystem.h"

#include "foundation/GameRecords.h"

#include <algorithm>

namespace fp {

FP_REGISTER(PlayerLevelSystem);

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
