/*
 * Fits an object with an upright capsule and a dynamic rigid body. Components already present are
 * reused, so a second call resets them to the given settings instead of adding duplicates.
 */
#include "engine/physics/CharacterBody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace fp {

Rigidbody& CharacterBody::Setup(GameObject& object, const CharacterBodySettings& settings) {
    auto* capsule = object.GetComponent<CapsuleCollider>();
    if (!capsule) capsule = object.AddComponent<CapsuleCollider>();
    capsule->SetRadius(settings.radius);
    capsule->SetHeight(settings.height);
    capsule->SetDirection(1);
    capsule->SetCenter(settings.center);
    capsule->SetFriction(0);
    auto* body = object.GetComponent<Rigidbody>();
    if (!body) body = object.AddComponent<Rigidbody>();
    body->SetMass(settings.mass);
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    // Set outright because a reused body may have been left kinematic, and impulses do not move a
    // kinematic body.
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
    return *body;
}

} // namespace fp
