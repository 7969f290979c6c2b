// Frostpath: what a fighter is made of: its threat and the health thresholds of its goal choice,
// and the goals and threat comparisons the senses and the goal choice speak in.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"

namespace fp {

enum class CombatGoal { None = 0, Hide = 1, Attack = 2, Follow = 3, Panic = 4 };
enum class Comparator { Less = 0, LessOrEqual = 1, Equal = 2, MoreOrEqual = 3, More = 4, NotEqual = 5 };

struct CombatActorData {
    FP_RECORD(CombatActorData)
    float Threat = 0;
    float AttackUntilLowHealth = 0; // normalized health at or below which an attacked actor hides
    float AttackRange = 0;          // a victim this close is attacked, farther off followed
    bool IsPanicModeEnabled = false;
    float PanicModeThreshold = 0.9f;
    static void Describe(TypeBuilder<CombatActorData>& t);
};

class CombatActorConfig : public Asset {
    FP_TYPE(CombatActorConfig, Asset)
public:
    CombatActorData Data;
    static void Describe(TypeBuilder<CombatActorConfig>& t);
};

} // namespace fp

FP_ENUM_NAMES(fp::CombatGoal, None, Hide, Attack, Follow, Panic)
FP_ENUM_NAMES(fp::Comparator, Less, LessOrEqual, Equal, MoreOrEqual, More, NotEqual)
