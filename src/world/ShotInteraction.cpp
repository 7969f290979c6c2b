/*
 * Makes a prop react to shots and blows, then tells its listeners. Both entry points go through
 * React, which hides the prop, throws it, or throws it and schedules the hiding. Awake makes sure
 * that the kinds which fly have a body to throw.
 */
#include "world/ShotInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace fp {

FP_REGISTER(ShotInteraction);

void ShotInteraction::Describe(TypeBuilder<ShotInteraction>& t) {
    t.Field("_type", &ShotInteraction::_type).Field("_physicalForceOnHit", &ShotInteraction::_physicalForceOnHit);
    t.Method("Vanish", &ShotInteraction::Vanish);
}

Rigidbody* ShotInteraction::Body() const { return _rigidbody.Get(); }

void ShotInteraction::Awake() {
    _rigidbody = GetComponent<Rigidbody>();
    // A Destroy prop is only hidden, so it can do without a body.
    if (_rigidbody || _type == ShotReactionTypes::Destroy) return;
    // A prop meant to fly needs a body; one resting until hit keeps it still in the meantime.
    Log::Warning("ShotInteraction '{}': a {} prop has no Rigidbody; it gets a resting one", GetGameObject().Path(), EnumToString(_type));
    Rigidbody* body = GetGameObject().AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    _rigidbody = body;
}

void ShotInteraction::OnInteraction(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet, GameObject* attacker) {
    React(shotPosition, hitPoint);
    // The hit record is put together only when someone listens.
    if (!OnHit.Empty()) OnHit.Raise(HitData::FromShot(weapon, shotPosition, hitPoint, bullet, attacker));
}

void ShotInteraction::Hit(const HitData& hitData) {
    React(hitData.ShotPosition, hitData.HitPoint.Get());
    OnHit.Raise(hitData);
}

void ShotInteraction::React(const Vector3& shotPosition, const Transform* hitPoint) {
    switch (_type) {
    case ShotReactionTypes::Destroy: Vanish(); break;
    case ShotReactionTypes::Physic: Throw(shotPosition, hitPoint); break;
    case ShotReactionTypes::PhysicalDestroy:
        Throw(shotPosition, hitPoint);
        // A further hit throws the prop again but leaves the first countdown running, so it
        // vanishes two seconds after the first hit.
        if (!IsInvoking("Vanish")) Invoke("Vanish", PhysicalDestroyDelay);
        break;
    }
}

void ShotInteraction::Throw(const Vector3& shotPosition, const Transform* hitPoint) {
    Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    // A resting body is kinematic and would not answer to the impulse, so it is released first.
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    const Vector3 position = body->Position();
    Vector3 away = hitPoint ? position - hitPoint->Position() : Vector3(0);
    // A rifle names the prop itself as the hit point: then the shot comes from where it was fired.
    if (math::SqrMagnitude(away) < 1e-8f && shotPosition.x != HitData::NoPosition) away = position - shotPosition;
    // With the default force of 5, a prop at (0, 1, 0) hit from (0, 1, -2) gets the impulse (0,
    // 10, 5). Normalizing makes the push independent of the distance.
    body->AddForce(math::Normalized(away) * _physicalForceOnHit + UpwardImpulse, ForceMode::Impulse);
    body->SetAngularVelocity(body->Velocity());
}

void ShotInteraction::Vanish() { GetGameObject().SetActive(false); }

} // namespace fp
