/*
 * Moves an animal along a parabola from where it stands to its destination. SetDestination fixes
 * the start, height, length and facing of the hop, and FixedUpdate then raises the progress from 0
 * towards 1 and places the body from it. A progress of 1 means no hop is running, which is how
 * ResetPath and TeleportToPosition end one.
 */
#include "wildlife/TransformMovementComponent.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace fp::AI {

FP_REGISTER(TransformMovementComponent);

void TransformMovementComponent::Describe(TypeBuilder<TransformMovementComponent>& t) {
    t.Field("_stoppingDistance", &TransformMovementComponent::_stoppingDistance)
        .Field("_distanceKoef", &TransformMovementComponent::_distanceKoef)
        .Field("_useSmoothStart", &TransformMovementComponent::_useSmoothStart)
        .Field("_smoothMoveLimit", &TransformMovementComponent::_smoothMoveLimit)
        .Field("_heightKoef", &TransformMovementComponent::_heightKoef)
        .Field("_pathProgress", &TransformMovementComponent::_pathProgress)
        .Field("_destination", &TransformMovementComponent::_destination)
        .Field("Speed", &TransformMovementComponent::_speed);
}

Vector3 TransformMovementComponent::Parabola(const Vector3& a, const Vector3& b, float height, float progress) {
    const Vector3 along = a + (b - a) * progress;
    // The added height is zero at both ends and full at the middle: with height 2 and progress
    // 0.25 it is 4 * 2 * 0.25 * 0.75 = 1.5.
    return {along.x, along.y + 4 * height * progress * (1 - progress), along.z};
}

void TransformMovementComponent::SetDestination(const Vector3& destination) {
    _destination = destination;
    _startPosition = GetTransform().Position();
    const float length = glm::distance(_startPosition, destination);
    // Progress per second is the speed divided by this value: a 5 unit hop with the default 0.04
    // gives 0.2, so at speed 1 it lasts 0.2 seconds without smoothing.
    _totalDistanceKoef = length * _distanceKoef;
    _height = length * _heightKoef;
    // A hop to where the animal already stands is over before it starts.
    _pathProgress = _totalDistanceKoef > 0 ? 0.0f : 1.0f;
    // The target is taken at the animal's own height so that it turns without tilting; a hop of
    // almost no length gives no direction to face.
    if (length > 1e-4f) GetTransform().LookAt({destination.x, _startPosition.y, destination.z});
    // Read after the turn, since FixedUpdate adds its pitch to this angle.
    _startAngle = GetTransform().EulerAngles();
}

void TransformMovementComponent::ResetPath() {
    _destination = GetTransform().Position();
    _pathProgress = 1;
}

bool TransformMovementComponent::ShouldUpdatePath() const {
    const Vector3 d = GetTransform().Position() - _destination;
    // Compares squares to avoid a root: the default 0.5 accepts anything nearer than 0.25 squared.
    return glm::dot(d, d) < _stoppingDistance * _stoppingDistance;
}

bool TransformMovementComponent::TryGetClosePosition(const Vector3& targetPosition, Vector3* nearPosition) const {
    *nearPosition = targetPosition;
    return true;
}

void TransformMovementComponent::TeleportToPosition(const Vector3& position) {
    GetTransform().SetPosition(position);
    // Ends the hop, or the next physics step would pull the animal back onto the old curve. The
    // destination is left unchanged.
    _pathProgress = 1;
}

bool TransformMovementComponent::CalculatePath(const Vector3&, const Vector3& target, std::vector<Vector3>* pathPoints) const {
    *pathPoints = {target};
    return true;
}

void TransformMovementComponent::SetPath(const std::vector<Vector3>& pathPoints) {
    // Hops are straight, so just the last point counts; an empty path leaves the current hop
    // running.
    if (!pathPoints.empty()) SetDestination(pathPoints.back());
}

void TransformMovementComponent::FixedUpdate() {
    // This also guards the division below, because SetDestination sets progress to 1 when the
    // scaled length is zero.
    if (!_isActive || _pathProgress >= 1) return;
    // The body pitches from -10 to +10 degrees over the hop.
    GetTransform().SetEulerAngles(_startAngle + Vector3((_pathProgress - 0.5f) * 20, 0, 0));
    const float s = _speed * Time::fixedDeltaTime() / _totalDistanceKoef;
    _pathProgress = std::clamp(_pathProgress + s, 0.0f, 1.0f);
    // The limit is a divisor below, so zero or less turns smoothing off.
    if (_useSmoothStart && _smoothMoveLimit > 0) {
        const float a = _smoothMoveLimit;
        if (_pathProgress < a) _pathProgress -= (1 - a) * s * (a - _pathProgress) / a;
        if (_pathProgress > 1 - a) _pathProgress -= (1 - a) * s * (_pathProgress - (1 - a)) / a;
        _pathProgress = std::clamp(_pathProgress, 0.0f, 1.0f);
    }
    GetTransform().SetPosition(Parabola(_startPosition, _destination, _height, _pathProgress));
}

} // namespace fp::AI
