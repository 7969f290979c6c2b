// Frostpath engine: the base of every collider component, and what a contact reports.
//
// A collider takes its layer from its object. Its owner is the object of the rigid body it is
// attached to (the nearest enabled Rigidbody on its object or an ancestor), else its own object.
// Colliders without a rigid body are static: they may be moved, but they do not push.
//
// Trigger bookkeeping: a trigger collider reports OnTriggerEnter, OnTriggerStay (every fixed step)
// and OnTriggerExit to the components of both objects, with the other collider. A pair is tracked
// when at least one side is a trigger and at least one side belongs to a rigid body (kinematic or
// not). When a collider inside a trigger is disabled, its object deactivated or destroyed, or its
// trigger flag changed, OnTriggerExit is sent at once to both sides (a side whose object is being
// deactivated or destroyed runs no code and hears nothing), so zone counts never go stale.
// OnCollisionEnter is sent to both sides on the first fixed step two solid colliders touch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace fp {

class GameObject;
class PhysicsWorld;
class Rigidbody;
namespace physics_detail { struct ColliderSlot; }

struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0}; // points from the other collider toward the receiver
    float separation = 0; // negative while penetrating
};

// Delivered with OnCollisionEnter: everything is about the other side, seen from the receiver.
struct Collision {
    Handle<Collider> collider;
    Handle<Rigidbody> rigidbody;
    Handle<GameObject> gameObject; // the other collider's owner
    Vector3 relativeVelocity{0};   // the other side's velocity minus the receiver's
    std::vector<ContactPoint> contacts;
};

// What the physics world builds a collider from, in the collider's own space (before the
// object's scale, which the world applies).
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Mesh, HeightField };
    Kind kind = Kind::Box;
    Vector3 center{0};
    Vector3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f;
    int axis = 1; // capsule: 0 X, 1 Y, 2 Z
    // Mesh: triangles as index triples into vertices; convex hulls take the vertices only.
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    bool convex = false;
    // Height field: resolution x resolution samples in metres, row by row along +Z, spread over
    // size.x by size.z with the first sample at the object's origin.
    const std::vector<float>* heights = nullptr;
    int resolution = 0;
    Vector3 size{0};
};

class Collider : public Component {
    FP_TYPE(Collider, Component)
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    // Combined by multiplication with the other side's; 0 makes a frictionless contact. A body
    // made of several colliders uses the lowest of their frictions.
    float Friction() const { return _friction; }
    void SetFriction(float friction);

    int Layer() const;
    Rigidbody* AttachedRigidbody() const;
    GameObject& Owner() const;

    // The world's view of this collider's shape; rebuilt when the shape or the object's scale changes.
    virtual ShapeDesc Shape() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Collider>& t);

protected:
    // Derived setters call it so the world rebuilds the shape before the next step or query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool _isTrigger = false;
    Vector3 _center{0};
    float _friction = 0.6f;
    PhysicsWorld* _world = nullptr;
    physics_detail::ColliderSlot* _slot = nullptr;
};

} // namespace fp
