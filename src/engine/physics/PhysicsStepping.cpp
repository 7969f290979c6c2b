// Rigid bodies and joints, the fixed step, and transforms mirrored into the world and back.
#include "engine/physics/PhysicsWorldInternal.h"

#include "engine/core/Log.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cstdint>

namespace fp {

using namespace physics_detail;

namespace {

constexpr float kHingeSign = 1.0f; // flip if Bullet ever measures the hinge the other way round

void SetHingeLimits(btHingeConstraint& constraint, const HingeJoint& h) {
    if (h.UseLimits()) {
        const float lo = kHingeSign * h.MinAngle() * math::Deg2Rad, hi = kHingeSign * h.MaxAngle() * math::Deg2Rad;
        constraint.setLimit(std::min(lo, hi), std::max(lo, hi), 0.9f, 0.3f, 1.0f);
    } else {
        constraint.setLimit(1, -1); // lower above upper: free
    }
}

} // namespace

// The world that last read Transform::TakeChanged.
const PhysicsWorld::Impl*& PhysicsWorld::Impl::ChangeListReader() {
    static const Impl* reader = nullptr;
    return reader;
}

void PhysicsWorld::Impl::RemoveNativeBody(BodySlot& b) {
    if (!b.body) return;
    ++worldChanges;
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

void PhysicsWorld::Impl::BuildBody(BodySlot& b) {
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
    ++worldChanges;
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

void PhysicsWorld::Impl::ApplyProperties(BodySlot& b) {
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

void PhysicsWorld::Impl::ApplyGravity(BodySlot& b) {
    btRigidBody& body = *b.body;
    if (b.rb->_useGravity && !b.rb->_isKinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::DestroyConstraint(JointSlot& j) {
    if (!j.constraint) return;
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
}

void PhysicsWorld::Impl::BuildJoint(JointSlot& j) {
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

void PhysicsWorld::Impl::ApplyLimits(JointSlot& j) {
    if (j.constraint) SetHingeLimits(*j.constraint, *j.joint);
}

void PhysicsWorld::Impl::Sync() {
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
    // The list of changes is one for the process: only the world that took it last has seen
    // every change before this one.
    const bool listed = Transform::TakeChanged(changed) && ChangeListReader() == this && syncedStamp != ~0ull;
    ChangeListReader() = this;
    if (listed) PushChanged(changed);
    else PushTransforms();
    syncedStamp = Transform::LatestChangeStamp();
}

void PhysicsWorld::Impl::MoveTrigger(ColliderSlot& t) {
    if (!t.object || !t.body || !t.body->body) return;
    t.object->setWorldTransform(t.body->body->getWorldTransform() * t.localToBody);
    world.updateSingleAabb(t.object.get());
}

MirrorTable::Mirrors* MirrorTable::Find(const Transform* t) {
    const uint32_t* place = _places.Find(t);
    return place ? &_entries[*place] : nullptr;
}

MirrorTable::Mirrors& MirrorTable::Get(const Transform* t) {
    const uint32_t next = _freeEntries.empty() ? static_cast<uint32_t>(_entries.size()) : _freeEntries.back();
    const auto [place, added] = _places.TryEmplace(t, next);
    if (added) {
        if (_freeEntries.empty()) _entries.emplace_back();
        else _freeEntries.pop_back();
    }
    return _entries[*place];
}

void MirrorTable::Erase(const Transform* t) {
    const uint32_t* place = _places.Find(t);
    if (!place) return;
    Mirrors& gone = _entries[*place];
    gone.colliders.clear();
    gone.bodies.clear();
    _freeEntries.push_back(*place);
    _places.Erase(t);
}

namespace {

// Adds or removes a slot in the list of what mirrors a transform; an empty entry goes.
template <class Slot>
void MirrorSlot(MirrorTable& mirrors, const Transform* t, std::vector<Slot*> MirrorTable::Mirrors::*list, Slot& slot, bool add) {
    if (add) {
        (mirrors.Get(t).*list).push_back(&slot);
        return;
    }
    MirrorTable::Mirrors* m = mirrors.Find(t);
    if (!m) return;
    std::erase(m->*list, &slot);
    if (m->colliders.empty() && m->bodies.empty()) mirrors.Erase(t);
}

} // namespace

void PhysicsWorld::Impl::Mirror(ColliderSlot& s, bool add) { MirrorSlot(mirrors, &s.collider->GetTransform(), &Mirrors::colliders, s, add); }

void PhysicsWorld::Impl::Mirror(BodySlot& b, bool add) { MirrorSlot(mirrors, &b.rb->GetTransform(), &Mirrors::bodies, b, add); }

// Scene code moved something: mirror it.
void PhysicsWorld::Impl::PushTransforms() {
    for (auto& [id, sp] : colliders) PushCollider(*sp);
    for (auto& bp : bodies) PushBody(*bp);
}

// Only what sits on or below a transform that changed; colliders before bodies, as above.
void PhysicsWorld::Impl::PushChanged(const std::vector<Transform*>& moved) {
    // Each moved transform's subtree, each node once: a hand under the moved camera under the
    // moved player is reached from the first of them in the list, and its ancestors' walks stop
    // there, so the order nodes are reached in is the one a walk per moved transform would give.
    movedOrder.clear();
    for (size_t i = 0; i < moved.size(); ++i) movedOrder.emplace_back(moved[i], i);
    std::sort(movedOrder.begin(), movedOrder.end());
    const auto placeOf = [this](const Transform* t) {
        auto it = std::lower_bound(movedOrder.begin(), movedOrder.end(), std::pair<const Transform*, size_t>{t, 0});
        return it != movedOrder.end() && it->first == t ? it->second : SIZE_MAX;
    };
    reached.clear();
    for (size_t i = 0; i < moved.size(); ++i) {
        bool covered = false;
        for (const Transform* up = moved[i]->Parent(); up && !covered; up = up->Parent()) covered = placeOf(up) < i;
        if (covered) continue;
        visit.assign(1, moved[i]);
        while (!visit.empty()) {
            const Transform* t = visit.back();
            visit.pop_back();
            if (const Mirrors* m = mirrors.Find(t)) reached.push_back(m);
            for (const Transform* child : t->Children())
                if (placeOf(child) >= i) visit.push_back(child);
        }
    }
    // Colliders first, then bodies, as each pass over the whole list did.
    for (const Mirrors* m : reached)
        for (ColliderSlot* s : m->colliders) PushCollider(*s);
    for (const Mirrors* m : reached)
        for (BodySlot* b : m->bodies) PushBody(*b);
}

void PhysicsWorld::Impl::PushCollider(ColliderSlot& s) {
    if (!s.object || s.body) return;
    const uint64_t change = s.collider->GetTransform().HierarchyChangeCount();
    if (change == s.seenChange) return;
    s.seenChange = change;
    if (s.collider->GetTransform().LossyScale() != s.builtScale) {
        Place(s);
        return;
    }
    s.object->setWorldTransform(ShapePose(s));
    world.updateSingleAabb(s.object.get());
}

void PhysicsWorld::Impl::PushBody(BodySlot& b) {
    if (!b.body) return;
    const Transform& t = b.rb->GetTransform();
    const uint64_t change = t.HierarchyChangeCount();
    if (change == b.seenChange) return;
    b.seenChange = change;
    if (b.rb->_isKinematic) {
        b.hasTarget = true;
        b.targetPosition = t.Position();
        b.targetRotation = t.Rotation();
        return;
    }
    Teleport(b, ObjectPose(t));
}

void PhysicsWorld::Impl::Teleport(BodySlot& b, const btTransform& pose) {
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
    world.updateSingleAabb(b.body.get());
    for (ColliderSlot* t : b.triggers) MoveTrigger(*t);
    b.rb->_previousPosition = FromBt(pose.getOrigin());
    b.rb->_previousRotation = FromBt(pose.getRotation());
}

void PhysicsWorld::Impl::BeforeStep(float step) {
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

void PhysicsWorld::Impl::AfterStep() {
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
    // No second broadphase pass here: a moved trigger's new overlaps join at its bounds update,
    // and triggers test what they overlap themselves, so stale pairs find nothing. A second pass
    // would also age every body moved this step as if it had stood still for two, sending it to
    // the tree of settled objects and back (a re-insert and a search for its pairs) each step.
}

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

// For the components' own files, which see slots only as opaque pointers.

btRigidBody* physics_detail::NativeBody(BodySlot* slot) { return slot ? slot->body.get() : nullptr; }

float physics_detail::HingeAngle(JointSlot* slot) {
    if (!slot || !slot->constraint) return 0;
    return kHingeSign * slot->constraint->getHingeAngle() * math::Rad2Deg;
}

void physics_detail::HingeLimitsChanged(JointSlot* slot) {
    if (!slot || !slot->constraint) return;
    SetHingeLimits(*slot->constraint, *slot->joint);
    slot->constraint->getRigidBodyA().activate(true);
}

} // namespace fp
