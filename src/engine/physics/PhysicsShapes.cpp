// Collider shapes, and where each collider sits: a static solid, a part of a body, or a trigger.
#include "engine/physics/PhysicsWorldInternal.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace fp {

using namespace physics_detail;

namespace {

// A negative scale mirrors an object, but extents and radii must stay positive.
Vector3 AbsVec(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

} // namespace

// Builds the slot's shape in scaled local units and sets its offset. The caller must first have
// taken down whatever uses the old shape, as Place does through Unplace, because it is freed at
// once. A case that breaks without a shape ends in the empty one below.
void PhysicsWorld::Impl::BuildShape(ColliderSlot& s, bool forBody) {
    // The shape goes before the mesh array, since a triangle mesh shape keeps a pointer into it.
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
        // Bullet's usual margin of 0.04 would swallow a thin box, so it is held to a fifth of the
        // smallest half extent: 0.05 gives 0.01, and from 0.2 up it stays 0.04.
        box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
        s.shape = std::move(box);
        break;
    }
    case ShapeDesc::Kind::Sphere:
        // A sphere can't be stretched, so under uneven scale it takes the largest axis and
        // encloses the scaled form.
        s.shape = std::make_unique<btSphereShape>(std::max(1e-4f, d.radius * maxScale));
        break;
    case ShapeDesc::Kind::Capsule: {
        const int axis = std::clamp(d.axis, 0, 2);
        float side = 0;
        for (int i = 0; i < 3; ++i)
            if (i != axis) side = std::max(side, scale[i]);
        const float r = std::max(1e-4f, d.radius * side);
        // The height includes both caps, while Bullet wants the distance between their centres:
        // height 2 with radius 0.5 gives 1. A height under two radii gives 0, in effect a sphere.
        const float middle = std::max(0.0f, d.height * scale[axis] - 2 * r);
        if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, middle);
        else if (axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(r, middle);
        else s.shape = std::make_unique<btCapsuleShape>(r, middle);
        break;
    }
    case ShapeDesc::Kind::Mesh: {
        const auto& v = *d.vertices;
        // Bullet's triangle mesh shape is meant for objects that don't move, so a mesh on a body
        // becomes its convex hull and any hollows are filled.
        if (d.convex || forBody) {
            if (v.empty()) break;
            auto hull = std::make_unique<btConvexHullShape>();
            // False puts off the bounds update, which recalcLocalAabb then does once for all
            // points.
            for (const Vector3& p : v) hull->addPoint(ToBt(p), false);
            hull->recalcLocalAabb();
            hull->setLocalScaling(ToBt(glm::max(scale, Vector3(1e-4f))));
            s.shape = std::move(hull);
            break;
        }
        // Bullet reads vertices and indices through the pointers set below and copies neither, so
        // both are kept in the slot and must not be resized while the shape lives.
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
        // A flat field would have no height range, so the top is lifted at least 1e-3 above the
        // bottom.
        const float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
        // The samples are not copied either: the collider's height array must stay in place as
        // long as this shape.
        auto field = std::make_unique<btHeightfieldTerrainShape>(n, n, h.data(), minH, maxH, 1, false);
        // Bullet puts samples one unit apart, so the scale carries the real spacing: 101 samples
        // over a size of 100 make 100 gaps of 1.
        field->setLocalScaling(btVector3(d.size.x / (n - 1) * scale.x, scale.y, d.size.z / (n - 1) * scale.z));
        // Bullet centres the field on its bounds; our origin is the first sample.
        s.offset = d.center + Vector3(d.size.x * 0.5f, (minH + maxH) * 0.5f, d.size.z * 0.5f);
        s.shape = std::move(field);
        break;
    }
    }
    if (!s.shape) {
        Log::Warning("physics: collider on '{}' has no usable shape; it collides with nothing", s.collider->GetGameObject().Path());
        // An empty shape keeps the rest of the placement code free of null checks.
        s.shape = std::make_unique<btEmptyShape>();
    }
    s.shape->setUserPointer(&s);
}

// Searches from the collider's own object upward and takes the nearest rigid body that has a slot;
// one without a slot is passed over and the search goes on to the parents. Null means the collider
// stands on its own.
Rigidbody* PhysicsWorld::Impl::AttachmentOf(const Collider& c) const {
    if (dynamic_cast<const TerrainCollider*>(&c)) return nullptr; // terrain never moves
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        for (Rigidbody* rb : t->GetGameObject().GetComponents<Rigidbody>())
            if (rb->_slot) return rb;
    return nullptr;
}

// Undoes Place and does no harm on a slot that was never placed. It goes by s.isTrigger as it was
// at placement, so that flag must not be refreshed beforehand.
void PhysicsWorld::Impl::Unplace(ColliderSlot& s) {
    // Makes the kept tests of probes and triggers stale, since they may point at the object about
    // to be freed.
    ++worldChanges;
    if (s.object) {
        world.removeCollisionObject(s.object.get());
        s.object.reset();
        triggerSlots.erase(&s);
        if (s.awake) std::erase(awakeTriggers, &s);
        s.awake = false;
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

void PhysicsWorld::Impl::Place(ColliderSlot& s) {
    Unplace(s);
    Rigidbody* rb = AttachmentOf(*s.collider);
    BodySlot* b = rb ? rb->_slot : nullptr;
    // Read only after Unplace, which needed the old value to pick the right list of the body.
    s.isTrigger = s.collider->IsTrigger();
    // The body's compound is taken down before it gains a part; the dirty flag set below marks it
    // for rebuilding.
    if (b && !s.isTrigger) RemoveNativeBody(*b);
    BuildShape(s, b != nullptr);
    s.seenChange = s.collider->GetTransform().HierarchyChangeCount();
    s.placed = true;
    s.dirty = false;
    if (b && !s.isTrigger) {
        s.body = b;
        b->parts.push_back(&s);
        b->dirty = true;
        // A solid part gets no collision object of its own, as it collides through its body's
        // compound.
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
        // The trigger's pose as seen from its body. With the body at x 10 and the trigger at x 12,
        // unrotated, this is +2; if the simulated body stands at 11, the trigger is put at 13.
        s.localToBody = ObjectPose(b->rb->GetTransform()).inverse() * ShapePose(s);
        o->setWorldTransform(b->body ? b->body->getWorldTransform() * s.localToBody : ShapePose(s));
    } else {
        o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING); // keeps its bounds out of the per-step update
        o->setWorldTransform(ShapePose(s));
    }
    if (b) {
        world.addCollisionObject(o.get(), group, MaskFor(group));
    } else {
        // Objects that stay put go into the broadphase only, not the world's list of objects:
        // every step walks that list twice for the simulation islands, which static objects
        // never join, and that walk grew with every prop. Queries, pairs and triggers all reach
        // objects through the broadphase; removing one goes through the world as before.
        btVector3 low, high;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), low, high);
        o->setBroadphaseHandle(broadphase.createProxy(low, high, o->getCollisionShape()->getShapeType(), o.get(), group, MaskFor(group), &dispatcher));
    }
    // The slot takes ownership last; the world or broadphase already holds the raw pointer, so
    // Unplace must remove it there before freeing it.
    s.object = std::move(o);
    if (s.isTrigger) triggerSlots.insert(&s);
}

} // namespace fp
