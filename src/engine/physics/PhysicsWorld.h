// Frostpath engine: the simulation behind colliders, rigid bodies and joints (Bullet underneath;
// nothing outside src/engine/physics sees Bullet).
//
// Created on demand by the first collider, body or query (or with engine.GetOrAddSystem). Each
// engine fixed step (Time::fixedDeltaTime; the engine runs as many as the frame needs, so no time
// is dropped) does: apply pending collider and body changes, push moved transforms, apply drag
// and pending forces, one Bullet step of exactly that length, write dynamic poses back to their
// transforms, then trigger and contact notifications.
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

#include <memory>

namespace fp {

class Collider;
class HingeJoint;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current engine's world, created if missing.
    static PhysicsWorld& Get();

    void FixedStep(float step) override;

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);

    // Queries (see Physics.h for the rules).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(const Vector3& p1, const Vector3& p2, float radius, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    std::vector<Handle<Collider>> OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers);

    // Counts, for tests and the benchmarks.
    int ColliderCount() const;
    int TrackedTriggerPairCount() const;

    // Called by the components.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool notify);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void BodyChanged(Rigidbody& b);
    void AddJoint(HingeJoint& j);
    void RemoveJoint(HingeJoint& j);
    // Applies pending changes and transform moves so the native state matches the scene.
    void Sync();

    struct Impl;
    Impl& GetImpl() { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace fp
