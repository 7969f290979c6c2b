// Frostpath: a combat participant with a threat value, and the scene registry animals choose their
// targets from. The player has one; reviving registers it again so animals can target it.
#pragma once

#include "foundation/SingletonBehaviour.h"

#include <vector>

namespace fp {

class CombatActor : public Component {
    FP_TYPE(CombatActor, Component)
public:
    float Threat = 1.0f;
    bool IsActive() const { return _isActive; }
    void OnStart() { Register(); }
    // Health reached zero: animals stop choosing it.
    void OnDeath();
    // Active again and registered again.
    void OnRevive();

    void Start() override { Register(); }
    void OnDestroy() override;

    static void Describe(TypeBuilder<CombatActor>& t);

private:
    void Register();
    bool _isActive = true;
};

class CombatActorRegistry : public SingletonBehaviour<CombatActorRegistry> {
    FP_TYPE(CombatActorRegistry, Component)
public:
    void Add(CombatActor& actor);
    void Remove(const CombatActor& actor);
    bool Contains(const CombatActor& actor) const;
    std::vector<CombatActor*> Actors() const;
    static void Describe(TypeBuilder<CombatActorRegistry>&) {}

private:
    std::vector<Handle<CombatActor>> _actors;
};

// The scene's animal spawner and route planner; the save system forgets their slots on scene exit.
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
