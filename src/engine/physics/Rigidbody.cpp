/*
 * Holds the settings, start velocities and pending forces of a simulated body and hands them to
 * its Bullet body. The component joins the physics world when enabled and leaves it when disabled
 * or destroyed. Setters store their value first; those that affect the native body then report to
 * the world or write to Bullet directly. Every access to the native body syncs the world
 * beforehand, and without one the velocity getters return the stored fields. Continuous forces
 * pile up here for the next step, while velocity changes act at once.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace fp {
namespace physics_detail {
// BodySlot stays opaque here: slots are passed on but never dereferenced.
btRigidBody* NativeBody(BodySlot* slot);
}

FP_REGISTER(Rigidbody);

namespace {
btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Fp(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
} // namespace

Rigidbody::~Rigidbody() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::_mass).Field("drag", &Rigidbody::_drag).Field("angularDrag", &Rigidbody::_angularDrag)
        .Field("useGravity", &Rigidbody::_useGravity).Field("isKinematic", &Rigidbody::_isKinematic)
        .Field("interpolation", &Rigidbody::_interpolation).Field("constraints", &Rigidbody::_constraints)
        .Field("velocity", &Rigidbody::_velocity).Field("angularVelocity", &Rigidbody::_angularVelocity);
}

void Rigidbody::Awake() { _world = &PhysicsWorld::Get(); }

void Rigidbody::OnEnable() {
    if (!_world) _world = &PhysicsWorld::Get();
    // Described fields can be filled without SetMass, so its lower limit is repeated before the
    // world sees the body. AddForce divides by this mass.
    if (_mass <= 0) _mass = 0.0001f;
    _world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody::Changed() {
    if (_world) _world->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    _mass = mass > 0 ? mass : 0.0001f;
    Changed();
}
// Drag needs no Changed call because it is a per-step factor, not a Bullet property. With drag 2
// and a step of 0.02, velocity is multiplied by 0.96.
void Rigidbody::SetDrag(float drag) { _drag = drag; }
void Rigidbody::SetAngularDrag(float drag) { _angularDrag = drag; }
void Rigidbody::SetUseGravity(bool use) {
    if (use == _useGravity) return;
    _useGravity = use;
    Changed();
    // A sleeping body would otherwise keep hanging in place after gravity is switched on.
    WakeUp();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    if (kinematic) _velocity = _angularVelocity = Vector3(0);
    _isKinematic = kinematic;
    Changed();
}
void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) { _interpolation = mode; }
void Rigidbody::SetConstraints(int flags) {
    _constraints = flags;
    Changed();
}

// The native body after pending changes, or null while the body is not simulated.
static btRigidBody* Native(PhysicsWorld* world, physics_detail::BodySlot* slot, const Rigidbody&) {
    if (!world || !slot) return nullptr;
    // Sync comes before the lookup because pending changes may rebuild the body. For the same
    // reason callers fetch the pointer anew each time instead of keeping it.
    world->Sync();
    return physics_detail::NativeBody(slot);
}

Vector3 Rigidbody::Velocity() const {
    if (auto* b = Native(_world, _slot, *this)) return Fp(b->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // Stored even without a native body, so that a velocity set early serves as the start value.
    _velocity = v;
    if (auto* b = Native(_world, _slot, *this); b && !_isKinematic) {
        // The factor is applied per axis and keeps frozen axes still: with factor (1, 0, 1), a
        // velocity of (3, 5, 0) becomes (3, 0, 0).
        b->setLinearVelocity(Bt(v) * b->getLinearFactor());
        b->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (auto* b = Native(_world, _slot, *this)) return Fp(b->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    _angularVelocity = w;
    if (auto* b = Native(_world, _slot, *this); b && !_isKinematic) {
        b->setAngularVelocity(Bt(w) * b->getAngularFactor());
        b->activate(true);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (_isKinematic) return;
    switch (mode) {
    case ForceMode::Force: _pendingForce += force; WakeUp(); return;
    case ForceMode::Acceleration: _pendingAcceleration += force; WakeUp(); return;
    // Starts from the live velocity, so several impulses within one step add up. An impulse of 10
    // on a mass of 2 adds 5 metres per second.
    case ForceMode::Impulse: SetVelocity(Velocity() + force / _mass); return;
    case ForceMode::VelocityChange: SetVelocity(Velocity() + force); return;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (_isKinematic) return;
    switch (mode) {
    case ForceMode::Force: _pendingTorque += torque; WakeUp(); return;
    case ForceMode::Acceleration: _pendingAngularAcceleration += torque; WakeUp(); return;
    case ForceMode::Impulse:
        // Left to Bullet because the resulting spin depends on the inertia tensor, which this
        // class does not hold.
        if (auto* b = Native(_world, _slot, *this)) {
            b->applyTorqueImpulse(Bt(torque));
            b->activate(true);
        }
        return;
    case ForceMode::VelocityChange: SetAngularVelocity(AngularVelocity() + torque); return;
    }
}

void Rigidbody::Sleep() {
    _velocity = _angularVelocity = Vector3(0);
    if (auto* b = Native(_world, _slot, *this); b && !_isKinematic) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        // Puts the body to sleep at once instead of waiting for Bullet's own deactivation timer.
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (auto* b = Native(_world, _slot, *this); b && !_isKinematic) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    auto* b = Native(_world, _slot, *this);
    return b && !_isKinematic && b->getActivationState() == ISLAND_SLEEPING;
}

Vector3 Rigidbody::Position() const { return GetTransform().Position(); }
Quaternion Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::MovePosition(const Vector3& position) { GetTransform().SetPosition(position); }
void Rigidbody::MoveRotation(const Quaternion& rotation) { GetTransform().SetRotation(rotation); }

Vector3 Rigidbody::InterpolatedPosition() const {
    if (_interpolation == RigidbodyInterpolation::None || !Engine::TryCurrent()) return Position();
    const auto& clock = Engine::Current().GetClock();
    // The share of a fixed step that has built up since the last one: 0.005 of 0.02 gives 0.25, a
    // quarter of the way from the previous pose to the current one. A step length of 0 selects the
    // current pose.
    const float t = clock.fixedDeltaTime > 0 ? static_cast<float>(clock.fixedAccumulator / clock.fixedDeltaTime) : 1.0f;
    return glm::mix(_previousPosition, Position(), std::clamp(t, 0.0f, 1.0f));
}

Quaternion Rigidbody::InterpolatedRotation() const {
    if (_interpolation == RigidbodyInterpolation::None || !Engine::TryCurrent()) return Rotation();
    const auto& clock = Engine::Current().GetClock();
    const float t = clock.fixedDeltaTime > 0 ? static_cast<float>(clock.fixedAccumulator / clock.fixedDeltaTime) : 1.0f;
    return glm::slerp(_previousRotation, Rotation(), std::clamp(t, 0.0f, 1.0f));
}

} // namespace fp
