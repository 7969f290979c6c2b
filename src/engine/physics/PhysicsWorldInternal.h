// Frostpath engine: the physics world's native state, shared by its source files and seen by
// nothing outside src/engine/physics. The work is spread by concern:
//   PhysicsWorld.cpp   the world itself and the components' registration
//   PhysicsShapes.cpp  collider shapes and where each collider sits (static, body part, trigger)
//   PhysicsStepping.cpp rigid bodies and joints, the fixed step, transforms in and out
//   PhysicsContacts.cpp trigger enter, stay and exit, and collision enter, in pair order
//   PhysicsQueries.cpp rays, sweeps and overlaps
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/PointerMap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace fp {

class HingeJoint;
class Rigidbody;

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

inline int MaskFor(int group) {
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

// One narrow-phase test of a trigger or a query's probe against an object its bounds overlap:
// where the other object stood, and which of the kept results it gave.
struct PairTest {
    const btCollisionObject* other = nullptr;
    btTransform otherPose;
    uint32_t first = 0, count = 0;
};
using TouchList = std::vector<std::pair<const btCollisionObject*, int>>; // other object, compound child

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
    // A trigger's tests of the last step. A pair whose sides have both stayed put touches as it
    // did, so a zone among static props is not tested against them again every step.
    std::vector<PairTest> tests;
    TouchList touched;
    btTransform testedPose;
    uint64_t testedWorld = 0; // the world's change count when tested; 0: never
    bool awake = false;       // a trigger in the world's list of those that touch something
};

// Bullet's ghost bookkeeping, which also notes each trigger that gains an overlap: a step then
// looks at the triggers that touch something (or did last step), never at every zone of the
// scene, most of which stand alone.
class TriggerPairCallback final : public btGhostPairCallback {
public:
    std::vector<ColliderSlot*>* awake = nullptr;

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        Wake(*a);
        Wake(*b);
        return btGhostPairCallback::addOverlappingPair(a, b);
    }

private:
    void Wake(const btBroadphaseProxy& p) {
        auto* o = static_cast<btCollisionObject*>(p.m_clientObject);
        if (!btGhostObject::upcast(o) || o->getUserIndex() != kColliderTag) return;
        auto* s = static_cast<ColliderSlot*>(o->getUserPointer());
        if (s->awake) return;
        s->awake = true;
        awake->push_back(s);
    }
};

// The colliders and bodies that mirror each transform, found by address in one flat table. A sync
// looks up every transform below a moved one, most of which mirror nothing; a node-based map
// read scattered nodes for each of those, the more the more colliders the scene held.
class MirrorTable {
public:
    struct Mirrors {
        std::vector<ColliderSlot*> colliders;
        std::vector<BodySlot*> bodies;
    };
    // Null when nothing mirrors t; valid until the next Get.
    Mirrors* Find(const Transform* t);
    // t's entry, made empty when new.
    Mirrors& Get(const Transform* t);
    void Erase(const Transform* t);

private:
    PointerMap _places; // a transform's place in _entries
    std::vector<Mirrors> _entries;
    std::vector<uint32_t> _freeEntries;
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

// The shortest rotation turning unit vector a onto unit vector b.
inline Quaternion RotationBetween(const Vector3& a, const Vector3& b) {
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

// The world pose of a collider's shape: the object's pose with the scaled offset.
inline btTransform ShapePose(const ColliderSlot& s) {
    const Transform& t = s.collider->GetTransform();
    const Quaternion r = t.Rotation();
    const Vector3 p = t.Position() + r * (t.LossyScale() * s.offset);
    return btTransform(ToBt(r), ToBt(p));
}

inline btTransform ObjectPose(const Transform& t) { return btTransform(ToBt(t.Rotation()), ToBt(t.Position())); }

// What Rigidbody.cpp and HingeJoint.cpp reach through their opaque slots.
btRigidBody* NativeBody(BodySlot* slot);
float HingeAngle(JointSlot* slot);
void HingeLimitsChanged(JointSlot* slot);

} // namespace physics_detail

namespace physics_detail {

// Bullet's world, with the per-step passes that only concern bodies walking our bodies instead
// of every collision object, so a static prop costs nothing per step. (Static objects sleep, so
// their bounds never need refreshing, and are never kinematic; moving triggers have their bounds
// refreshed where they are moved. Kinematic bodies are built static-flagged, so Bullet's own list
// of non-static bodies misses them.)
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    const std::vector<std::unique_ptr<BodySlot>>* bodies = nullptr;

    void updateAabbs() override {
        for (const auto& b : *bodies)
            if (b->body && b->body->isActive()) updateSingleAabb(b->body.get());
    }
    void saveKinematicState(btScalar timeStep) override {
        for (const auto& b : *bodies)
            if (b->body && b->body->getActivationState() != ISLAND_SLEEPING && b->body->isKinematicObject()) b->body->saveKinematicState(timeStep);
    }
};

} // namespace physics_detail

struct PhysicsWorld::Impl {
    using ColliderSlot = physics_detail::ColliderSlot;
    using BodySlot = physics_detail::BodySlot;
    using JointSlot = physics_detail::JointSlot;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    physics_detail::TriggerPairCallback ghostCallback;
    physics_detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::unordered_map<uint64_t, std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<std::unique_ptr<JointSlot>> joints;
    uint64_t nextId = 1;
    bool structureDirty = false;
    uint64_t syncedStamp = ~0ull;
    // What mirrors each transform, so a sync looks only at the transforms that changed (and
    // below them) and a static prop that never moves costs nothing per step.
    using Mirrors = physics_detail::MirrorTable::Mirrors;
    physics_detail::MirrorTable mirrors;
    std::vector<Transform*> changed;      // Sync's scratch list
    std::vector<const Transform*> visit;  // Sync's scratch stack
    std::vector<std::pair<const Transform*, size_t>> movedOrder; // Sync's moved transforms by address, with their place in the list
    std::vector<const Mirrors*> reached;  // Sync's mirrors in the order the walk reached them
    // The trigger volumes in the world (ghost objects), and those of them that touch something
    // or did last step: finding trigger pairs walks these only.
    std::set<ColliderSlot*> triggerSlots;
    std::vector<ColliderSlot*> awakeTriggers;
    // Grows whenever a native object joins or leaves the world or a body is rebuilt: a trigger's
    // kept tests name objects by address, and hold only while none of them changed this way.
    uint64_t worldChanges = 1;
    float lastStep = 0.02f;

    // Tracked trigger pairs and touching solid pairs, by pair key. Ordered, so notifications
    // go out by pair (the colliders' ids, i.e. the order they joined the world), never in the
    // order a hash table happens to hold them. A slot leaves the world only after its pairs
    // (DropPairs), so a tracked pair's slots are always there.
    struct Pair { ColliderSlot *a, *b; };
    // A sorted list rather than a tree: a steady step finds the same pairs again, and refilling
    // a list that keeps its capacity allocates nothing.
    struct PairMap {
        using Item = std::pair<uint64_t, Pair>;
        std::vector<Item> items;
        auto begin() { return items.begin(); }
        auto end() { return items.end(); }
        auto begin() const { return items.begin(); }
        auto end() const { return items.end(); }
        size_t size() const { return items.size(); }
        void clear() { items.clear(); }
        std::vector<Item>::iterator erase(std::vector<Item>::iterator it) { return items.erase(it); }
        size_t count(uint64_t key) const {
            auto it = std::lower_bound(items.begin(), items.end(), key, [](const Item& i, uint64_t k) { return i.first < k; });
            return it != items.end() && it->first == key ? 1 : 0;
        }
        // After adding in any order: sorted by key, one of each. A pair found twice (from both of
        // two triggers, or from two children of a compound) always carries the same order.
        void Seal() {
            std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) { return x.first < y.first; });
            items.erase(std::unique(items.begin(), items.end(), [](const Item& x, const Item& y) { return x.first == y.first; }), items.end());
        }
    };
    PairMap triggerPairs;
    std::vector<uint64_t> contactPairs; // sorted

    // Scratch lists of the per-step contact work, kept so a steady step allocates nothing.
    PairMap triggerScratch;
    std::vector<physics_detail::PairTest> testScratch;
    physics_detail::TouchList touchScratch;
    std::vector<btCollisionObject*> candidateScratch;
    enum class TriggerCall { Enter, Stay, Exit };
    struct TriggerEvent { TriggerCall kind; uint64_t key; Collider* a; Collider* b; };
    std::vector<TriggerEvent> triggerEvents;
    struct Touch { uint64_t key; Handle<Collider> a, b; std::vector<ContactPoint> points; }; // normals point from b toward a
    std::vector<Touch> touches; // the first touchCount are this step's, by pair key once sealed
    size_t touchCount = 0;
    std::vector<uint64_t> contactScratch;
    // One per nested delivery (a callback that ends a pair delivers again), each in its own
    // allocation so a deeper one never moves a list an outer delivery is walking.
    std::vector<std::unique_ptr<std::vector<Component*>>> deliverLists;
    size_t deliverDepth = 0;

    Impl();
    ~Impl();

    // Finding slots (PhysicsWorld.cpp).
    BodySlot* SlotOf(const Rigidbody& rb) const;
    ColliderSlot* Resolve(const btCollisionObject* o, int child) const;

    // Shapes (PhysicsShapes.cpp).
    void BuildShape(ColliderSlot& s, bool forBody);
    Rigidbody* AttachmentOf(const Collider& c) const;
    void Unplace(ColliderSlot& s);
    void Place(ColliderSlot& s);

    // Stepping (PhysicsStepping.cpp).
    void RemoveNativeBody(BodySlot& b);
    void BuildBody(BodySlot& b);
    void ApplyProperties(BodySlot& b);
    void ApplyGravity(BodySlot& b);
    void DestroyConstraint(JointSlot& j);
    void BuildJoint(JointSlot& j);
    void ApplyLimits(JointSlot& j);
    void Sync();
    void MoveTrigger(ColliderSlot& t);
    void PushTransforms();
    void PushChanged(const std::vector<Transform*>& changed);
    static const Impl*& ChangeListReader();
    void PushCollider(ColliderSlot& s);
    void PushBody(BodySlot& b);
    void Mirror(ColliderSlot& s, bool add);
    void Mirror(BodySlot& b, bool add);
    void Teleport(BodySlot& b, const btTransform& pose);
    void BeforeStep(float step);
    void AfterStep();

    // Contacts (PhysicsContacts.cpp).
    struct TouchCallback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self;
        float threshold;
        std::vector<std::pair<const btCollisionObject*, int>>& found; // other object, compound child
        TouchCallback(const btCollisionObject* s, float t, std::vector<std::pair<const btCollisionObject*, int>>& into)
            : self(s), threshold(t), found(into) {}
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            if (cp.getDistance() > threshold) return 0;
            if (w0->getCollisionObject() == self) found.emplace_back(w1->getCollisionObject(), index1);
            else found.emplace_back(w0->getCollisionObject(), index0);
            return 0;
        }
    };

    bool PairTracked(const ColliderSlot& a, const ColliderSlot& b) const;
    // Tests self against each of others into tests and touched (both cleared first). With kept
    // tests given (self has not moved and no object joined or left since they were made), an
    // object that stands where it stood reuses its kept result instead of a new narrow phase.
    void TestEach(btCollisionObject& self, float threshold, btCollisionObject* const* others, int count, const std::vector<physics_detail::PairTest>* kept,
                  const physics_detail::TouchList& keptTouched, std::vector<physics_detail::PairTest>& tests, physics_detail::TouchList& touched);
    void CurrentTriggerPairs(PairMap& now);
    template <class F> void Deliver(Collider& c, uint8_t leftToBase, const F& call, const char* what);
    void SendTrigger(TriggerCall kind, Collider& a, Collider& b);
    void UpdateTriggers();
    void UpdateContacts();
    std::vector<std::pair<Collider*, Collider*>> DropPairs(ColliderSlot& s);

    // Queries (PhysicsQueries.cpp).
    struct Filter {
        int layerMask;
        bool triggers;
        bool Accepts(const btBroadphaseProxy* p) const { return triggers || !(p->m_collisionFilterGroup & physics_detail::kTriggers); }
    };

    RaycastHit MakeHit(ColliderSlot& s, const Vector3& point, const Vector3& normal, float distance) const;
    // Into out (cleared first), nearest first, one hit per collider.
    void Ray(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers, bool all,
             std::vector<RaycastHit>& out);
    struct RayHit {
        physics_detail::ColliderSlot* slot;
        float fraction;
        btVector3 normal;
    };
    std::vector<RayHit> rayHits;            // what Bullet reported for the ray in progress
    std::vector<RaycastHit> rayClosest;     // Raycast's answer, kept so a steady frame allocates nothing
    // Into out (cleared first), so per-step callers can keep one list.
    void Touching(btConvexShape& shape, const btTransform& pose, const Filter& filter, float threshold, std::vector<ColliderSlot*>& out);
    // A query probe's tests where it last stood. The ground check asks the same question from
    // the same spot every step while the player stands still, and a player standing inside
    // props would otherwise solve the same penetrations again each time.
    struct ProbeMemo {
        int shapeType = -1;
        btVector3 extent{0, 0, 0}; // the shape's bounds at the origin: its size, for a sphere or an upright capsule
        bool triggers = false;
        float threshold = 0;
        btTransform pose = btTransform::getIdentity();
        uint64_t world = 0; // the world's change count when tested; 0: never
        uint64_t used = 0;
        std::vector<physics_detail::PairTest> tests;
        physics_detail::TouchList touched;
    };
    std::array<ProbeMemo, 4> probeMemos; // a few probes of different sizes (ground check, stick to ground, overlaps)
    uint64_t probeUses = 0;
    ProbeMemo& MemoFor(const btConvexShape& shape, const Filter& filter, float threshold);
    std::vector<ColliderSlot*> sweepSkip; // Sweep's list of what it starts inside
    bool Sweep(const Vector3& p1, const Vector3& p2, float radius, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
};

} // namespace fp
