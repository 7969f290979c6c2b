// Frostpath: a rope holding the winch, cut by a shot or an arrow.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "player/IHittable.h"

namespace fp {

class Collider;
class MeshRenderer;
class WinchHolder;

class DestroyableDamageTaker : public Component, public IHittable {
    FP_TYPE(DestroyableDamageTaker, Component)
public:
    static constexpr float CutTime = 0.5f;

    Handle<WinchHolder> _winch;
    Handle<Collider> _collider;
    Handle<MeshRenderer> _skinnedRope; // blend shape 0 shows the cut
    Handle<GameObject> _mesh;          // hidden once cut

    // A target cut, for the quest chain's count.
    static inline Event<> OnDestroyObject;

    void OnInteraction(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet, GameObject* attacker) override;
    // A rope has no blow listeners; blows do nothing.
    void Hit(const HitData&) override {}
    Event<const HitData&>& OnHitEvent() override { return _noHits; }

    void Destroy();
    void Enable();
    void Disable();
    bool IsActive() const { return _isActive; }

    static void Describe(TypeBuilder<DestroyableDamageTaker>& t);

private:
    bool _isActive = false;
    Event<const HitData&> _noHits;
};

} // namespace fp
