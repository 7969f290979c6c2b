// Frostpath: keep-away zones. The player's torch barrier is the distance a hunting animal stops
// short of the player (it grows while a torch is in hand); a bonfire's barrier grows the fire's
// navigation obstacle while it burns, so animals path around it.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class BonfireHealth;
class NavMeshObstacle;

namespace AI {

// A barrier kind; species list the kinds they ignore.
class MovementBarrierType : public Asset {
    FP_TYPE(MovementBarrierType, Asset)
public:
    static void Describe(TypeBuilder<MovementBarrierType>&) {}
};

} // namespace AI

class IMovementBarrier {
public:
    virtual ~IMovementBarrier() = default;
    virtual float GetRadius() const = 0;
    virtual AI::MovementBarrierType* GetBarrierType() const = 0;
};

namespace AI {

class TorchMovementBarrier : public Component, public IMovementBarrier, public IEventable {
    FP_TYPE(TorchMovementBarrier, Component)
public:
    float GetRadius() const override { return _radius; }
    MovementBarrierType* GetBarrierType() const override { return _movementBarrierType; }
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    static void Describe(TypeBuilder<TorchMovementBarrier>& t);

private:
    float _activeRadius = 15;
    float _inactiveRadius = 15;
    MovementBarrierType* _movementBarrierType = nullptr;
    float _radius = 15;
    EventConnections _wiring;
};

class BonfireMovementBarrier : public Component, public IMovementBarrier {
    FP_TYPE(BonfireMovementBarrier, Component)
public:
    static constexpr float TimeToGrowRadius = 3;

    // The bonfire's health, whose changes grow and shrink the obstacle.
    void Init(BonfireHealth* health);
    // Nothing reads it: animals keep away from fires through the obstacle alone.
    float GetRadius() const override;
    MovementBarrierType* GetBarrierType() const override { return _movementBarrierType; }

    void Start() override;
    static void Describe(TypeBuilder<BonfireMovementBarrier>& t);

private:
    void OnChangeHealth();

    float _activeRadius = 4;
    float _inactiveRadius = 0.5f;
    Handle<NavMeshObstacle> _navigationObstacle;
    MovementBarrierType* _movementBarrierType = nullptr;
    Handle<BonfireHealth> _bonfireHealth;
    RoutineHandle _radiusRoutine;
    bool _initializeRadius = false;
    EventConnections _wiring;
};

} // namespace AI
} // namespace fp
