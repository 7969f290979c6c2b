/*
 * Keeps a hinge's settings and has the physics world build the joint from them on enable and
 * remove it on disable. A new body, anchor or axis rebuilds a live joint, while new limits are
 * applied to it in place.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace fp {
namespace physics_detail {
float HingeAngle(JointSlot* slot);
void HingeLimitsChanged(JointSlot* slot);
}

FP_REGISTER(HingeJoint);

HingeJoint::~HingeJoint() {
    // Covers destruction without OnDisable. _world stays set after a disable, so RemoveJoint then
    // runs a second time here.
    if (_world) _world->RemoveJoint(*this);
}

void HingeJoint::Describe(TypeBuilder<HingeJoint>& t) {
    t.Field("connectedBody", &HingeJoint::_connectedBody).Field("anchor", &HingeJoint::_anchor).Field("axis", &HingeJoint::_axis)
        .Field("useLimits", &HingeJoint::_useLimits).Field("minAngle", &HingeJoint::_minAngle).Field("maxAngle", &HingeJoint::_maxAngle);
}

void HingeJoint::OnEnable() {
    _world = &PhysicsWorld::Get();
    _world->AddJoint(*this);
}

void HingeJoint::OnDisable() {
    if (_world) _world->RemoveJoint(*this);
}

void HingeJoint::Changed() {
    // Frames depend on these: build the joint again (keeping its zero angle).
    if (_world && _slot) {
        _world->RemoveJoint(*this);
        _world->AddJoint(*this);
    }
}

void HingeJoint::SetConnectedBody(Handle<Rigidbody> body) {
    _connectedBody = body;
    Changed();
}
void HingeJoint::SetAnchor(const Vector3& anchor) {
    _anchor = anchor;
    Changed();
}
void HingeJoint::SetAxis(const Vector3& axis) {
    _axis = axis;
    Changed();
}
void HingeJoint::SetLimits(bool use, float minAngle, float maxAngle) {
    _useLimits = use;
    // Limits given in reverse are put in order: 30 and -45 are stored as min -45 and max 30.
    _minAngle = std::min(minAngle, maxAngle);
    _maxAngle = std::max(minAngle, maxAngle);
    if (_world && _slot) {
        _world->Sync();
        physics_detail::HingeLimitsChanged(_slot);
    }
}

float HingeJoint::Angle() const {
    // A hinge with no joint in the world also reads 0, so 0 alone does not prove it is at its
    // starting pose.
    if (!_world || !_slot) return 0;
    _world->Sync();
    return physics_detail::HingeAngle(_slot);
}

} // namespace fp
