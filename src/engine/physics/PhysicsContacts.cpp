// Trigger enter, stay and exit, and collision enter: found after each step, sent by pair.
#include "engine/physics/PhysicsWorldInternal.h"

#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace fp {

using namespace physics_detail;

namespace {

uint64_t PairKey(uint64_t a, uint64_t b) { return a < b ? (a << 32) | b : (b << 32) | a; }

} // namespace

bool PhysicsWorld::Impl::PairTracked(const ColliderSlot& a, const ColliderSlot& b) const {
    if (&a == &b) return false;
    if (!a.isTrigger && !b.isTrigger) return false;
    if (!a.body && !b.body) return false;
    return a.body != b.body || a.body == nullptr;
}

PhysicsWorld::Impl::PairMap PhysicsWorld::Impl::CurrentTriggerPairs() {
    PairMap now;
    for (ColliderSlot* sp : triggerSlots) {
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
                // The trigger hears first; of two triggers the older one, whichever was walked first.
                const bool selfFirst = !t->isTrigger || s.id < t->id;
                now.emplace(PairKey(s.id, t->id), selfFirst ? Pair{s.id, t->id} : Pair{t->id, s.id});
            }
        }
    }
    return now;
}

// To the components of the collider's object, and of its body's object when that differs.
void PhysicsWorld::Impl::Deliver(Collider& c, const std::function<void(Component&)>& call, const char* what) {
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

// Both colliders must be in memory (destroyed objects are, until the end of the frame);
// components of destroyed objects hear nothing.
void PhysicsWorld::Impl::SendTrigger(TriggerCall kind, Collider& a, Collider& b) {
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

void PhysicsWorld::Impl::UpdateTriggers() {
    if (triggerSlots.empty() && triggerPairs.empty()) return; // no trigger volumes, nothing to end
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

void PhysicsWorld::Impl::UpdateContacts() {
    struct Touch { uint64_t key; Handle<Collider> a, b; std::vector<ContactPoint> points; }; // normals point from b toward a
    std::map<uint64_t, Touch> now; // by pair, so collision enters go out in pair order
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
    std::set<uint64_t> keys;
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
std::vector<std::pair<Collider*, Collider*>> PhysicsWorld::Impl::DropPairs(ColliderSlot& s) {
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

int PhysicsWorld::TrackedTriggerPairCount() const { return static_cast<int>(_impl->triggerPairs.size()); }

} // namespace fp
