#include "engine/physics/PhysicsWorldInternal.h"

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace fp {

using namespace physics_detail;

namespace {

// Trigger volumes find what they touch themselves after each step (CurrentTriggerPairs), so the
// step's own narrow phase leaves out every pair with a trigger in it: its contacts would go unused.
void SkipTriggerPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & kTriggers) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

} // namespace

PhysicsWorld::Impl::Impl() {
    ghostCallback.awake = &awakeTriggers;
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
    dispatcher.setNearCallback(&SkipTriggerPairs);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static objects only move when we move them (and then we update their bounds).
    world.setForceUpdateAllAabbs(false);
    // The tree of objects that stay put is settled once built; re-optimising a share of it every
    // step costs in proportion to the scene.
    broadphase.m_fupdates = 0;
    world.bodies = &bodies;
}

PhysicsWorld::Impl::~Impl() {
    if (ChangeListReader() == this) ChangeListReader() = nullptr;
    for (auto& j : joints) DestroyConstraint(*j);
    for (auto& b : bodies)
        if (b->body) world.removeRigidBody(b->body.get());
    for (auto& [id, c] : colliders)
        if (c->object) world.removeCollisionObject(c->object.get());
}

BodySlot* PhysicsWorld::Impl::SlotOf(const Rigidbody& rb) const {
    for (auto& b : bodies)
        if (b->rb == &rb) return b.get();
    return nullptr;
}

// The slot a native hit refers to; child is the compound index for body hits.
ColliderSlot* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int child) const {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderTag) return static_cast<ColliderSlot*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyTag) {
        auto* b = static_cast<BodySlot*>(o->getUserPointer());
        if (child >= 0 && child < static_cast<int>(b->parts.size())) return b->parts[child];
        if (b->parts.size() == 1) return b->parts[0];
    }
    return nullptr;
}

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





int PhysicsWorld::ColliderCount() const { return static_cast<int>(_impl->colliders.size()); }

void PhysicsWorld::Sync() { _impl->Sync(); }

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._slot) return;
    auto s = std::make_unique<ColliderSlot>();
    s->id = _impl->nextId++;
    s->collider = &c;
    c._slot = s.get();
    c._world = this;
    _impl->Mirror(*s, true);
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
    w.Mirror(*s, false);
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
    _impl->Mirror(*b, true);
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
    w.Mirror(*b, false);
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
