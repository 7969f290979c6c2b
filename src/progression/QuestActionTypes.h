// Frostpath: the kinds of story quest; each says which game events count as a quest's progress.
// The puzzles raise their completion with their own kind, and the member name goes into the
// quest analytics events.
#pragma once

#include "engine/core/TypeInfo.h"

namespace fp {

enum class QuestActionTypes : int {
    Walk = 0, CollectResources = 1, InsertItems = 2, ConnectCabels = 3, EnterCode = 4, Lockpicking = 5,
    CollectQuestItems = 6, CraftItem = 7, Build = 8, WarmingBonfire = 9, ShootTargets = 10,
};

} // namespace fp

FP_ENUM_NAMES(fp::QuestActionTypes, Walk, CollectResources, InsertItems, ConnectCabels, EnterCode, Lockpicking, CollectQuestItems,
              CraftItem, Build, WarmingBonfire, ShootTargets)
