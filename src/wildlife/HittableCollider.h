// Frostpath: one body part of an animal (head, body, legs): a collider whose hits lower the
// animal's shared health by the zone's multiple of the damage. Broken for good when the animal dies.
// The player's look and break handler treat it as a breakable with the animal's settings.
#pragma once

#include "engine/core/Component.h"
#include "player/IHittable.h"
#include "wildlife/ComplexHittableCollider.h"

namespace fp {

class AnimalRigHandler;
class Arrow;
class Collider;
class ParticleSystem;

namespace HittableColliderData {
struct DamageableData {
    FP_RECORD(DamageableData)
    float DamageModifier = 1;
    int HourOfDestroy = 0;
    static void Describe(TypeBuilder<DamageableData>& t);
};
} // namespace HittableColliderData

class HittableCollider : public Component, public IHittable, public IBreakableObject {
    FP_TYPE(HittableCollider, Component)
public:
    // An arrow farther than this (squared) from its bone slides in to `ArrowBoneDepth` from it.
    static constexpr float ArrowBoneReachSquared = 0.05f, ArrowBoneDepth = 0.05f, ArrowSlideSeconds = 0.3f;

    void OnInteraction(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet, GameObject* attacker) override;
    void Hit(const HitData& hitData) override;
    Event<const HitData&>& OnHitEvent() override { return _onHit; }
    // Every weapon strike on any zone.
    static inline Event<IWeapon*> OnHitByWeapon;

    // IBreakableObject. The break handler's damage call only marks the first hunt.
    const BreakableObjectSettings* GetSettings() const override;
    void GetHit(const Vector3& forcePos, float damage) override;
    // Whether the animal lives (the shared health), whatever this zone's own state.
    bool IsAlive() const override;
    Transform* GetBreakPoint() const override { return &GetTransform(); }
    void InitFocus() override {}
    void ClearFocus() override {}
    GameObject* GetSceneObject() override { return &GetGameObject(); }

    // Sends the first-hunt event once per installation: the first hit on an animal after the
    // tutorial, in units of four game hours.
    static void ReportFirstHunt();

    float DamageModifier() const { return _damageModifier; }
    bool IsBroken() const { return !_isAlive; }
    const HittableColliderData::DamageableData& Data() const { return _data; }
    const Vector3& LastForcePosition() const { return _lastForcePos; }
    // The holder hands every zone the animal's shared record.
    void SetSharedData(HittableColliderData::HittableSharedData* shared) { _sharedData = shared; }
    void Break();

    void Awake() override;
    static void Describe(TypeBuilder<HittableCollider>& t);

private:
    void StickToBone(Arrow& arrow);

    float _damageModifier = 1;
    Handle<Collider> _raycastCollider;
    Handle<AnimalRigHandler> _rigHandler;
    Handle<ParticleSystem> _hitFx;
    HittableColliderData::HittableSharedData* _sharedData = nullptr; // the holder's, on the same animal
    HittableColliderData::DamageableData _data;
    Vector3 _lastForcePos{0};
    bool _isAlive = true;
    Event<const HitData&> _onHit;
};

} // namespace fp
