// Frostpath: the player's level and experience, a persistent system created at boot.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

#include <vector>

namespace fp {

struct PlayerLevelData {
    FP_RECORD(PlayerLevelData)
    int Level = 1;
    int Experience = 0;
    int TargetExperience = 653;
    static void Describe(TypeBuilder<PlayerLevelData>& t) {
        t.Field("Level", &PlayerLevelData::Level).Field("Experience", &PlayerLevelData::Experience)
            .Field("TargetExperience", &PlayerLevelData::TargetExperience);
    }
};

struct PlayerLevelPointsData {
    FP_RECORD(PlayerLevelPointsData)
    int Points = 0;
    static void Describe(TypeBuilder<PlayerLevelPointsData>& t) { t.Field("Points", &PlayerLevelPointsData::Points); }
};

struct PlayerActionsData {
    FP_RECORD(PlayerActionsData)
    std::vector<int> Counters; // one per counted player action
    static void Describe(TypeBuilder<PlayerActionsData>& t) { t.Field("Counters", &PlayerActionsData::Counters); }
};

class PlayerLevelSystem : public SingletonBehaviour<PlayerLevelSystem> {
    FP_TYPE(PlayerLevelSystem, Component)
public:
    // A new player level was reached (raised with the experience table).
    static inline Event<int> OnUpdateLevel;
    static constexpr const char* LevelDataKey = "PlayerLevelData";
    static constexpr const char* PointsDataKey = "PlayerLevelPointsData";
    static constexpr const char* ActionsDataKey = "PlayerActionsData";

    void Save();
    // New game: level 1, no experience, target 653, points and action counters reset; saved.
    void Clear();
    void AddExperience(int points);

    const PlayerLevelData& Level() const { return _level; }
    const PlayerLevelPointsData& Points() const { return _points; }
    const PlayerActionsData& Actions() const { return _actions; }

    static void Describe(TypeBuilder<PlayerLevelSystem>&) {}

protected:
    void AfterInit() override;

private:
    PlayerLevelData _level;
    PlayerLevelPointsData _points;
    PlayerActionsData _actions;
};

} // namespace fp
