/*
 * Keeps a walker's settings and destination, and passes everything about its movement to the
 * NavMeshSystem held in _system. OnEnable joins through NavMeshSystem::Get; the other calls test
 * _system first, because it can be null, and give a plain answer without it. Setters store a value
 * before ParametersChanged runs, as the system is handed the agent and not the value.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSystem.h"

#include <algorithm>

namespace fp {

FP_REGISTER(NavMeshAgent);

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::_speed)
        .Field("acceleration", &NavMeshAgent::_acceleration)
        .Field("stoppingDistance", &NavMeshAgent::_stoppingDistance)
        .Field("radius", &NavMeshAgent::_radius)
        .Field("height", &NavMeshAgent::_height)
        .Field("areaMask", &NavMeshAgent::_areaMask)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

NavMeshAgent::~NavMeshAgent() {
    if (_system) _system->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() { NavMeshSystem::Get().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
    if (_system) _system->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    _destination = target;
    // _destination is already stored here, so Destination gives the new target even when this
    // returns false.
    return _system && _system->AgentSetDestination(*this, target);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    // Only the last corner goes on, as a new destination; for a partial path that is the closest
    // reachable point.
    if (path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) return false;
    return SetDestination(path.corners.back());
}

void NavMeshAgent::ResetPath() {
    _destination = GetTransform().Position();
    if (_system) _system->AgentResetPath(*this);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!_system || !_system->AgentWarp(*this, position)) return false;
    // Read back from the transform, since the point on the mesh can differ from the position asked
    // for.
    _destination = GetTransform().Position();
    return true;
}

bool NavMeshAgent::IsOnNavMesh() const { return _system && _system->AgentOnMesh(*this); }
bool NavMeshAgent::PathPending() const { return _system && _system->AgentPathPending(*this); }
bool NavMeshAgent::HasPath() const { return _hasTarget && !PathPending(); }

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    // Without a target the answer is PathComplete; PathInvalid is never returned here.
    if (!_system || !_hasTarget) return NavMeshPathStatus::PathComplete;
    return _system->AgentPartial(*this) ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

float NavMeshAgent::RemainingDistance() const {
    // A target that no system is working on counts as infinitely far, so a distance test cannot
    // take it for an arrival.
    if (!_system) return _hasTarget ? std::numeric_limits<float>::infinity() : 0.0f;
    return _system->AgentRemainingDistance(*this);
}

Vector3 NavMeshAgent::Velocity() const { return _system ? _system->AgentVelocity(*this) : Vector3(0); }

void NavMeshAgent::SetIsStopped(bool stopped) {
    _isStopped = stopped;
    ParametersChanged();
}

void NavMeshAgent::SetSpeed(float speed) {
    _speed = std::max(0.0f, speed);
    ParametersChanged();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    _acceleration = std::max(0.0f, acceleration);
    ParametersChanged();
}

void NavMeshAgent::SetRadius(float radius) {
    _radius = std::max(0.01f, radius);
    ParametersChanged();
}

void NavMeshAgent::SetHeight(float height) {
    _height = std::max(0.01f, height);
    ParametersChanged();
}

void NavMeshAgent::SetAreaMask(int mask) {
    _areaMask = mask;
    ParametersChanged();
}

void NavMeshAgent::ParametersChanged() {
    if (_system) _system->AgentChanged(*this);
}

} // namespace fp
