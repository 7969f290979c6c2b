// Frostpath: a prop that reacts to being shot or struck: a can that flies off its post, a bottle
// that vanishes. Kind Physic throws it away from the hit and up; Destroy hides it at once;
// PhysicalDestroy throws it and hides it a moment later.
#pragma once

#include "engine/core/Component.h"
#include "player/IHittable.h"

namespace fp {

class Rigidbody;

enum class ShotReactionTypes { Physic = 0, Destroy = 1, PhysicalDestroy = 2 };

class ShotInteraction : public Component, public IHittable {
    FP_TYPE(ShotInteraction, Component)
public:
    static constexpr Vector3 UpwardImpulse{0, 10, 0};
    // How long a PhysicalDestroy prop tumbles before it goes.
    static constexpr float PhysicalDestroyDelay = 2.0f;

    // Reacts, then raises OnHit once with what the shot delivers.
    void OnInteraction(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet, GameObject* attacker) override;
    // Reacts to the blow, then raises OnHit once with the blow's own record (its own damage).
    void Hit(const HitData& hitData) override;
    Event<const HitData&>& OnHitEvent() override { return OnHit; }

    ShotReactionTypes Kind() const { return _type; }
    Rigidbody* Body() const;

    Event<const HitData&> OnHit;

    void Awake() override;
    static void Describe(TypeBuilder<ShotInteraction>& t);

    ShotReactionTypes _type = ShotReactionTypes::Physic;
    float _physicalForceOnHit = 5;

private:
    void React(const Vector3& shotPosition, const Transform* hitPoint);
    void Throw(const Vector3& shotPosition, const Transform* hitPoint);
    void Vanish();

    Handle<Rigidbody> _rigidbody;
};

} // namespace fp

FP_ENUM_NAMES(fp::ShotReactionTypes, Physic, Destroy, PhysicalDestroy)
