/*
 * Answers two lookups for the level system: the experience an action is worth and the reward a
 * level pays. Both read designer lists filled through the Describe functions, and neither changes
 * them. A lookup that finds no row, or an empty list, gives zero experience or a default reward
 * with a null Item and Count 0.
 */
#include "progression/PlayerLevelTables.h"

#include "engine/core/Log.h"
#include "items/Item.h"

namespace fp {

FP_REGISTER(PlayerExpPerActionSettings);
FP_REGISTER(PlayerLevelRewardSettings);

void ActionPerExpClass::Describe(TypeBuilder<ActionPerExpClass>& t) {
    t.Field("Action", &ActionPerExpClass::Action).Field("Experience", &ActionPerExpClass::Experience);
}

void PlayerExpPerActionSettings::Describe(TypeBuilder<PlayerExpPerActionSettings>& t) {
    t.Field("_experienceTable", &PlayerExpPerActionSettings::_experienceTable);
}

int PlayerExpPerActionSettings::GetActionExperience(PlayerActionTypes action) const {
    for (const ActionPerExpClass& row : _experienceTable)
        if (row.Action == action) return row.Experience;
    return 0;
}

void PlayerLevelReward::Describe(TypeBuilder<PlayerLevelReward>& t) {
    t.Field("Item", &PlayerLevelReward::Item).Field("Count", &PlayerLevelReward::Count);
}

void PlayerLevelRewardSettings::Describe(TypeBuilder<PlayerLevelRewardSettings>& t) {
    t.Field("_rewards", &PlayerLevelRewardSettings::_rewards);
}

PlayerLevelReward PlayerLevelRewardSettings::GetLevelReward(int level) const {
    // Must come before the modulo below, which would divide by zero on an empty list.
    if (_rewards.empty()) return {};
    const int n = static_cast<int>(_rewards.size());
    // C++ keeps the sign of the dividend in %, so n is added and the remainder taken again to keep
    // the index in 0..n-1. With 3 rewards, level 7 gives index 1, level 3 gives 0 and level -1
    // gives 2.
    return _rewards[static_cast<size_t>(((level % n) + n) % n)];
}

void PlayerLevelRewardSettings::OnLoaded() {
    if (_rewards.empty()) Log::Error("{}: the level reward list is empty; level-ups pay nothing", SourceFile());
}

} // namespace fp
