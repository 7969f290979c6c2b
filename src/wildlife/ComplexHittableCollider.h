// Frostpath: an animal's one health, shared by all its body-part zones. It stands for the animal's
// health towards the rest of the game; a strike on the animal's root lands here with full damage.
// When the health runs out every zone breaks. Towards the player's look and break handler the
// animal is a breakable with the species' settings (its name, no health bar).
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"
#include "player/IHaveHealth.h"
#include "player/IHittable.h"
#include "world/IBreakableObject.h"

#include <memory>
#include <vector>

namespace fp {

class BreakableObjectSettings;
class Health;
class HittableCollider;
class ParticleSystem;

namespace HittableColliderData {
// What every zone of one animal draws on.
struct HittableSharedData {
    FP_RECORD(HittableSharedData)
    float MaxHealth = 100;
    std::shared_ptr<fp::Health> Health; // made when the holder starts
    const fp::BreakableObjectSettings* BreakableObjectSettings = nullptr; // the holder's
    static void Describe(TypeBuilder<HittableSharedData>& t);
};
} // namespace HittableColliderData

class ComplexHittableCollider : public Component, public IHaveHealth, public IHittable, public IEventable, public IBreakableObject {
    FP_TYPE(ComplexHittableCollider, Component)
public:
    ~ComplexHittableCollider() override;

    // IHaveHealth. Every death subscription also breaks the zones (once).
    EventToken SubscribeToDeathEvent(std::function<void()> callback) override;
    void UnsubscribeToDeathEvent(EventToken token) override;
    float GetNormalizedHealth() const override;
    float GetAbsoluteHealth() const override;
    float GetMaxHealth() const override;
    EventToken SubscribeToHealthChangeEvent(std::function<void(float)> callback) override;
    void UnsubscribeToHealthChangeEvent(EventToken token) override;

    // IHittable: full damage, no zone multiplier.
    void OnInteraction(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet, GameObject* attacker) override;
    void Hit(const HitData& hitData) override;
    Event<const HitData&>& OnHitEvent() override { return _onHit; }

    void SetEvents() override {}
    // Drops every health and death handler of the shared health.
    void ClearEvents() override;

    // IBreakableObject: the break handler's own damage call does nothing here; melee damage
    // comes through the player's attack handler.
    const BreakableObjectSettings* GetSettings() const override { return _breakableObjectSettings; }
    void GetHit(const Vector3&, float) override {}
    bool IsAlive() const override { return GetNormalizedHealth() > 0; }
    Transform* GetBreakPoint() const override { return &GetTransform(); }
    void InitFocus() override {}
    void ClearFocus() override {}
    GameObject* GetSceneObject() override { return &GetGameObject(); }

    const std::vector<Handle<HittableCollider>>& Zones() const { return _hittableColliders; }
    fp::Health& Health();

    void Awake() override;
    static void Describe(TypeBuilder<ComplexHittableCollider>& t);

private:
    void OnDie();
    HittableColliderData::HittableSharedData _sharedData;
    BreakableObjectSettings* _breakableObjectSettings = nullptr;
    Handle<ParticleSystem> _hitFx;
    std::vector<Handle<HittableCollider>> _hittableColliders;
    Event<const HitData&> _onHit;
    // Each death subscription's own zone-breaking handler.
    std::vector<std::pair<EventToken, EventToken>> _deathPairs;
};

} // namespace fp
