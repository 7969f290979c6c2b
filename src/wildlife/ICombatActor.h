// Frostpath: a fighter as the senses and the goal choice see it, and the three answers the senses
// give the goal choice.
#pragma once

#include "engine/core/Event.h"
#include "wildlife/CombatActorData.h"

namespace fp {

class GameObject;
class IHaveHealth;
class IHittable;
class CombatActor;

class ICombatActor {
public:
    virtual ~ICombatActor() = default;
    virtual const CombatActorData& GetCombatActorData() const = 0;
    virtual void SetCombatActorData(const CombatActorData& data) = 0;
    virtual GameObject& GetSceneObject() const = 0;
    virtual CombatGoal GetGoal() const = 0;
    // Reads as none once the target is destroyed.
    virtual CombatActor* GetTarget() const = 0;
    virtual IHittable* GetHittable() const = 0;
    virtual IHaveHealth* GetHealthObject() const = 0;
    // Another fighter's sight chose this one as its victim; the hunter's object is given.
    virtual void SetAttacker(GameObject& combatVisionAttacker) = 0;
    virtual Event<CombatGoal>& GoalChanged() = 0;
};

class ICombatTargetSupplier {
public:
    virtual ~ICombatTargetSupplier() = default;
    virtual CombatActor* GetDangerousTarget() const = 0;
    virtual CombatActor* GetVictimTarget() const = 0;
    virtual CombatActor* GetAttackerActor() const = 0;
};

} // namespace fp
