// Frostpath: the hop mover of small animals without a navigation agent: parabolic hops straight
// to the destination, advanced in physics steps.
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"
#include "wildlife/AIMovementController.h"

namespace fp::AI {

class TransformMovementComponent : public Component, public IMovementComponent, public IPausable {
    FP_TYPE(TransformMovementComponent, Component)
public:
    // The point at `progress` of a hop from a to b peaking `height` above the straight line.
    static Vector3 Parabola(const Vector3& a, const Vector3& b, float height, float progress);

    bool IsPositionValid() const override { return true; }
    void ResetPath() override;
    Vector3 Destination() const override { return _destination; }
    // Starts a hop from where the animal stands, even to the same destination again.
    void SetDestination(const Vector3& destination) override;
    float Speed() const override { return _speed; }
    void SetSpeed(float speed) override { _speed = speed; }
    bool ShouldUpdatePath() const override;
    bool TryGetClosePosition(const Vector3& targetPosition, Vector3* nearPosition) const override;
    void SetActive(bool isActive) override { SetEnabled(isActive); }
    void TeleportToPosition(const Vector3& position) override;
    bool CalculatePath(const Vector3& origin, const Vector3& target, std::vector<Vector3>* pathPoints) const override;
    void SetPath(const std::vector<Vector3>& pathPoints) override;
    float GetStoppingDistance() const override { return _stoppingDistance; }
    void Pause() override { _isActive = false; }
    void Resume() override { _isActive = true; }

    bool IsHopping() const { return _pathProgress < 1; }
    float Progress() const { return _pathProgress; }

    void FixedUpdate() override;
    static void Describe(TypeBuilder<TransformMovementComponent>& t);

private:
    float _stoppingDistance = 0.5f;
    bool _isActive = true;
    float _distanceKoef = 0.04f;
    bool _useSmoothStart = false;
    float _smoothMoveLimit = 0.2f;
    float _heightKoef = 1;
    Vector3 _startAngle{0};
    float _pathProgress = 1;
    float _totalDistanceKoef = 0;
    float _height = 1;
    Vector3 _startPosition{0};
    Vector3 _destination{0};
    float _speed = 1;
};

} // namespace fp::AI
