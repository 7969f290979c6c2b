// Frostpath engine: a simulated body. The colliders on its object and on descendants without a
// body of their own move with it.
//
// Linear drag is applied once per fixed step, before integration, as
//     velocity *= max(0, 1 - drag * step)
// and angular drag the same way on the angular velocity. Bullet's own damping is kept at 0: the
// game's movement is tuned for this linear reduction, not for an exponential curve.
//
// Colliders on child objects keep the offset they had when the body was built (adding or removing
// a collider, or changing a shape, rebuilds it). The transform carries the simulated pose after
// every fixed step; moving the transform from
// game code teleports the body. A kinematic body follows its transform and pushes dynamic
// bodies with the velocity of that motion. With interpolation set, InterpolatedPosition and
// InterpolatedRotation blend the last two steps for drawing; the transform stays on the step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace fp {

class PhysicsWorld;
namespace physics_detail { struct BodySlot; }

enum class ForceMode {
    Force,          // newtons, over the next fixed step
    Acceleration,   // metres per second squared, over the next fixed step, ignoring mass
    Impulse,        // newton-seconds, at once
    VelocityChange, // metres per second, at once, ignoring mass
};

enum class RigidbodyInterpolation { None, Interpolate };

// Bit flags, combinable: FreezeRotation keeps an upright character upright.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8;
constexpr int FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
} // namespace RigidbodyConstraints

class Rigidbody : public Component {
    FP_TYPE(Rigidbody, Component)
public:
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass); // values at or below 0 become 0.0001
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyInterpolation Interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation mode);
    int Constraints() const { return _constraints; }
    void SetConstraints(int flags);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 AngularVelocity() const; // radians per second
    void SetAngularVelocity(const Vector3& w);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until woken: by WakeUp, a force, a velocity, a teleport
    // or a moving body touching it. Sleep also clears its velocities.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // The simulated pose (the transform's world pose right after a step).
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Kinematic bodies move there during the next step (pushing what they meet); dynamic ones teleport.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    Vector3 InterpolatedPosition() const;
    Quaternion InterpolatedRotation() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsWorld;
    void Changed(); // properties the world applies to the native body

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    int _constraints = RigidbodyConstraints::None;
    // Designer start values; afterwards mirrors of the simulation, refreshed every step.
    Vector3 _velocity{0};
    Vector3 _angularVelocity{0};

    Vector3 _pendingForce{0};        // world, accumulated until the next step
    Vector3 _pendingAcceleration{0};
    Vector3 _pendingTorque{0};
    Vector3 _pendingAngularAcceleration{0};
    Vector3 _previousPosition{0};
    Quaternion _previousRotation{1, 0, 0, 0};

    PhysicsWorld* _world = nullptr;
    physics_detail::BodySlot* _slot = nullptr;
};

} // namespace fp

FP_ENUM_NAMES(fp::ForceMode, Force, Acceleration, Impulse, VelocityChange)
FP_ENUM_NAMES(fp::RigidbodyInterpolation, None, Interpolate)
