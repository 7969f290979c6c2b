// Frostpath: what an animal does when it is not fighting, and the zones that change it for a while.
#pragma once

#include "wildlife/AnimalConfig.h"

namespace fp {

class INonCombatGoalSelector {
public:
    virtual ~INonCombatGoalSelector() = default;
    virtual AITarget GetGoal() const = 0;
};

namespace AI {
class ITriggerAIGoalSetter {
public:
    virtual ~ITriggerAIGoalSetter() = default;
    virtual AITarget GetGoal() const = 0;
    virtual float GetTime() const = 0;
};
} // namespace AI

} // namespace fp
