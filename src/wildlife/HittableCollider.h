// Frostpath: one body part of an animal (head, body, legs): a collider whose hits lower the
// animal's shared health by the zone's multiple of the damage. Broken for good when the animal dies.
#pragma once

#include "engine/core/Component.h"
#include "player/IHittable.h"
#include "wildlife/ComplexHittableCollider.h"

namespace fp {

class Collider;

namespace HittableColliderData {
struct DamageableData {
    FP_RECORD(DamageableData)
    float DamageModifier = 1;
    int HourOfDestroy = 0;
    static void Describe(TypeBuilder<DamageableData>& t);
};
} // namespace HittableColliderData

class HittableCollider : public Component, public IHittable {
    FP_TYPE(HittableCollider, Component)
public:
    void OnInteraction(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet, GameObject* attacker) override;
    void Hit(const HitData& hitData) override;
    Event<const HitData&>& OnHitEvent() override { return _onHit; }

    float DamageModifier() const { return _damageModifier; }
    bool IsAlive() const { return _isAlive; }
    const HittableColliderData::DamageableData& Data() const { return _data; }
    const Vector3& LastForcePosition() const { return _lastForcePos; }
    // The holder hands every zone the animal's shared record.
    void SetSharedData(HittableColliderData::HittableSharedData* shared) { _sharedData = shared; }
    void Break();

    void Awake() override;
    static void Describe(TypeBuilder<HittableCollider>& t);

private:
    float _damageModifier = 1;
    Handle<Collider> _raycastCollider;
    HittableColliderData::HittableSharedData* _sharedData = nullptr; // the holder's, on the same animal
    HittableColliderData::DamageableData _data;
    Vector3 _lastForcePos{0};
    bool _isAlive = true;
    Event<const HitData&> _onHit;
};

} // namespace fp
