// Frostpath: an animal's legs. It turns the animal's goal into a movement state with its speed
// and into destinations: along its route, after its victim, away from danger, in panic, and
// turning to face the victim while it strikes. It drives a navigation agent, or another mover
// for animals without one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "foundation/SingletonBehaviour.h"
#include "wildlife/AnimalConfig.h"

#include <vector>

namespace fp {

class AIRouteController;
class AnimalController;
class NavMeshAgent;
namespace AI { class Route; }

enum class MovementState { Idle = 0, Walk = 1, Run = 2, Attack = 3 };

class IMovementController {
public:
    virtual ~IMovementController() = default;
    // Puts the animal at a world position (a spawned animal on its route).
    virtual void SetPosition(const Vector3& position) = 0;
};

// The mover of animals without a navigation agent.
class IMovementComponent {
public:
    virtual ~IMovementComponent() = default;
    virtual bool IsPositionValid() const = 0;
    virtual void ResetPath() = 0;
    virtual Vector3 Destination() const = 0;
    virtual void SetDestination(const Vector3& destination) = 0;
    virtual float Speed() const = 0;
    virtual void SetSpeed(float speed) = 0;
    virtual bool ShouldUpdatePath() const = 0;
    virtual bool TryGetClosePosition(const Vector3& targetPosition, Vector3* nearPosition) const = 0;
    virtual void SetActive(bool isActive) = 0;
    virtual void TeleportToPosition(const Vector3& position) = 0;
    virtual bool CalculatePath(const Vector3& origin, const Vector3& target, std::vector<Vector3>* pathPoints) const = 0;
    virtual void SetPath(const std::vector<Vector3>& pathPoints) = 0;
    virtual float GetStoppingDistance() const = 0;
};

class AIMovementController : public Component, public IPausable, public IEventable, public IMovementController {
    FP_TYPE(AIMovementController, Component)
public:
    static constexpr float TimeToUpdatePosition = 0.3f;
    static constexpr float GoalDelay = 0.5f;

    Event<MovementState> StateChanged;
    static inline Event<AI::Route*> OnClearRoute;

    MovementState State() const { return _movementState; }
    bool IsNavigationAgentInUse() const { return static_cast<bool>(_navigationAgent); }
    bool IsAlive() const { return _isAlive; }
    void OnTargetChanged(AITarget goal);
    void SetState(MovementState state);

    void Pause() override;
    void Resume() override { _isActive = true; }
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    void SetPosition(const Vector3& position) override;

    void Awake() override;
    void Update() override;
    static void Describe(TypeBuilder<AIMovementController>& t);

private:
    bool ShouldUpdatePath() const;
    bool IsPositionValid() const;
    float GetStoppingDistance() const;
    float GetTargetRadius() const;
    Vector3 GetTargetPosition(float distanceModifier, float minAngle, float maxAngle) const;
    void FollowTarget();
    void SetRetreatPoint();
    void SelectPositionForPanicMode(float distance);
    void SelectVeryClosePointAround(const Vector3& direction);
    bool TrySelectPositionAround(Vector3 targetDirection, float angleDifference, float distance);
    bool TryGetClosePosition(const Vector3& targetPosition, Vector3* nearPosition) const;
    bool IsPositionTheSameAsCurrent(const Vector3& p) const;
    void SetDestination(const Vector3& d);
    bool TrySetPath(const Vector3& origin, const Vector3& target);
    void TeleportToPosition(const Vector3& p);
    void ResetPathIfValid();
    void Death();
    std::string SceneName() const;

    Handle<NavMeshAgent> _navigationAgent;
    Handle<AIRouteController> _routeController;
    Handle<AnimalController> _animalController;

    MovementState _movementState = MovementState::Idle;
    AITarget _goal = AITarget::Idle;
    bool _isActive = true;
    bool _isAlive = true;
    MovementSettings _movementSettings;
    IMovementComponent* _movementComponent = nullptr; // on the same object
    float _timeSinceLastTargetPositionSet = 0;
    EventConnections _wiring;
};

} // namespace fp

FP_ENUM_NAMES(fp::MovementState, Idle, Walk, Run, Attack)
