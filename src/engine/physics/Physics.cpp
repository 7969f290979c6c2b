/*
 * Static entry points for scene queries and gravity. Calls go straight to the physics world that
 * PhysicsWorld::Get returns, and no state is kept here, so results and settings belong to that
 * world.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace fp {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // With no hit record to fill, this overload reports only whether something was hit.
    return PhysicsWorld::Get().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    // A sphere is swept as a capsule whose two ends coincide, so a change to the world's
    // SphereCast affects CapsuleCast as well.
    return PhysicsWorld::Get().SphereCast(origin, origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                          int layerMask, QueryTriggerInteraction triggers) {
    // The points are the centres of the end spheres, not the tips: a capsule 1.8 high with radius
    // 0.4 has them 1.0 apart.
    return PhysicsWorld::Get().SphereCast(point1, point2, radius, direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<Handle<Collider>> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, triggers);
}

Vector3 Physics::Gravity() { return PhysicsWorld::Get().Gravity(); }
void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Get().SetGravity(gravity); }

} // namespace fp
