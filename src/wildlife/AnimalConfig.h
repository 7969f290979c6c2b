// Frostpath: a species: its name, how it dies and what it drops, what the spawner instantiates,
// its fighting values, its movement and its voice. The asset reference is the species' identity
// everywhere (tasks, experience, the attacker music).
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "wildlife/AttackSettings.h"
#include "wildlife/CombatActorData.h"
#include "wildlife/ISpawnable.h"

#include <string>
#include <vector>

namespace fp {

class Item;
namespace AI { class MovementBarrierType; }
namespace Sound { class SoundEventRegistry; }

// The animal's goal: what its movement, animation and attack act on.
enum class AITarget { Idle = 0, Scout = 1, Patrol = 2, Follow = 3, Hide = 4, Attack = 5, Panic = 6 };

struct LootSettings {
    FP_RECORD(LootSettings)
    fp::Item* Item = nullptr;
    int Quantity = 1;
    float Chance = 1;
    std::string Template; // the pick-up's template
    static void Describe(TypeBuilder<LootSettings>& t);
};

struct DeathSettings {
    FP_RECORD(DeathSettings)
    float TimeToDisappear = 10;
    float TimeToDropLoot = 1;
    std::vector<LootSettings> LootSettingsList;
    static void Describe(TypeBuilder<DeathSettings>& t);
};

struct MovementSettings {
    FP_RECORD(MovementSettings)
    float WalkSpeed = 1.5f;
    float RunSpeed = 5;
    float RunAwayDistance = 15;
    float RequiredClosenessToSamplePoint = 5;
    // Barrier kinds this species does not keep away from.
    std::vector<AI::MovementBarrierType*> BarrierIgnoreList;
    static void Describe(TypeBuilder<MovementSettings>& t);
};

class AnimalConfig : public Asset, public AI::ISpawnInfo {
    FP_TYPE(AnimalConfig, Asset)
public:
    std::string Name;
    fp::DeathSettings DeathSettings;
    std::string Template;
    fp::AttackSettings AttackSettings;
    fp::CombatActorData CombatActorData;
    fp::MovementSettings MovementSettings;
    Sound::SoundEventRegistry* SoundEventRegistry = nullptr;

    std::string GetTemplate() const override { return Template; }
    static void Describe(TypeBuilder<AnimalConfig>& t);
};

} // namespace fp

FP_ENUM_NAMES(fp::AITarget, Idle, Scout, Patrol, Follow, Hide, Attack, Panic)
