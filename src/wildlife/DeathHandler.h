// Frostpath: what an animal's body does after death: its death hooks, the loot that falls out of
// it, and, after a while, sinking into the snow and going. And the bleeding that slowly kills a
// panicking animal.
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"
#include "wildlife/AnimalConfig.h"

namespace fp {

class AnimalController;
class Collider;

namespace AI {
class IDeathHandler {
public:
    virtual ~IDeathHandler() = default;
    virtual void OnDeath() = 0;
};
} // namespace AI

class DeathHandler : public Component, public IEventable {
    FP_TYPE(DeathHandler, Component)
public:
    static constexpr float SinkDepth = 2, SinkSeconds = 5, RemoveAfterSinkStart = 6;

    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    // Every entry of the species' loot list, once, from a little above the corpse.
    void CreateLoot();

    void Awake() override;
    static void Describe(TypeBuilder<DeathHandler>& t);

private:
    void Death();
    Routine DeathRoutine();
    const fp::DeathSettings* Settings() const;

    Handle<AnimalController> _animalController;
    Handle<Collider> _raycastCollider;
    EventConnections _wiring;
};

namespace AI {

class BleedingComponent : public Component, public IPausable, public IEventable {
    FP_TYPE(BleedingComponent, Component)
public:
    bool ShouldBleed() const { return _shouldBleed; }
    float DamagePerMinute() const { return _damagePerMinute; }

    void Pause() override { _isActive = false; }
    void Resume() override { _isActive = true; }
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }

    void Awake() override;
    static void Describe(TypeBuilder<BleedingComponent>& t);

private:
    void OnGoalChanged(AITarget goal);
    void OnNewMinute(int);

    Handle<AnimalController> _animalController;
    float _hoursToKill = 2;
    bool _isActive = true;
    float _damagePerMinute = 0;
    bool _shouldBleed = false;
    EventConnections _wiring;
};

} // namespace AI
} // namespace fp
