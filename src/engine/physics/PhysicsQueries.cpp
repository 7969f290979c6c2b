// Rays, sweeps and overlaps against the world as the scene stands now.
#include "engine/physics/PhysicsWorldInternal.h"

#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace fp {

using namespace physics_detail;

namespace {

// Each query runs its vectors through this after Sync and before any Bullet call, and returns
// empty or false when it fails. One NaN or infinite component is enough to reject the whole
// vector.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The cast to unsigned makes the shift bring in zeros, so AllLayers (-1) reads as 32 set bits. The
// layer must lie in 0 to 31, as a larger shift is undefined. With mask 5, layers 0 and 2 pass and
// layer 1 does not.
bool LayerIn(int layer, int mask) { return (static_cast<uint32_t>(mask) >> layer) & 1u; }

using Impl = PhysicsWorld::Impl;
using Filter = Impl::Filter;

// Gathers ray hits into a list owned by the caller. With all set, the closest fraction is never
// lowered, so Bullet goes on reporting along the full ray; otherwise each accepted hit shortens
// the ray and replaces the one before.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const Impl& impl;
    Filter filter;
    bool all;
    std::vector<Impl::RayHit>& hits;
    RayCallback(const Impl& i, Filter f, bool a, std::vector<Impl::RayHit>& into) : impl(i), filter(f), all(a), hits(into) { hits.clear(); }
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accepts(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // For a body, the index Bullet calls a triangle is the child within the compound, which
        // Resolve needs to find the part. For other objects it may be a real triangle number, so
        // -1 is passed instead.
        ColliderSlot* s = impl.Resolve(r.m_collisionObject, r.m_collisionObject->getUserIndex() == kBodyTag ? child : -1);
        // Layers are checked on the resolved collider, since the parts of one body may differ.
        // Returning the fraction unchanged keeps a rejected hit from hiding what lies behind it.
        if (!s || !LayerIn(s->collider->Layer(), filter.layerMask)) return m_closestHitFraction;
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (!all) {
            hits.clear();
            m_closestHitFraction = r.m_hitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        hits.push_back({s, r.m_hitFraction, n});
        return m_closestHitFraction;
    }
};

// Keeps the single nearest hit of a sweep, leaving out the colliders in skip, which Sweep fills
// with those the shape overlaps at its start. It holds skip by reference, so that list must stay
// unchanged until the sweep ends.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const Impl& impl;
    Filter filter;
    const std::vector<ColliderSlot*>& skip;
    ColliderSlot* hit = nullptr;
    btVector3 point, normal;
    SweepCallback(const Impl& i, Filter f, const std::vector<ColliderSlot*>& s) : impl(i), filter(f), skip(s) {}
    // What the sweep starts inside would be skipped below anyway; leaving it out here, before
    // the narrow phase, spares a penetration solve (a probe from inside the player's own
    // capsule costs a hundred times one from beside it).
    bool needsCollision(btBroadphaseProxy* p) const override {
        if (!filter.Accepts(p)) return false;
        return skip.empty() || !Skipped(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    bool Skipped(const btCollisionObject* o) const {
        if (!o) return false;
        auto skipped = [&](const ColliderSlot* s) { return std::find(skip.begin(), skip.end(), s) != skip.end(); };
        if (o->getUserIndex() == kColliderTag) return skipped(static_cast<const ColliderSlot*>(o->getUserPointer()));
        if (o->getUserIndex() != kBodyTag) return false;
        const auto* body = static_cast<const BodySlot*>(o->getUserPointer());
        // A body is passed over whole only if all its parts are skipped; with one part still
        // eligible it goes on to the narrow phase, and addSingleResult drops the skipped parts one
        // by one. The empty check is needed because all_of is true for an empty list.
        return !body->parts.empty() && std::all_of(body->parts.begin(), body->parts.end(), skipped);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderSlot* s = impl.Resolve(r.m_hitCollisionObject, r.m_hitCollisionObject->getUserIndex() == kBodyTag ? child : -1);
        if (!s || !LayerIn(s->collider->Layer(), filter.layerMask)) return m_closestHitFraction;
        if (std::find(skip.begin(), skip.end(), s) != skip.end()) return m_closestHitFraction;
        // A hit farther than the best so far must not replace it. One at the same fraction does,
        // so the last reported of equal hits wins.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = s;
        // Bullet gives this point in world space despite its name, so only the normal may need
        // turning by the object's rotation.
        point = r.m_hitPointLocal;
        normal = normalInWorld ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

} // namespace

RaycastHit PhysicsWorld::Impl::MakeHit(ColliderSlot& s, const Vector3& point, const Vector3& normal, float distance) const {
    RaycastHit h;
    h.collider = s.collider;
    h.owner = &s.collider->Owner();
    h.rigidbody = s.collider->AttachedRigidbody();
    h.point = point;
    h.normal = math::Normalized(normal);
    h.distance = distance;
    return h;
}

// Shared by Raycast and RaycastAll. It clears out before checking the input, so a rejected ray
// reads as a miss and never as the last ray's hits.
void PhysicsWorld::Impl::Ray(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers, bool all,
                             std::vector<RaycastHit>& out) {
    Sync();
    out.clear();
    // Non-finite input (a broken aim, a bad save) would poison Bullet's tree walk.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) return;
    const Vector3 dir = math::Normalized(direction);
    if (dir == Vector3(0) || !(maxDistance > 0)) return;
    // An infinite maxDistance becomes 100000 here, which keeps the end point finite and lets
    // fractions be turned back into distances.
    const float length = std::min(maxDistance, Physics::MaxQueryDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb(*this, {layerMask, triggers == QueryTriggerInteraction::Collide}, all, rayHits);
    world.rayTest(from, to, cb);
    // A compound body or a mesh reports one hit per child it crosses: each collider keeps its
    // nearest. Sorting by collider groups them without a lookup table a steady frame would allocate.
    std::sort(rayHits.begin(), rayHits.end(), [](const RayHit& a, const RayHit& b) { return a.slot != b.slot ? std::less<>{}(a.slot, b.slot) : a.fraction < b.fraction; });
    // Within a run of equal slots the first entry has the smallest fraction, so the rest are
    // passed over. Sorted hits A 0.1, A 0.5, B 0.2 on a ray of length 40 leave A at 4 and B at 8.
    for (size_t i = 0; i < rayHits.size(); ++i) {
        if (i > 0 && rayHits[i].slot == rayHits[i - 1].slot) continue;
        const float distance = rayHits[i].fraction * length;
        out.push_back(MakeHit(*rayHits[i].slot, origin + dir * distance, FromBt(rayHits[i].normal), distance));
    }
    // The first sort grouped by slot address, which says nothing about distance, so the
    // nearest-first order has to be made again.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// Colliders the shape at the pose touches: distance at or below threshold.
void PhysicsWorld::Impl::Touching(btConvexShape& shape, const btTransform& pose, const Filter& filter, float threshold, std::vector<ColliderSlot*>& out) {
    // The probe lives on the stack and is never added to the world, so it can't show up in another
    // query or wake a trigger.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    // What a contact test would meet, in the order it would meet it: the broadphase's objects
    // within the probe's bounds.
    struct Candidates : btBroadphaseAabbCallback {
        Filter filter;
        std::vector<btCollisionObject*>& found;
        Candidates(Filter f, std::vector<btCollisionObject*>& into) : filter(f), found(into) { found.clear(); }
        bool process(const btBroadphaseProxy* p) override {
            if (filter.Accepts(p)) found.push_back(static_cast<btCollisionObject*>(p->m_clientObject));
            return true;
        }
    } candidates(filter, candidateScratch);
    btVector3 low, high;
    shape.getAabb(pose, low, high);
    broadphase.aabbTest(low, high, candidates);
    ProbeMemo& memo = MemoFor(shape, filter, threshold);
    // Kept tests count only if neither the probe nor the set of placed colliders has changed.
    // TestEach then still compares the pose of each candidate, so one moved object costs one new
    // test and not all of them.
    const bool still = memo.world == worldChanges && memo.pose == pose;
    const int n = static_cast<int>(candidateScratch.size());
    // Results go to the scratch lists because the memo's own lists are being read meanwhile; the
    // swaps below then make them the memo's new content.
    TestEach(probe, threshold, candidateScratch.data(), n, still ? &memo.tests : nullptr, memo.touched, testScratch, touchScratch);
    memo.tests.swap(testScratch);
    memo.touched.swap(touchScratch);
    memo.pose = pose;
    memo.world = worldChanges;
    out.clear();
    for (auto& [o, child] : memo.touched) {
        ColliderSlot* s = Resolve(o, o->getUserIndex() == kBodyTag ? child : -1);
        if (!s || !LayerIn(s->collider->Layer(), filter.layerMask)) continue;
        // Several contacts or children can resolve to the same collider, which must be listed
        // once.
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
}

// The memo kept for probes of this shape and filter, else the one used longest ago, taken over.
PhysicsWorld::Impl::ProbeMemo& PhysicsWorld::Impl::MemoFor(const btConvexShape& shape, const Filter& filter, float threshold) {
    // The upper corner of the unrotated bounds stands for the shape's size: a capsule of radius
    // 0.4 with 1.0 between its centres gives about (0.4, 0.9, 0.4). The layer mask is no part of
    // the match, as kept tests are looked up by object and Touching checks layers afterwards.
    btVector3 low, extent;
    shape.getAabb(btTransform::getIdentity(), low, extent);
    const int type = shape.getShapeType();
    ProbeMemo* pick = &probeMemos[0];
    for (ProbeMemo& m : probeMemos) {
        if (m.shapeType == type && m.extent == extent && m.triggers == filter.triggers && m.threshold == threshold) {
            pick = &m;
            break;
        }
        if (m.used < pick->used) pick = &m;
    }
    // True only when the loop found no match and pick is the least recently used memo.
    if (pick->shapeType != type || pick->extent != extent || pick->triggers != filter.triggers || pick->threshold != threshold) {
        pick->world = 0; // its tests were another probe's; the lists keep their room
        pick->shapeType = type;
        pick->extent = extent;
        pick->triggers = filter.triggers;
        pick->threshold = threshold;
    }
    pick->used = ++probeUses;
    return *pick;
}

// Equal end points give a sphere, others a capsule. On false, hit is left as it was; it may also
// be null when only the yes or no matters.
bool PhysicsWorld::Impl::Sweep(const Vector3& p1, const Vector3& p2, float radius, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask,
           QueryTriggerInteraction triggers) {
    Sync();
    if (!Finite(p1) || !Finite(p2) || !Finite(direction) || !std::isfinite(radius)) return false;
    const Vector3 dir = math::Normalized(direction);
    // Unlike a ray, a sweep may have length zero; it is raised to 1e-4 below so that start and end
    // differ. Written as negated comparisons, these tests reject NaN too.
    if (dir == Vector3(0) || !(maxDistance >= 0) || !(radius > 0)) return false;
    const float length = std::max(1e-4f, std::min(maxDistance, Physics::MaxQueryDistance));
    const Vector3 mid = (p1 + p2) * 0.5f;
    const Vector3 axis = p2 - p1;
    const float span = glm::length(axis);
    // Both shapes live on the stack: a sweep per fixed step (the ground check) allocates nothing.
    btSphereShape sphere(radius);
    btCapsuleShape capsule(radius, std::max(span, 1e-5f));
    btConvexShape* shape = &sphere;
    Quaternion rot(1, 0, 0, 0);
    // Below this span the axis has no reliable direction and dividing by it could blow up, so the
    // sphere is used. Bullet's capsule stands along Y, hence the rotation from Y to the axis.
    if (span >= 1e-5f) {
        shape = &capsule;
        rot = RotationBetween(Vector3(0, 1, 0), axis / span);
    }
    const btTransform start(ToBt(rot), ToBt(mid)), end(ToBt(rot), ToBt(mid + dir * length));
    const Filter filter{layerMask, triggers == QueryTriggerInteraction::Collide};
    // The negative threshold asks for real overlap: a contact 0.01 deep has distance -0.01, above
    // -0.02, and can still be hit, while one 0.05 deep is skipped.
    Touching(*shape, start, filter, -Physics::StartOverlapTolerance, sweepSkip);
    SweepCallback cb(*this, filter, sweepSkip);
    world.convexSweepTest(shape, start, end, cb, 0.0f);
    if (!cb.hit) return false;
    // The distance is how far the shape's centre travels, not how far the contact point lies from
    // it: fraction 0.5 of a length of 3 gives 1.5.
    if (hit) *hit = MakeHit(*cb.hit, FromBt(cb.point), FromBt(cb.normal), cb.m_closestHitFraction * length);
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    // The list is a member so that its room is reused from ray to ray. In closest mode it holds at
    // most one hit.
    std::vector<RaycastHit>& hits = _impl->rayClosest;
    _impl->Ray(origin, direction, maxDistance, layerMask, triggers, false, hits);
    if (hits.empty()) return false;
    if (hit) *hit = std::move(hits.front());
    hits.clear(); // holds no handles between rays
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    _impl->Ray(origin, direction, maxDistance, layerMask, triggers, true, hits);
    return hits;
}

// Serves capsules as well: the two points are the centres of the end spheres, and passing the same
// point twice sweeps a plain sphere.
bool PhysicsWorld::SphereCast(const Vector3& p1, const Vector3& p2, float radius, const Vector3& direction, RaycastHit* hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
    return _impl->Sweep(p1, p2, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Handle<Collider>> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    _impl->Sync();
    std::vector<Handle<Collider>> out;
    if (!(radius > 0) || !std::isfinite(radius) || !Finite(center)) return out;
    btSphereShape sphere(radius);
    std::vector<ColliderSlot*> touching;
    // Threshold 0 includes shapes that just touch the sphere, and Touching has already removed
    // duplicates.
    _impl->Touching(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), {layerMask, triggers == QueryTriggerInteraction::Collide}, 0.0f,
                    touching);
    for (ColliderSlot* s : touching) out.emplace_back(s->collider);
    return out;
}

} // namespace fp
