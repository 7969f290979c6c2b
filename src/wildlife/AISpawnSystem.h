// Frostpath: the scene's animal spawner and route planner; the save system forgets their slots on
// scene exit.
#pragma once

#include "foundation/SingletonBehaviour.h"

namespace fp {

class AISpawnSystem : public SingletonBehaviour<AISpawnSystem> {
    FP_TYPE(AISpawnSystem, Component)
public:
    static void Describe(TypeBuilder<AISpawnSystem>&) {}
};

class RouteAssigner : public SingletonBehaviour<RouteAssigner> {
    FP_TYPE(RouteAssigner, Component)
public:
    static void Describe(TypeBuilder<RouteAssigner>&) {}
};

} // namespace fp
