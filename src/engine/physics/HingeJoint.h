// Frostpath engine: a hinge between this object's rigid body and another body (or the world,
// when connectedBody is empty), for doors, gates and lids.
//
// anchor and axis are in this object's space. The angle is in degrees, 0 at the pose the joint
// was created in, positive for a turn about axis as math::AngleAxis turns. With useLimits the
// angle stays within [minAngle, maxAngle].
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fp {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail { struct JointSlot; }

class HingeJoint : public Component {
    FP_TYPE(HingeJoint, Component)
public:
    ~HingeJoint() override;

    Handle<Rigidbody> ConnectedBody() const { return _connectedBody; }
    void SetConnectedBody(Handle<Rigidbody> body);
    const Vector3& Anchor() const { return _anchor; }
    void SetAnchor(const Vector3& anchor);
    const Vector3& Axis() const { return _axis; }
    void SetAxis(const Vector3& axis);
    bool UseLimits() const { return _useLimits; }
    void SetLimits(bool use, float minAngle, float maxAngle);
    float MinAngle() const { return _minAngle; }
    float MaxAngle() const { return _maxAngle; }

    float Angle() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<HingeJoint>& t);

private:
    friend class PhysicsWorld;
    void Changed();

    Handle<Rigidbody> _connectedBody;
    Vector3 _anchor{0};
    Vector3 _axis{0, 1, 0};
    bool _useLimits = false;
    float _minAngle = -90.0f;
    float _maxAngle = 90.0f;

    PhysicsWorld* _world = nullptr;
    physics_detail::JointSlot* _slot = nullptr;
};

} // namespace fp
