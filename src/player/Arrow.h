// Frostpath: the pooled arrow of the bow. It flies straight with a pitch that grows as it goes,
// sticks into what it meets, damages a hittable target or leaves an arrow to pick up, and goes
// back to the pool.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class Collider;
class Weapon;

class Arrow : public Component {
    FP_TYPE(Arrow, Component)
public:
    static inline Event<Vector3> OnHit;
    // The player's own layer, which a flying arrow passes through.
    static constexpr int PlayerLayerMask = 1 << 2;

    // Flies at `target`; ignored while flying. A pick-up this arrow left behind is taken back.
    void StartFlying(const Vector3& target, Weapon* parentWeapon, GameObject* attacker);
    // Collider off, back to the pool.
    void Destroy();

    bool IsFlying() const { return _isFlying; }
    bool IsStuck() const { return _isStuck; }
    GameObject* Collectable() const { return _collectableArrow.Get(); }
    GameObject* StuckIn() const { return _stuckIn.Get(); }
    // Where it sits in what it is stuck in, in that object's own frame.
    const Vector3& StuckLocalPosition() const { return _stuckLocalPos; }
    // Moves a stuck arrow over to `point` where it stands now, to follow that point from then on.
    void StickTo(Transform& point);
    // Slides a stuck arrow to `localPosition` in what it is stuck in over `seconds`.
    void SlideTo(const Vector3& localPosition, float seconds);

    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    static void Describe(TypeBuilder<Arrow>& t);

private:
    void Impact(GameObject& hit);
    static bool IsIgnored(GameObject& hit);

    float _flySpeed = 40;
    float _despawnTime = 10;
    float _maxFlyingTime = 4;
    float _flyingAngleChangePerSec = 4;
    // From the arrow's centre to its tip.
    float _tipLength = 0.4f;
    Handle<GameObject> _collectableArrow;
    Handle<GameObject> _activeArrow;
    Handle<GameObject> _brokenArrow;
    Handle<Collider> _collider;
    Vector3 _additionalAngle{90, 0, 0};
    Vector3 _startFlyingPos{0};
    Vector3 _collectableLocalPos{0};
    Vector3 _collectableLocalRot{0};
    float _flyingStartTime = 0;
    bool _isFlying = false;
    bool _isRespawned = false;
    Weapon* _parentWeapon = nullptr;
    Handle<GameObject> _attacker;
    // Stuck: the arrow keeps its pose relative to what it hit rather than becoming its child, so
    // an object destroyed with arrows in it gives them back to the pool instead of taking them.
    bool _isStuck = false;
    Handle<GameObject> _stuckIn;
    Vector3 _stuckLocalPos{0};
    Quaternion _stuckLocalRot{1, 0, 0, 0};
    Vector3 _slideFrom{0};
    Vector3 _slideTo{0};
    float _slideSeconds = 0;
    float _slideTime = 0;
};

} // namespace fp
