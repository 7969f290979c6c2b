// Frostpath engine: scene queries (rays, sweeps, overlaps) against the colliders of the loaded scenes.
//
// Every query names its layer mask (bit n selects layer n) and whether trigger volumes take part,
// so a look-ray never stops at a warm zone by accident. Queries see the colliders as of the last
// fixed step, plus any collider added or moved since (pending changes are applied first).
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <limits>
#include <vector>

namespace fp {

class Collider;
class GameObject;
class Rigidbody;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Ignore = 1, Collide = 2 };

struct RaycastHit {
    Handle<Collider> collider;
    // The object of the hit collider's rigid body if it has one, else the collider's own object.
    Handle<GameObject> owner;
    Handle<Rigidbody> rigidbody;
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
};

class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Rays and sweeps longer than this are cut to it (the world is a few kilometres across).
    static constexpr float MaxQueryDistance = 100000.0f;

    // The closest hit along the ray, if any within maxDistance. A collider the origin lies
    // inside is not reported.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    // Every collider the ray passes, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers);

    // Sweeps a sphere (or a capsule between the centres of its end spheres) along direction.
    // Colliders the shape already overlaps by more than StartOverlapTolerance at the start are
    // left out, so a cast from inside the caster's own capsule does not find that capsule;
    // resting contacts at the start are still found.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    static constexpr float StartOverlapTolerance = 0.02f;

    // Colliders touching or inside the sphere, in no particular order.
    static std::vector<Handle<Collider>> OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers);

    // (0, -9.81, 0) unless changed.
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
};

} // namespace fp

FP_ENUM_NAMES(fp::QueryTriggerInteraction, Ignore, Collide)
