// Frostpath: how a melee strike is made: its reach, its cone, the wait between an animal's strikes
// and where its damage comes from.
#pragma once

#include "engine/core/TypeInfo.h"

namespace fp {

namespace AI {

struct DamageProvider {
    FP_RECORD(DamageProvider)
    bool _getFromPlayerWeapon = false;
    float _overrideDamage = 10;
    float _overrideClothDamage = 1;
    // The fixed values, or those of the weapon in the player's hands (0 with a warning for none).
    float GetDamage() const;
    float GetClothDamage() const;
    static void Describe(TypeBuilder<DamageProvider>& t);
};

} // namespace AI

struct AttackSettings {
    FP_RECORD(AttackSettings)
    float Range = 1.8f;
    float Angle = 90;
    float Cooldown = 1.5f;
    AI::DamageProvider DamageProvider;
    static void Describe(TypeBuilder<AttackSettings>& t);
};

} // namespace fp
