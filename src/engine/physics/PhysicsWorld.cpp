#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace fp {
namespace physics_detail {

// Collision groups. Masks follow one rule: static things never pair with static things, and a
// trigger pairs with anything that moves (and with static solids when the trigger moves).
enum Group : int {
    kStaticSolid = 1 << 0,
    kDynamicSolid = 1 << 1,
    kKinematicSolid = 1 << 2,
    kStaticTrigger = 1 << 3,
    kMovingTrigger = 1 << 4,
};
constexpr int kTriggers = kStaticTrigger | kMovingTrigger;

int MaskFor(int group) {
    switch (group) {
    case kStaticSolid: return kDynamicSolid | kMovingTrigger;
    case kDynamicSolid: return kStaticSolid | kDynamicSolid | kKinematicSolid | kStaticTrigger | kMovingTrigger;
    case kKinematicSolid: return kDynamicSolid | kStaticTrigger | kMovingTrigger;
    case kStaticTrigger: return kDynamicSolid | kKinematicSolid | kMovingTrigger;
    case kMovingTrigger: return kStaticSolid | kDynamicSolid | kKinematicSolid | kStaticTrigger | kMovingTrigger;
    default: return 0;
    }
}

// userIndex of native objects: which slot type the userPointer is.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

struct BodySlot;

struct ColliderSlot {
    uint64_t id = 0;
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // Mesh data the native shapes read from.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    Vector3 offset{0};                         // object space, before scale
    Vector3 builtScale{1};
    std::unique_ptr<btCollisionObject> object; // standalone: static solid or any trigger
    BodySlot* body = nullptr;                  // the body it belongs to (solid part or moving trigger)
    int child = -1;                            // index in the body's compound (solid parts)
    btTransform localToBody = btTransform::getIdentity();
    bool isTrigger = false;
    bool dirty = true;
    uint64_t seenChange = 0;
    bool placed = false;
};

struct BodySlot {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    std::vector<ColliderSlot*> parts;
    std::vector<ColliderSlot*> triggers;
    bool dirty = true;
    uint64_t seenChange = 0;
    bool hasTarget = false;
    Vector3 targetPosition{0};
    Quaternion targetRotation{1, 0, 0, 0};
};

struct JointSlot {
    HingeJoint* joint = nullptr;
    std::unique_ptr<btHingeConstraint> constraint;
    BodySlot* a = nullptr;
    BodySlot* b = nullptr;
    bool dirty = true;
    bool hasRest = false;
    Quaternion restRelative{1, 0, 0, 0}; // A's rotation relative to B (or the world) when first built
};

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

} // namespace physics_detail

using namespace physics_detail;

namespace {

constexpr float kHingeSign = 1.0f; // flip if Bullet ever measures the hinge the other way round

uint64_t PairKey(uint64_t a, uint64_t b) { return a < b ? (a << 32) | b : (b << 32) | a; }

// The shortest rotation turning unit vector a onto unit vector b.
Quaternion RotationBetween(const Vector3& a, const Vector3& b) {
    const float d = glm::dot(a, b);
    if (d > 0.99999f) return Quaternion(1, 0, 0, 0);
    if (d < -0.99999f) {
        Vector3 axis = glm::cross(Vector3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), a);
        return glm::angleAxis(math::Pi, glm::normalize(axis));
    }
    const Vector3 c = glm::cross(a, b);
    return glm::normalize(Quaternion(1 + d, c.x, c.y, c.z));
}

Vector3 AbsVec(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool LayerIn(int layer, int mask) { return (static_cast<uint32_t>(mask) >> layer) & 1u; }

// The world pose of a collider's shape: the object's pose with the scaled offset.
btTransform ShapePose(const ColliderSlot& s) {
    const Transform& t = s.collider->GetTransform();
    const Quaternion r = t.Rotation();
    const Vector3 p = t.Position() + r * (t.LossyScale() * s.offset);
    return btTransform(ToBt(r), ToBt(p));
}

btTransform ObjectPose(const Transform& t) { return btTransform(ToBt(t.Rotation()), ToBt(t.Position())); }

} // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btGhostPairCallback ghostCallback;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::unordered_map<uint64_t, std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<std::unique_ptr<JointSlot>> joints;
    uint64_t nextId = 1;
    bool structureDirty = false;
    uint64_t syncedStamp = ~0ull;
    float lastStep = 0.02f;

    // Tracked trigger pairs and touching solid pairs, by pair key.
    struct Pair { uint64_t a, b; };
    std::unordered_map<uint64_t, Pair> triggerPairs;
    std::unordered_set<uint64_t> contactPairs;

    Impl() {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Static objects only move when we move them (and then we update their bounds).
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (auto& j : joints) DestroyConstraint(*j);
        for (auto& b : bodies)
            if (b->body) world.removeRigidBody(b->body.get());
        for (auto& [id, c] : colliders)
            if (c->object) world.removeCollisionObject(c->object.get());
    }

    ColliderSlot* Find(uint64_t id) const {
        auto it = colliders.find(id);
        return it == colliders.end() ? nullptr : it->second.get();
    }

    BodySlot* SlotOf(const Rigidbody& rb) const {
        for (auto& b : bodies)
            if (b->rb == &rb) return b.get();
        return nullptr;
    }

    // The slot a native hit refers to; child is the compound index for body hits.
    ColliderSlot* Resolve(const btCollisionObject* o, int child) const {
        if (!o) return nullptr;
        if (o->getUserIndex() == kColliderTag) return static_cast<ColliderSlot*>(o->getUserPointer());
        if (o->getUserIndex() == kBodyTag) {
            auto* b = static_cast<BodySlot*>(o->getUserPointer());
            if (child >= 0 && child < static_cast<int>(b->parts.size())) return b->parts[child];
            if (b->parts.size() == 1) return b->parts[0];
        }
        return nullptr;
    }

    // --- Building ------------------------------------------------------------------------

    void BuildShape(ColliderSlot& s, bool forBody) {
        s.shape.reset();
        s.meshArray.reset();
        const ShapeDesc d = s.collider->Shape();
        const Vector3 scale = AbsVec(s.collider->GetTransform().LossyScale());
        s.builtScale = s.collider->GetTransform().LossyScale();
        s.offset = d.center;
        const float maxScale = std::max({scale.x, scale.y, scale.z});
        switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            const Vector3 h = glm::max(d.halfExtents * scale, Vector3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
            s.shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::Sphere:
            s.shape = std::make_unique<btSphereShape>(std::max(1e-4f, d.radius * maxScale));
            break;
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(d.axis, 0, 2);
            float side = 0;
            for (int i = 0; i < 3; ++i)
                if (i != axis) side = std::max(side, scale[i]);
            const float r = std::max(1e-4f, d.radius * side);
            const float middle = std::max(0.0f, d.height * scale[axis] - 2 * r);
            if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, middle);
            else if (axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(r, middle);
            else s.shape = std::make_unique<btCapsuleShape>(r, middle);
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            const auto& v = *d.vertices;
            if (d.convex || forBody) {
                if (v.empty()) break;
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vector3& p : v) hull->addPoint(ToBt(p), false);
                hull->recalcLocalAabb();
                hull->setLocalScaling(ToBt(glm::max(scale, Vector3(1e-4f))));
                s.shape = std::move(hull);
                break;
            }
            s.meshVertices.clear();
            for (const Vector3& p : v) s.meshVertices.insert(s.meshVertices.end(), {p.x, p.y, p.z});
            s.meshIndices = *d.triangles;
            if (s.meshIndices.size() < 3) break;
            btIndexedMesh mesh;
            mesh.m_numTriangles = static_cast<int>(s.meshIndices.size() / 3);
            mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.meshIndices.data());
            mesh.m_triangleIndexStride = 3 * sizeof(int);
            mesh.m_numVertices = static_cast<int>(v.size());
            mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(s.meshVertices.data());
            mesh.m_vertexStride = 3 * sizeof(btScalar);
            s.meshArray = std::make_unique<btTriangleIndexVertexArray>();
            s.meshArray->addIndexedMesh(mesh, PHY_INTEGER);
            auto tri = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
            tri->setLocalScaling(ToBt(glm::max(scale, Vector3(1e-4f))));
            s.shape = std::move(tri);
            break;
        }
        case ShapeDesc::Kind::HeightField: {
            const auto& h = *d.heights;
            const int n = d.resolution;
            if (n < 2 || static_cast<int>(h.size()) != n * n) break;
            const auto [lo, hi] = std::minmax_element(h.begin(), h.end());
            const float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
            auto field = std::make_unique<btHeightfieldTerrainShape>(n, n, h.data(), minH, maxH, 1, false);
            field->setLocalScaling(btVector3(d.size.x / (n - 1) * scale.x, scale.y, d.size.z / (n - 1) * scale.z));
            // Bullet centres the field on its bounds; our origin is the first sample.
            s.offset = d.center + Vector3(d.size.x * 0.5f, (minH + maxH) * 0.5f, d.size.z * 0.5f);
            s.shape = std::move(field);
            break;
        }
        }
        if (!s.shape) {
            Log::Warning("physics: collider on '{}' has no usable shape; it collides with nothing", s.collider->GetGameObject().Path());
            s.shape = std::make_unique<btEmptyShape>();
        }
        s.shape->setUserPointer(&s);
    }

    Rigidbody* AttachmentOf(const Collider& c) const {
        if (dynamic_cast<const TerrainCollider*>(&c)) return nullptr; // terrain never moves
        for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
            for (Rigidbody* rb : t->GetGameObject().GetComponents<Rigidbody>())
                if (rb->_slot) return rb;
        return nullptr;
    }

    void Unplace(ColliderSlot& s) {
        if (s.object) {
            world.removeCollisionObject(s.object.get());
            s.object.reset();
        }
        if (s.body) {
            // The compound that holds a body's parts must not outlive a part's shape.
            if (!s.isTrigger) RemoveNativeBody(*s.body);
            auto& list = s.isTrigger ? s.body->triggers : s.body->parts;
            list.erase(std::remove(list.begin(), list.end(), &s), list.end());
            s.body->dirty = true;
            s.body = nullptr;
        }
        s.child = -1;
        s.placed = false;
    }

    void Place(ColliderSlot& s) {
        Unplace(s);
        Rigidbody* rb = AttachmentOf(*s.collider);
        BodySlot* b = rb ? rb->_slot : nullptr;
        s.isTrigger = s.collider->IsTrigger();
        if (b && !s.isTrigger) RemoveNativeBody(*b);
        BuildShape(s, b != nullptr);
        s.seenChange = s.collider->GetTransform().HierarchyChangeCount();
        s.placed = true;
        s.dirty = false;
        if (b && !s.isTrigger) {
            s.body = b;
            b->parts.push_back(&s);
            b->dirty = true;
            return;
        }
        std::unique_ptr<btCollisionObject> o;
        int group;
        if (s.isTrigger) {
            o = std::make_unique<btGhostObject>();
            o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            group = b ? kMovingTrigger : kStaticTrigger;
        } else {
            o = std::make_unique<btCollisionObject>();
            group = kStaticSolid;
        }
        o->setCollisionShape(s.shape.get());
        o->setUserPointer(&s);
        o->setUserIndex(kColliderTag);
        o->setFriction(s.collider->Friction());
        o->setRestitution(0);
        if (b) {
            s.body = b;
            b->triggers.push_back(&s);
            o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            o->setActivationState(DISABLE_DEACTIVATION);
            s.localToBody = ObjectPose(b->rb->GetTransform()).inverse() * ShapePose(s);
            o->setWorldTransform(b->body ? b->body->getWorldTransform() * s.localToBody : ShapePose(s));
        } else {
            o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            o->setActivationState(ISLAND_SLEEPING); // keeps its bounds out of the per-step update
            o->setWorldTransform(ShapePose(s));
        }
        world.addCollisionObject(o.get(), group, MaskFor(group));
        s.object = std::move(o);
    }

    void RemoveNativeBody(BodySlot& b) {
        if (!b.body) return;
        for (auto& j : joints)
            if (j->a == &b || j->b == &b) {
                DestroyConstraint(*j);
                j->dirty = true;
            }
        // Keep what the body was doing across the rebuild.
        b.rb->_velocity = FromBt(b.body->getLinearVelocity());
        b.rb->_angularVelocity = FromBt(b.body->getAngularVelocity());
        world.removeRigidBody(b.body.get());
        b.body.reset();
        b.dirty = true;
    }

    void BuildBody(BodySlot& b) {
        const bool wasSleeping = b.body && b.body->getActivationState() == ISLAND_SLEEPING;
        RemoveNativeBody(b);
        Rigidbody& rb = *b.rb;
        const btTransform bodyPose = ObjectPose(rb.GetTransform());
        b.compound = std::make_unique<btCompoundShape>();
        float friction = 1e9f;
        for (size_t i = 0; i < b.parts.size(); ++i) {
            ColliderSlot* p = b.parts[i];
            p->child = static_cast<int>(i);
            p->localToBody = bodyPose.inverse() * ShapePose(*p);
            b.compound->addChildShape(p->localToBody, p->shape.get());
            friction = std::min(friction, p->collider->Friction());
        }
        btCollisionShape* shape = b.compound.get();
        if (b.parts.empty()) {
            b.placeholder = std::make_unique<btSphereShape>(0.05f);
            shape = b.placeholder.get();
            friction = 0;
        }
        const float mass = rb._isKinematic ? 0.0f : rb._mass;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            if (b.parts.empty()) inertia = btVector3(1, 1, 1) * mass * 0.01f;
            else b.compound->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = bodyPose;
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        info.m_friction = friction;
        info.m_restitution = 0;
        b.body = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *b.body;
        body.setUserPointer(&b);
        body.setUserIndex(kBodyTag);
        ApplyProperties(b);
        int group = rb._isKinematic ? kKinematicSolid : kDynamicSolid;
        world.addRigidBody(&body, group, b.parts.empty() ? 0 : MaskFor(group));
        ApplyGravity(b);
        if (!rb._isKinematic) {
            body.setLinearVelocity(ToBt(rb._velocity) * body.getLinearFactor());
            body.setAngularVelocity(ToBt(rb._angularVelocity) * body.getAngularFactor());
            if (wasSleeping) body.setActivationState(ISLAND_SLEEPING);
        }
        // Fast small bodies sweep their motion so they do not pass through thin walls.
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = hi - lo;
        const float minExtent = std::min({extent.x(), extent.y(), extent.z()});
        body.setCcdMotionThreshold(minExtent * 0.5f);
        body.setCcdSweptSphereRadius(minExtent * 0.4f);
        for (ColliderSlot* t : b.triggers) {
            t->localToBody = bodyPose.inverse() * ShapePose(*t);
            MoveTrigger(*t);
        }
        b.seenChange = rb.GetTransform().HierarchyChangeCount();
        rb._previousPosition = rb.GetTransform().Position();
        rb._previousRotation = rb.GetTransform().Rotation();
        b.dirty = false;
        for (auto& j : joints)
            if (j->joint->GetComponent<Rigidbody>() == &rb || j->joint->ConnectedBody().Get() == &rb) j->dirty = true;
    }

    void ApplyProperties(BodySlot& b) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        const int c = rb._constraints;
        body.setLinearFactor(btVector3(c & RigidbodyConstraints::FreezePositionX ? 0 : 1, c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                       c & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
        body.setAngularFactor(btVector3(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1, c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                        c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (rb._isKinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setActivationState(DISABLE_DEACTIVATION);
        }
        body.setCollisionFlags(flags);
    }

    void ApplyGravity(BodySlot& b) {
        btRigidBody& body = *b.body;
        if (b.rb->_useGravity && !b.rb->_isKinematic) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(world.getGravity());
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }

    void DestroyConstraint(JointSlot& j) {
        if (!j.constraint) return;
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }

    void BuildJoint(JointSlot& j) {
        DestroyConstraint(j);
        j.dirty = false;
        HingeJoint& h = *j.joint;
        Rigidbody* rbA = h.GetComponent<Rigidbody>();
        j.a = rbA ? rbA->_slot : nullptr;
        j.b = h._connectedBody ? h._connectedBody->_slot : nullptr;
        if (!j.a || !j.a->body) {
            Log::Warning("physics: hinge on '{}' needs an enabled Rigidbody on the same object", h.GetGameObject().Path());
            return;
        }
        if (h._connectedBody && (!j.b || !j.b->body)) {
            Log::Warning("physics: hinge on '{}' is connected to a body that is not simulated", h.GetGameObject().Path());
            return;
        }
        btRigidBody& a = *j.a->body;
        btRigidBody& b = j.b ? *j.b->body : btTypedConstraint::getFixedBody();
        const Transform& ta = h.GetTransform();
        const Vector3 axis = math::Normalized(h._axis);
        if (math::SqrMagnitude(axis) == 0) {
            Log::Warning("physics: hinge on '{}' has a zero axis", h.GetGameObject().Path());
            return;
        }
        // Frame in A: pivot at the anchor, Z along the axis.
        const Quaternion frameRot = RotationBetween(Vector3(0, 0, 1), axis);
        const btTransform frameA(ToBt(frameRot), ToBt(ta.LossyScale() * h._anchor));
        const btTransform poseB = j.b ? b.getWorldTransform() : btTransform::getIdentity();
        const Quaternion rotA = FromBt(a.getWorldTransform().getRotation());
        const Quaternion rotB = FromBt(poseB.getRotation());
        if (!j.hasRest) {
            j.restRelative = glm::inverse(rotB) * rotA;
            j.hasRest = true;
        }
        const btVector3 pivotWorld = a.getWorldTransform() * frameA.getOrigin();
        const btTransform frameB(ToBt(j.restRelative * frameRot), poseB.inverse() * pivotWorld);
        j.constraint = std::make_unique<btHingeConstraint>(a, b, frameA, frameB, false);
        ApplyLimits(j);
        world.addConstraint(j.constraint.get(), true);
        a.activate(true);
    }

    void ApplyLimits(JointSlot& j) {
        if (!j.constraint) return;
        HingeJoint& h = *j.joint;
        if (h._useLimits) {
            const float lo = kHingeSign * h._minAngle * math::Deg2Rad, hi = kHingeSign * h._maxAngle * math::Deg2Rad;
            j.constraint->setLimit(std::min(lo, hi), std::max(lo, hi), 0.9f, 0.3f, 1.0f);
        } else {
            j.constraint->setLimit(1, -1); // lower above upper: free
        }
    }

    // --- Per step --------------------------------------------------------------------------

    void Sync() {
        if (structureDirty) {
            structureDirty = false;
            for (auto& [id, s] : colliders)
                if (s->dirty) Place(*s);
            for (auto& b : bodies)
                if (b->dirty) BuildBody(*b);
            for (auto& j : joints)
                if (j->dirty) BuildJoint(*j);
        }
        // Queries call this often; skip the walk over every collider when nothing moved.
        if (Transform::LatestChangeStamp() == syncedStamp) return;
        PushTransforms();
        syncedStamp = Transform::LatestChangeStamp();
    }

    void MoveTrigger(ColliderSlot& t) {
        if (!t.object || !t.body || !t.body->body) return;
        t.object->setWorldTransform(t.body->body->getWorldTransform() * t.localToBody);
        world.updateSingleAabb(t.object.get());
    }

    // Scene code moved something: mirror it.
    void PushTransforms() {
        for (auto& [id, sp] : colliders) {
            ColliderSlot& s = *sp;
            if (!s.object || s.body) continue;
            const uint64_t change = s.collider->GetTransform().HierarchyChangeCount();
            if (change == s.seenChange) continue;
            s.seenChange = change;
            if (s.collider->GetTransform().LossyScale() != s.builtScale) {
                Place(s);
                continue;
            }
            s.object->setWorldTransform(ShapePose(s));
            world.updateSingleAabb(s.object.get());
        }
        for (auto& bp : bodies) {
            BodySlot& b = *bp;
            if (!b.body) continue;
            const Transform& t = b.rb->GetTransform();
            const uint64_t change = t.HierarchyChangeCount();
            if (change == b.seenChange) continue;
            b.seenChange = change;
            if (b.rb->_isKinematic) {
                b.hasTarget = true;
                b.targetPosition = t.Position();
                b.targetRotation = t.Rotation();
                continue;
            }
            Teleport(b, ObjectPose(t));
        }
    }

    void Teleport(BodySlot& b, const btTransform& pose) {
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.body->activate(true);
        world.updateSingleAabb(b.body.get());
        for (ColliderSlot* t : b.triggers) MoveTrigger(*t);
        b.rb->_previousPosition = FromBt(pose.getOrigin());
        b.rb->_previousRotation = FromBt(pose.getRotation());
    }

    void BeforeStep(float step) {
        for (auto& bp : bodies) {
            BodySlot& b = *bp;
            if (!b.body) continue;
            Rigidbody& rb = *b.rb;
            btRigidBody& body = *b.body;
            rb._previousPosition = FromBt(body.getWorldTransform().getOrigin());
            rb._previousRotation = FromBt(body.getWorldTransform().getRotation());
            if (rb._isKinematic) {
                // Bullet derives a kinematic body's velocity from its last and new pose.
                body.setInterpolationWorldTransform(body.getWorldTransform());
                if (b.hasTarget) {
                    body.setWorldTransform(btTransform(ToBt(b.targetRotation), ToBt(b.targetPosition)));
                    b.hasTarget = false;
                }
                continue;
            }
            const bool pending = rb._pendingForce != Vector3(0) || rb._pendingAcceleration != Vector3(0) ||
                                 rb._pendingTorque != Vector3(0) || rb._pendingAngularAcceleration != Vector3(0);
            if (pending) body.activate(true);
            if (body.isActive()) {
                btVector3 v = body.getLinearVelocity();
                btVector3 w = body.getAngularVelocity();
                if (pending) {
                    v += ToBt(rb._pendingForce * (body.getInvMass() * step) + rb._pendingAcceleration * step) * body.getLinearFactor();
                    w += (body.getInvInertiaTensorWorld() * ToBt(rb._pendingTorque * step) + ToBt(rb._pendingAngularAcceleration * step)) *
                         body.getAngularFactor();
                }
                v *= std::max(0.0f, 1.0f - rb._drag * step);
                w *= std::max(0.0f, 1.0f - rb._angularDrag * step);
                body.setLinearVelocity(v);
                body.setAngularVelocity(w);
            }
            rb._pendingForce = rb._pendingAcceleration = rb._pendingTorque = rb._pendingAngularAcceleration = Vector3(0);
        }
    }

    void AfterStep() {
        for (auto& bp : bodies) {
            BodySlot& b = *bp;
            if (!b.body) continue;
            Rigidbody& rb = *b.rb;
            btRigidBody& body = *b.body;
            if (!rb._isKinematic) {
                rb._velocity = FromBt(body.getLinearVelocity());
                rb._angularVelocity = FromBt(body.getAngularVelocity());
                if (body.isActive()) {
                    const btTransform& pose = body.getWorldTransform();
                    rb.GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
                    b.seenChange = rb.GetTransform().HierarchyChangeCount();
                }
            } else {
                rb._velocity = FromBt(body.getLinearVelocity());
                rb._angularVelocity = FromBt(body.getAngularVelocity());
            }
            for (ColliderSlot* t : b.triggers) MoveTrigger(*t);
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
    }

    // --- Notifications ----------------------------------------------------------------------

    struct TouchCallback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self;
        float threshold;
        std::vector<std::pair<const btCollisionObject*, int>> found; // other object, compound child
        TouchCallback(const btCollisionObject* s, float t) : self(s), threshold(t) {}
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            if (cp.getDistance() > threshold) return 0;
            if (w0->getCollisionObject() == self) found.emplace_back(w1->getCollisionObject(), index1);
            else found.emplace_back(w0->getCollisionObject(), index0);
            return 0;
        }
    };

    bool PairTracked(const ColliderSlot& a, const ColliderSlot& b) const {
        if (&a == &b) return false;
        if (!a.isTrigger && !b.isTrigger) return false;
        if (!a.body && !b.body) return false;
        return a.body != b.body || a.body == nullptr;
    }

    std::unordered_map<uint64_t, Pair> CurrentTriggerPairs() {
        std::unordered_map<uint64_t, Pair> now;
        for (auto& [id, sp] : colliders) {
            ColliderSlot& s = *sp;
            if (!s.isTrigger || !s.object) continue;
            auto* ghost = static_cast<btGhostObject*>(s.object.get());
            const int n = ghost->getNumOverlappingObjects();
            for (int i = 0; i < n; ++i) {
                btCollisionObject* other = ghost->getOverlappingObject(i);
                TouchCallback cb(ghost, 0.0f);
                world.contactPairTest(ghost, other, cb);
                for (auto& [o, child] : cb.found) {
                    ColliderSlot* t = Resolve(o, child);
                    if (!t || !PairTracked(s, *t)) continue;
                    now.emplace(PairKey(s.id, t->id), Pair{s.id, t->id});
                }
            }
        }
        return now;
    }

    // To the components of the collider's object, and of its body's object when that differs.
    void Deliver(Collider& c, const std::function<void(Component&)>& call, const char* what) {
        std::vector<Handle<Component>> targets;
        for (Component* comp : c.GetGameObject().GetComponents<Component>()) targets.emplace_back(comp);
        GameObject& owner = c.Owner();
        if (&owner != &c.GetGameObject())
            for (Component* comp : owner.GetComponents<Component>()) targets.emplace_back(comp);
        for (auto& h : targets) {
            Component* comp = h.Get();
            // Objects being deactivated or destroyed run no more code.
            if (comp && comp->GetGameObject().ActiveInHierarchy()) Engine::SafeCall(*comp, what, [&] { call(*comp); });
        }
    }

    enum class TriggerCall { Enter, Stay, Exit };

    // Both colliders must be in memory (destroyed objects are, until the end of the frame);
    // components of destroyed objects hear nothing.
    void SendTrigger(TriggerCall kind, Collider& a, Collider& b) {
        const char* what = kind == TriggerCall::Enter ? "OnTriggerEnter" : kind == TriggerCall::Stay ? "OnTriggerStay" : "OnTriggerExit";
        auto send = [&](Collider& self, Collider& other) {
            Deliver(self, [&, kind](Component& comp) {
                if (kind == TriggerCall::Enter) comp.OnTriggerEnter(other);
                else if (kind == TriggerCall::Stay) comp.OnTriggerStay(other);
                else comp.OnTriggerExit(other);
            }, what);
        };
        send(a, b);
        send(b, a);
    }

    void UpdateTriggers() {
        auto now = CurrentTriggerPairs();
        struct Event { TriggerCall kind; uint64_t key; Handle<Collider> a, b; };
        std::vector<Event> events;
        for (auto& [key, p] : now) {
            ColliderSlot* a = Find(p.a);
            ColliderSlot* b = Find(p.b);
            events.push_back({triggerPairs.count(key) ? TriggerCall::Stay : TriggerCall::Enter, key, a->collider, b->collider});
        }
        for (auto& [key, p] : triggerPairs)
            if (!now.count(key)) {
                ColliderSlot* a = Find(p.a);
                ColliderSlot* b = Find(p.b);
                if (a && b) events.push_back({TriggerCall::Exit, key, a->collider, b->collider});
            }
        triggerPairs = std::move(now);
        // Exits first so a zone count drops before a new zone is entered in the same step.
        std::stable_partition(events.begin(), events.end(), [](const Event& e) { return e.kind == TriggerCall::Exit; });
        for (auto& e : events) {
            // A callback may have disabled one side; its exit was already sent then.
            if (e.kind != TriggerCall::Exit && !triggerPairs.count(e.key)) continue;
            if (e.a && e.b) SendTrigger(e.kind, *e.a, *e.b);
        }
    }

    void UpdateContacts() {
        struct Touch { uint64_t key; Handle<Collider> a, b; std::vector<ContactPoint> points; }; // normals point from b toward a
        std::unordered_map<uint64_t, Touch> now;
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.getDistance() > 0.005f) continue;
                ColliderSlot* a = Resolve(m->getBody0(), pt.m_index0);
                ColliderSlot* b = Resolve(m->getBody1(), pt.m_index1);
                if (!a || !b || a->isTrigger || b->isTrigger || a == b) continue;
                const uint64_t key = PairKey(a->id, b->id);
                auto [it, inserted] = now.try_emplace(key, Touch{key, a->collider, b->collider, {}});
                // Bullet's normal points from body1 toward body0.
                Vector3 normal = FromBt(pt.m_normalWorldOnB);
                Vector3 point = FromBt(pt.getPositionWorldOnB());
                if (it->second.a.Get() != a->collider) normal = -normal;
                it->second.points.push_back({point, normal, pt.getDistance()});
            }
        }
        std::vector<Touch> entered;
        std::unordered_set<uint64_t> keys;
        for (auto& [key, t] : now) {
            keys.insert(key);
            if (!contactPairs.count(key)) entered.push_back(std::move(t));
        }
        contactPairs = std::move(keys);
        for (auto& t : entered) {
            auto send = [&](Handle<Collider> self, Handle<Collider> other, bool flip) {
                if (!self || !other || !self->_slot) return;
                Collision c;
                c.collider = other;
                c.rigidbody = other->AttachedRigidbody();
                c.gameObject = &other->Owner();
                Rigidbody* mine = self->AttachedRigidbody();
                c.relativeVelocity = (c.rigidbody ? c.rigidbody->Velocity() : Vector3(0)) - (mine ? mine->Velocity() : Vector3(0));
                for (const ContactPoint& p : t.points) c.contacts.push_back({p.point, flip ? -p.normal : p.normal, p.separation});
                Deliver(*self, [&](Component& comp) { comp.OnCollisionEnter(c); }, "OnCollisionEnter");
            };
            send(t.a, t.b, false);
            send(t.b, t.a, true);
        }
    }

    // Pairs of a slot that leaves the world: dropped now, exits returned for delivery.
    std::vector<std::pair<Collider*, Collider*>> DropPairs(ColliderSlot& s) {
        std::vector<std::pair<Collider*, Collider*>> exits;
        for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
            if (it->second.a == s.id || it->second.b == s.id) {
                ColliderSlot* a = Find(it->second.a);
                ColliderSlot* b = Find(it->second.b);
                if (a && b) exits.emplace_back(a->collider, b->collider);
                it = triggerPairs.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = contactPairs.begin(); it != contactPairs.end();) {
            if ((*it >> 32) == s.id || (*it & 0xffffffffu) == s.id) it = contactPairs.erase(it);
            else ++it;
        }
        return exits;
    }

    // --- Queries ------------------------------------------------------------------------------

    struct Filter {
        int layerMask;
        bool triggers;
        bool Accepts(const btBroadphaseProxy* p) const { return triggers || !(p->m_collisionFilterGroup & kTriggers); }
    };

    RaycastHit MakeHit(ColliderSlot& s, const Vector3& point, const Vector3& normal, float distance) const {
        RaycastHit h;
        h.collider = s.collider;
        h.owner = &s.collider->Owner();
        h.rigidbody = s.collider->AttachedRigidbody();
        h.point = point;
        h.normal = math::Normalized(normal);
        h.distance = distance;
        return h;
    }

    struct RayCallback : btCollisionWorld::RayResultCallback {
        const Impl& impl;
        Filter filter;
        bool all;
        btVector3 from, to;
        std::vector<std::pair<ColliderSlot*, btCollisionWorld::LocalRayResult>> hits;
        std::vector<btVector3> normals;
        RayCallback(const Impl& i, Filter f, bool a, btVector3 fr, btVector3 t) : impl(i), filter(f), all(a), from(fr), to(t) {}
        bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accepts(p); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderSlot* s = impl.Resolve(r.m_collisionObject, r.m_collisionObject->getUserIndex() == kBodyTag ? child : -1);
            if (!s || !LayerIn(s->collider->Layer(), filter.layerMask)) return m_closestHitFraction;
            const btVector3 n = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (!all) {
                hits.clear();
                normals.clear();
                m_closestHitFraction = r.m_hitFraction;
            }
            m_collisionObject = r.m_collisionObject;
            hits.emplace_back(s, r);
            normals.push_back(n);
            return m_closestHitFraction;
        }
    };

    std::vector<RaycastHit> Ray(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                                bool all) {
        Sync();
        std::vector<RaycastHit> out;
        // Non-finite input (a broken aim, a bad save) would poison Bullet's tree walk.
        if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) return out;
        const Vector3 dir = math::Normalized(direction);
        if (dir == Vector3(0) || !(maxDistance > 0)) return out;
        const float length = std::min(maxDistance, Physics::MaxQueryDistance);
        const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
        RayCallback cb(*this, {layerMask, triggers == QueryTriggerInteraction::Collide}, all, from, to);
        world.rayTest(from, to, cb);
        std::unordered_map<ColliderSlot*, size_t> seen;
        for (size_t i = 0; i < cb.hits.size(); ++i) {
            auto& [s, r] = cb.hits[i];
            const float distance = r.m_hitFraction * length;
            auto hit = MakeHit(*s, origin + dir * distance, FromBt(cb.normals[i]), distance);
            auto it = seen.find(s);
            if (it == seen.end()) {
                seen[s] = out.size();
                out.push_back(std::move(hit));
            } else if (distance < out[it->second].distance) {
                out[it->second] = std::move(hit);
            }
        }
        std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        return out;
    }

    // Colliders the shape at the pose touches: distance at or below threshold.
    std::vector<ColliderSlot*> Touching(btConvexShape& shape, const btTransform& pose, const Filter& filter, float threshold) {
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(pose);
        struct Cb : TouchCallback {
            Filter filter;
            Cb(const btCollisionObject* s, float t, Filter f) : TouchCallback(s, t), filter(f) {}
            bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accepts(p); }
        } cb(&probe, threshold, filter);
        world.contactTest(&probe, cb);
        std::vector<ColliderSlot*> out;
        for (auto& [o, child] : cb.found) {
            ColliderSlot* s = Resolve(o, o->getUserIndex() == kBodyTag ? child : -1);
            if (!s || !LayerIn(s->collider->Layer(), filter.layerMask)) continue;
            if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        }
        return out;
    }

    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
        const Impl& impl;
        Filter filter;
        const std::vector<ColliderSlot*>& skip;
        ColliderSlot* hit = nullptr;
        btVector3 point, normal;
        SweepCallback(const Impl& i, Filter f, const std::vector<ColliderSlot*>& s) : impl(i), filter(f), skip(s) {}
        bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accepts(p); }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderSlot* s = impl.Resolve(r.m_hitCollisionObject, r.m_hitCollisionObject->getUserIndex() == kBodyTag ? child : -1);
            if (!s || !LayerIn(s->collider->Layer(), filter.layerMask)) return m_closestHitFraction;
            if (std::find(skip.begin(), skip.end(), s) != skip.end()) return m_closestHitFraction;
            if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            hit = s;
            point = r.m_hitPointLocal;
            normal = normalInWorld ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };

    bool Sweep(const Vector3& p1, const Vector3& p2, float radius, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers) {
        Sync();
        if (!Finite(p1) || !Finite(p2) || !Finite(direction) || !std::isfinite(radius)) return false;
        const Vector3 dir = math::Normalized(direction);
        if (dir == Vector3(0) || !(maxDistance >= 0) || !(radius > 0)) return false;
        const float length = std::max(1e-4f, std::min(maxDistance, Physics::MaxQueryDistance));
        const Vector3 mid = (p1 + p2) * 0.5f;
        const Vector3 axis = p2 - p1;
        const float span = glm::length(axis);
        std::unique_ptr<btConvexShape> shape;
        Quaternion rot(1, 0, 0, 0);
        if (span < 1e-5f) {
            shape = std::make_unique<btSphereShape>(radius);
        } else {
            shape = std::make_unique<btCapsuleShape>(radius, span);
            rot = RotationBetween(Vector3(0, 1, 0), axis / span);
        }
        const btTransform start(ToBt(rot), ToBt(mid)), end(ToBt(rot), ToBt(mid + dir * length));
        const Filter filter{layerMask, triggers == QueryTriggerInteraction::Collide};
        const auto skip = Touching(*shape, start, filter, -Physics::StartOverlapTolerance);
        SweepCallback cb(*this, filter, skip);
        world.convexSweepTest(shape.get(), start, end, cb, 0.0f);
        if (!cb.hit) return false;
        if (hit) *hit = MakeHit(*cb.hit, FromBt(cb.point), FromBt(cb.normal), cb.m_closestHitFraction * length);
        return true;
    }
};

// --- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (never in the engine's order, but in hand-built tests)
    // must not reach back into it.
    for (auto& [id, s] : _impl->colliders) {
        s->collider->_slot = nullptr;
        s->collider->_world = nullptr;
    }
    for (auto& b : _impl->bodies) {
        b->rb->_slot = nullptr;
        b->rb->_world = nullptr;
    }
    for (auto& j : _impl->joints) {
        j->joint->_slot = nullptr;
        j->joint->_world = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().GetOrAddSystem<PhysicsWorld>(); }

void PhysicsWorld::FixedStep(float step) {
    Impl& w = *_impl;
    if (!(step > 0)) return;
    w.Sync();
    w.BeforeStep(step);
    // Exactly one internal step of the engine's fixed length: the engine already runs as many
    // fixed steps as the frame needs, so Bullet must neither drop nor split time.
    w.world.stepSimulation(step, 0, step);
    w.lastStep = step;
    w.AfterStep();
    w.UpdateTriggers();
    w.UpdateContacts();
}

Vector3 PhysicsWorld::Gravity() const { return FromBt(_impl->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _impl->world.setGravity(ToBt(gravity));
    for (auto& b : _impl->bodies)
        if (b->body) {
            _impl->ApplyGravity(*b);
            b->body->activate(true);
        }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    auto hits = _impl->Ray(origin, direction, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return false;
    if (hit) *hit = std::move(hits.front());
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    return _impl->Ray(origin, direction, maxDistance, layerMask, triggers, true);
}

bool PhysicsWorld::SphereCast(const Vector3& p1, const Vector3& p2, float radius, const Vector3& direction, RaycastHit* hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
    return _impl->Sweep(p1, p2, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Handle<Collider>> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    _impl->Sync();
    std::vector<Handle<Collider>> out;
    if (!(radius > 0) || !std::isfinite(radius) || !Finite(center)) return out;
    btSphereShape sphere(radius);
    for (ColliderSlot* s : _impl->Touching(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)),
                                          {layerMask, triggers == QueryTriggerInteraction::Collide}, 0.0f))
        out.emplace_back(s->collider);
    return out;
}

int PhysicsWorld::ColliderCount() const { return static_cast<int>(_impl->colliders.size()); }
int PhysicsWorld::TrackedTriggerPairCount() const { return static_cast<int>(_impl->triggerPairs.size()); }

void PhysicsWorld::Sync() { _impl->Sync(); }

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._slot) return;
    auto s = std::make_unique<ColliderSlot>();
    s->id = _impl->nextId++;
    s->collider = &c;
    c._slot = s.get();
    c._world = this;
    _impl->colliders.emplace(s->id, std::move(s));
    _impl->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c, bool notify) {
    ColliderSlot* s = c._slot;
    if (!s) return;
    Impl& w = *_impl;
    auto exits = w.DropPairs(*s);
    BodySlot* body = s->body;
    w.Unplace(*s);
    if (body) w.structureDirty = true;
    c._slot = nullptr;
    w.colliders.erase(s->id);
    if (notify)
        for (auto& [a, b] : exits) w.SendTrigger(Impl::TriggerCall::Exit, *a, *b);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (!c._slot) return;
    c._slot->dirty = true;
    _impl->structureDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb._slot) return;
    auto b = std::make_unique<BodySlot>();
    b->rb = &rb;
    rb._slot = b.get();
    rb._world = this;
    _impl->bodies.push_back(std::move(b));
    // Colliders below may now belong to it.
    for (Collider* c : rb.GetGameObject().GetComponentsInChildren<Collider>()) ColliderChanged(*c);
    _impl->structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodySlot* b = rb._slot;
    if (!b) return;
    Impl& w = *_impl;
    w.RemoveNativeBody(*b);
    for (auto& j : w.joints) {
        if (j->a == b) j->a = nullptr;
        if (j->b == b) j->b = nullptr;
    }
    // Its colliders fall back to static (or to a body further up).
    auto parts = b->parts;
    auto triggers = b->triggers;
    for (ColliderSlot* s : parts) { w.Unplace(*s); s->dirty = true; }
    for (ColliderSlot* s : triggers) { w.Unplace(*s); s->dirty = true; }
    rb._slot = nullptr;
    w.bodies.erase(std::remove_if(w.bodies.begin(), w.bodies.end(), [b](auto& p) { return p.get() == b; }), w.bodies.end());
    w.structureDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    BodySlot* b = rb._slot;
    if (!b) return;
    if (!b->body) {
        _impl->structureDirty = true;
        return;
    }
    const bool wasKinematic = b->body->isKinematicObject();
    const float mass = rb._isKinematic ? 0 : rb._mass;
    const bool massChanged = b->body->getInvMass() != (mass > 0 ? 1 / mass : 0);
    if (wasKinematic != rb._isKinematic || massChanged) {
        // Group, mask and inertia change: rebuild the native body.
        b->dirty = true;
        _impl->structureDirty = true;
        _impl->BuildBody(*b);
        return;
    }
    _impl->ApplyProperties(*b);
    _impl->ApplyGravity(*b);
}

void PhysicsWorld::AddJoint(HingeJoint& j) {
    if (j._slot) return;
    auto s = std::make_unique<JointSlot>();
    s->joint = &j;
    j._slot = s.get();
    j._world = this;
    _impl->joints.push_back(std::move(s));
    _impl->structureDirty = true;
}

void PhysicsWorld::RemoveJoint(HingeJoint& j) {
    JointSlot* s = j._slot;
    if (!s) return;
    _impl->DestroyConstraint(*s);
    j._slot = nullptr;
    auto& js = _impl->joints;
    js.erase(std::remove_if(js.begin(), js.end(), [s](auto& p) { return p.get() == s; }), js.end());
}

} // namespace fp

namespace fp::physics_detail {
btRigidBody* NativeBody(BodySlot* slot) { return slot ? slot->body.get() : nullptr; }
} // namespace fp::physics_detail

namespace fp::physics_detail {
float HingeAngle(JointSlot* slot) {
    if (!slot || !slot->constraint) return 0;
    return kHingeSign * slot->constraint->getHingeAngle() * math::Rad2Deg;
}
void HingeLimitsChanged(JointSlot* slot) {
    if (!slot || !slot->constraint) return;
    const HingeJoint& h = *slot->joint;
    if (h.UseLimits()) {
        const float lo = kHingeSign * h.MinAngle() * math::Deg2Rad, hi = kHingeSign * h.MaxAngle() * math::Deg2Rad;
        slot->constraint->setLimit(std::min(lo, hi), std::max(lo, hi), 0.9f, 0.3f, 1.0f);
    } else {
        slot->constraint->setLimit(1, -1);
    }
    slot->constraint->getRigidBodyA().activate(true);
}
} // namespace fp::physics_detail
