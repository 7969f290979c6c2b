// Frostpath engine: a walker that moves its object along the navigation mesh.
//
// Agents move together in the scene's crowd (after Update, before animation) and steer around
// each other. An agent is on the mesh when it was placed on it: at enable time, after a bake, or
// by Warp; one that is not stays where it is until warped. Arrival: when the remaining distance
// falls to the stopping distance (at least ArriveDistance) the agent stops and drops its path.
#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/NavMesh.h"

#include <limits>

namespace fp {

class NavMeshSystem;

class NavMeshAgent : public Component {
    FP_TYPE(NavMeshAgent, Component)
public:
    static constexpr float ArriveDistance = 0.1f;

    ~NavMeshAgent() override;

    // Where the agent is going; setting it asks for a path (pending until the next crowd step).
    Vector3 Destination() const { return _destination; }
    bool SetDestination(const Vector3& target);
    // Follows a path calculated beforehand; false for an invalid or empty one.
    bool SetPath(const NavMeshPath& path);
    // Drops the path: the agent stops where it is.
    void ResetPath();
    // Puts the agent at a point on the mesh near position; false (and the agent stays) when
    // no mesh is close enough.
    bool Warp(const Vector3& position);

    bool IsOnNavMesh() const;
    bool PathPending() const;
    bool HasPath() const;
    NavMeshPathStatus PathStatus() const;
    // Along the path; infinity while the path is pending.
    float RemainingDistance() const;
    Vector3 Velocity() const;

    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped);

    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int AreaMask() const { return _areaMask; }
    void SetAreaMask(int mask);
    // Turns the object to face where it walks.
    bool updateRotation = true;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<NavMeshAgent>& t);

private:
    friend class NavMeshSystem;
    void ParametersChanged();

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _areaMask = NavMesh::AllAreas;
    bool _isStopped = false;

    // Kept by the system.
    NavMeshSystem* _system = nullptr;
    int _crowdIndex = -1;      // -1: not on the mesh
    Vector3 _destination{0};
    bool _hasTarget = false;   // a destination asked for and not yet reached or reset
    Vector3 _lastPosition{0};  // where the crowd put the object
};

} // namespace fp
