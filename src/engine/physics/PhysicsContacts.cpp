// Trigger enter, stay and exit, and collision enter: found after each step, sent by pair.
#include "engine/physics/PhysicsWorldInternal.h"

#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace fp {

using namespace physics_detail;

namespace {

uint64_t PairKey(uint64_t a, uint64_t b) { return a < b ? (a << 32) | b : (b << 32) | a; }

// The kept test against other, when it still holds (other has not moved since).
const PairTest* StillValid(const std::vector<PairTest>& kept, size_t at, const btCollisionObject& other) {
    // Overlaps keep their order from test to test except where one ends, so look at the same place first.
    const PairTest* last = nullptr;
    if (at < kept.size() && kept[at].other == &other) last = &kept[at];
    for (size_t k = 0; !last && k < kept.size(); ++k)
        if (kept[k].other == &other) last = &kept[k];
    return last && last->otherPose == other.getWorldTransform() ? last : nullptr;
}

} // namespace

bool PhysicsWorld::Impl::PairTracked(const ColliderSlot& a, const ColliderSlot& b) const {
    if (&a == &b) return false;
    if (!a.isTrigger && !b.isTrigger) return false;
    if (!a.body && !b.body) return false;
    return a.body != b.body || a.body == nullptr;
}

void PhysicsWorld::Impl::TestEach(btCollisionObject& self, float threshold, btCollisionObject* const* others, int count, const std::vector<PairTest>* kept,
                                  const TouchList& keptTouched, std::vector<PairTest>& tests, TouchList& touched) {
    tests.clear();
    touched.clear();
    for (int i = 0; i < count; ++i) {
        btCollisionObject* other = others[i];
        const auto first = static_cast<uint32_t>(touched.size());
        if (const PairTest* last = kept ? StillValid(*kept, static_cast<size_t>(i), *other) : nullptr) {
            const auto from = keptTouched.begin() + last->first;
            touched.insert(touched.end(), from, from + last->count);
        } else {
            TouchCallback cb(&self, threshold, touched);
            world.contactPairTest(&self, other, cb);
        }
        tests.push_back({other, other->getWorldTransform(), first, static_cast<uint32_t>(touched.size()) - first});
    }
}

void PhysicsWorld::Impl::CurrentTriggerPairs(PairMap& now) {
    now.clear();
    // Triggers are walked in any order: the pairs are sorted by key below.
    size_t keep = 0;
    for (size_t k = 0; k < awakeTriggers.size(); ++k) {
        ColliderSlot& s = *awakeTriggers[k];
        auto* ghost = static_cast<btGhostObject*>(s.object.get());
        const int n = ghost ? ghost->getNumOverlappingObjects() : 0;
        if (!ghost || (n == 0 && s.tests.empty())) {
            s.awake = false; // touches nothing, as last step: it sleeps until the broadphase finds it a pair
            continue;
        }
        awakeTriggers[keep++] = &s;
        const bool still = s.testedWorld == worldChanges && s.testedPose == ghost->getWorldTransform();
        std::vector<PairTest>& tests = testScratch;
        TouchList& touched = touchScratch;
        TestEach(*ghost, 0.0f, n > 0 ? &ghost->getOverlappingPairs()[0] : nullptr, n, still ? &s.tests : nullptr, s.touched, tests, touched);
        for (auto& [o, child] : touched) {
            ColliderSlot* t = Resolve(o, child);
            if (!t || !PairTracked(s, *t)) continue;
            // The trigger hears first; of two triggers the older one, whichever was walked first.
            const bool selfFirst = !t->isTrigger || s.id < t->id;
            now.items.emplace_back(PairKey(s.id, t->id), selfFirst ? Pair{&s, t} : Pair{t, &s});
        }
        // The lists trade places with the scratch, so a steady step allocates nothing.
        s.tests.swap(tests);
        s.touched.swap(touched);
        s.testedPose = ghost->getWorldTransform();
        s.testedWorld = worldChanges;
    }
    awakeTriggers.resize(keep);
    now.Seal();
}

// To the components of the collider's object, and of its body's object when that differs, but
// for those whose type left this call to the base (noted in leftToBase the first time it ran):
// a player standing in a zone would otherwise call every one of its components' empty
// OnTriggerStay each step. Plain pointers are enough: whatever a callback destroys reads as dead
// at once but stays in memory until the end of the frame, and ref-counted handles cost two
// atomic counts per component per call.
template <class F>
void PhysicsWorld::Impl::Deliver(Collider& c, uint8_t leftToBase, const F& call, const char* what) {
    // A callback may deliver again (a trigger that moves a body): each depth has its own list.
    if (deliverDepth == deliverLists.size()) deliverLists.push_back(std::make_unique<std::vector<Component*>>());
    std::vector<Component*>& targets = *deliverLists[deliverDepth++];
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{deliverDepth};
    targets.clear();
    auto collect = [&](Component* comp) {
        if (!(comp->_phasesLeftToBase & leftToBase)) targets.push_back(comp);
    };
    c.GetGameObject().ForEachComponent<Component>(collect);
    GameObject& owner = c.Owner();
    if (&owner != &c.GetGameObject()) owner.ForEachComponent<Component>(collect);
    for (Component* comp : targets) {
        // Objects being deactivated or destroyed run no more code.
        if (comp->Alive() && comp->GetGameObject().ActiveInHierarchy()) Engine::SafeCall(*comp, what, [&] { call(*comp); });
    }
}

// Both colliders must be in memory (destroyed objects are, until the end of the frame);
// components of destroyed objects hear nothing.
void PhysicsWorld::Impl::SendTrigger(TriggerCall kind, Collider& a, Collider& b) {
    const char* what = kind == TriggerCall::Enter ? "OnTriggerEnter" : kind == TriggerCall::Stay ? "OnTriggerStay" : "OnTriggerExit";
    const uint8_t leftToBase = kind == TriggerCall::Enter ? Component::kTriggerEnterCall
                               : kind == TriggerCall::Stay ? Component::kTriggerStayCall
                                                           : Component::kTriggerExitCall;
    auto send = [&](Collider& self, Collider& other) {
        Deliver(self, leftToBase, [&, kind](Component& comp) {
            if (kind == TriggerCall::Enter) comp.OnTriggerEnter(other);
            else if (kind == TriggerCall::Stay) comp.OnTriggerStay(other);
            else comp.OnTriggerExit(other);
        }, what);
    };
    send(a, b);
    send(b, a);
}

void PhysicsWorld::Impl::UpdateTriggers() {
    if (triggerSlots.empty() && triggerPairs.size() == 0) return; // no trigger volumes, nothing to end
    PairMap& now = triggerScratch;
    CurrentTriggerPairs(now);
    std::vector<TriggerEvent>& events = triggerEvents;
    events.clear();
    // Exits first so a zone count drops before a new zone is entered in the same step.
    for (auto& [key, p] : triggerPairs)
        if (!now.count(key)) events.push_back({TriggerCall::Exit, key, p.a->collider, p.b->collider});
    for (auto& [key, p] : now) events.push_back({triggerPairs.count(key) ? TriggerCall::Stay : TriggerCall::Enter, key, p.a->collider, p.b->collider});
    std::swap(triggerPairs, now); // the old pairs' list becomes next step's scratch
    // Walked by index and copied out: a callback may end pairs (and so reach DropPairs), never
    // this list. A collider destroyed meanwhile stays in memory until the end of the frame.
    for (size_t i = 0; i < events.size(); ++i) {
        const TriggerEvent e = events[i];
        // A callback may have disabled one side; its exit was already sent then.
        if (e.kind != TriggerCall::Exit && !triggerPairs.count(e.key)) continue;
        if (e.a->Alive() && e.b->Alive()) SendTrigger(e.kind, *e.a, *e.b);
    }
    events.clear();
}

void PhysicsWorld::Impl::UpdateContacts() {
    touchCount = 0;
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
            Touch* t = nullptr;
            for (size_t j = 0; j < touchCount && !t; ++j)
                if (touches[j].key == key) t = &touches[j];
            if (!t) {
                if (touchCount == touches.size()) touches.emplace_back();
                t = &touches[touchCount++];
                t->key = key;
                t->a = a->collider;
                t->b = b->collider;
                t->points.clear();
            }
            // Bullet's normal points from body1 toward body0.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            Vector3 point = FromBt(pt.getPositionWorldOnB());
            if (t->a.Get() != a->collider) normal = -normal;
            t->points.push_back({point, normal, pt.getDistance()});
        }
    }
    // Collision enters go out in pair order.
    std::sort(touches.begin(), touches.begin() + static_cast<long>(touchCount), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    std::vector<uint64_t>& keys = contactScratch;
    keys.clear();
    size_t entered = 0;
    for (size_t i = 0; i < touchCount; ++i) {
        keys.push_back(touches[i].key);
        if (!std::binary_search(contactPairs.begin(), contactPairs.end(), touches[i].key)) std::swap(touches[entered++], touches[i]);
    }
    std::swap(contactPairs, keys);
    for (size_t i = 0; i < entered; ++i) {
        const Touch& t = touches[i];
        auto send = [&](Handle<Collider> self, Handle<Collider> other, bool flip) {
            if (!self || !other || !self->_slot) return;
            Collision c;
            c.collider = other;
            c.rigidbody = other->AttachedRigidbody();
            c.gameObject = &other->Owner();
            Rigidbody* mine = self->AttachedRigidbody();
            c.relativeVelocity = (c.rigidbody ? c.rigidbody->Velocity() : Vector3(0)) - (mine ? mine->Velocity() : Vector3(0));
            for (const ContactPoint& p : t.points) c.contacts.push_back({p.point, flip ? -p.normal : p.normal, p.separation});
            Deliver(*self, Component::kCollisionEnterCall, [&](Component& comp) { comp.OnCollisionEnter(c); }, "OnCollisionEnter");
        };
        send(t.a, t.b, false);
        send(t.b, t.a, true);
    }
    // Drop the step's handles so destroyed colliders are not kept in memory by the scratch.
    for (size_t i = 0; i < touchCount; ++i) touches[i].a.Reset(), touches[i].b.Reset();
}

// Pairs of a slot that leaves the world: dropped now, exits returned for delivery.
std::vector<std::pair<Collider*, Collider*>> PhysicsWorld::Impl::DropPairs(ColliderSlot& s) {
    std::vector<std::pair<Collider*, Collider*>> exits;
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->second.a == &s || it->second.b == &s) {
            exits.emplace_back(it->second.a->collider, it->second.b->collider);
            it = triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    contactPairs.erase(std::remove_if(contactPairs.begin(), contactPairs.end(),
                                      [&](uint64_t key) { return (key >> 32) == s.id || (key & 0xffffffffu) == s.id; }),
                       contactPairs.end());
    return exits;
}

int PhysicsWorld::TrackedTriggerPairCount() const { return static_cast<int>(_impl->triggerPairs.size()); }

} // namespace fp
