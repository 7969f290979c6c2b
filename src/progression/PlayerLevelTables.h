// Frostpath: the designer tables behind experience and levels: what each counted action is
// worth, and what each level pays when it is reached.
#pragma once

#include "engine/core/Asset.h"

#include <vector>

namespace fp {

class Item;

// The actions the level system pays experience for. UseFood, CraftItem and CompleteQuest stay
// in the list for the table's layout; eating, crafting and quests carry their own experience.
enum class PlayerActionTypes : int {
    Sleep = 0, HitTree = 1, Collectable = 2, UseFood = 3, FeedBonfire = 4, HitRock = 5, HitBox = 6, ShotBow = 7,
    ShotRifle = 8, FixItem = 9, HitRabbit = 10, KillRabbit = 11, HitDeer = 12, KillDeer = 13, WatchInter = 14,
    WatchRV = 15, HitWolf = 16, KillWolf = 17, KillGlukhar = 18, KillOwl = 19, HitBear = 20, KillBear = 21,
    CraftItem = 22, CompleteQuest = 23, CompleteTask = 24, Buy = 25, LiveDay = 26, GetDailyReward = 27,
};

struct ActionPerExpClass {
    FP_RECORD(ActionPerExpClass)
    PlayerActionTypes Action = PlayerActionTypes::Sleep;
    int Experience = 0;
    static void Describe(TypeBuilder<ActionPerExpClass>& t);
};

class PlayerExpPerActionSettings : public Asset {
    FP_TYPE(PlayerExpPerActionSettings, Asset)
public:
    std::vector<ActionPerExpClass> _experienceTable;

    // The first row of the action; an action without a row is worth nothing.
    int GetActionExperience(PlayerActionTypes action) const;
    static void Describe(TypeBuilder<PlayerExpPerActionSettings>& t);
};

struct PlayerLevelReward {
    FP_RECORD(PlayerLevelReward)
    fp::Item* Item = nullptr;
    int Count = 0;
    static void Describe(TypeBuilder<PlayerLevelReward>& t);
};

class PlayerLevelRewardSettings : public Asset {
    FP_TYPE(PlayerLevelRewardSettings, Asset)
public:
    std::vector<PlayerLevelReward> _rewards;

    // The rewards repeat once the list runs out; an empty list pays nothing.
    PlayerLevelReward GetLevelReward(int level) const;
    // An empty list would leave every level-up without a reward: reported at load.
    void OnLoaded() override;
    static void Describe(TypeBuilder<PlayerLevelRewardSettings>& t);
};

} // namespace fp

FP_ENUM_NAMES(fp::PlayerActionTypes, Sleep, HitTree, Collectable, UseFood, FeedBonfire, HitRock, HitBox, ShotBow, ShotRifle,
              FixItem, HitRabbit, KillRabbit, HitDeer, KillDeer, WatchInter, WatchRV, HitWolf, KillWolf, KillGlukhar, KillOwl,
              HitBear, KillBear, CraftItem, CompleteQuest, CompleteTask, Buy, LiveDay, GetDailyReward)
