// Frostpath: the free-flying capture camera of the capture scene, for trailers and store
// pictures. W, A, S and D fly it along its own axes, the pointer turns it at a rate that fades as
// the pointer rests, and a scene control sets it riding a designer path without turning it.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class PathFollower;

class CreativeCameraHandler : public Component {
    FP_TYPE(CreativeCameraHandler, Component)
public:
    // The share of the way the pointer's reference point moves to the pointer each frame.
    static constexpr float PointerCatchUp = 0.2f;

    // Rides the follower's path at _moveSpeed, sitting on it with no offset.
    void StartFollowSpline();
    bool IsFollow() const { return _isFollow; }

    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<CreativeCameraHandler>& t);

    float _moveSpeed = 5;   // units per second; the path's speed too
    float _rotateSpeed = 2; // degrees per pixel-second
    Handle<PathFollower> _follower;

private:
    Vector3 _startMousePosition{0};
    bool _isFollow = false;
};

// Marks the objects set out for the capture scene's shots; it has no behaviour.
class CreativesHandler : public Component {
    FP_TYPE(CreativesHandler, Component)
public:
    static void Describe(TypeBuilder<CreativesHandler>&) {}
};

} // namespace fp
