/*
 * Carries a pooled arrow through flight, impact and return, with _isFlying and _isStuck choosing
 * which per-frame method does work. StartFlying resets what the last use left behind, Update moves
 * the arrow and looks ahead with a ray, and both the ray and the physics callbacks end in Impact.
 * From there LateUpdate holds the arrow at a stored local pose in its target, which StickTo and
 * SlideTo can change. It goes back to the pool through Destroy or through the delayed return that
 * Impact sets up.
 */
#include "player/Arrow.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/pool/ObjectPool.h"
#include "items/CollectableResource.h"
#include "items/ItemKinds.h"
#include "player/HealthController.h"
#include "player/IHittable.h"
#include "player/PlayerManager.h"
#include "player/TemperatureZone.h"
#include "progression/FTUELocationChunk.h"
#include "world/BonfireWarmZone.h"
#include "world/BuildingBlockerZone.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace fp {

FP_REGISTER(Arrow);

void Arrow::Describe(TypeBuilder<Arrow>& t) {
    t.Field("_flySpeed", &Arrow::_flySpeed)
        .Field("_despawnTime", &Arrow::_despawnTime)
        .Field("_maxFlyingTime", &Arrow::_maxFlyingTime)
        .Field("_flyingAngleChangePerSec", &Arrow::_flyingAngleChangePerSec)
        .Field("_tipLength", &Arrow::_tipLength)
        .Field("_collectableArrow", &Arrow::_collectableArrow)
        .Field("_activeArrow", &Arrow::_activeArrow)
        .Field("_brokenArrow", &Arrow::_brokenArrow)
        .Field("_collider", &Arrow::_collider)
        .Field("_additionalAngle", &Arrow::_additionalAngle)
        .Field("_startFlyingPos", &Arrow::_startFlyingPos)
        .Field("_isFlying", &Arrow::_isFlying)
        .Field("_isRespawned", &Arrow::_isRespawned)
        .Field("_isStuck", &Arrow::_isStuck)
        .Field("_stuckIn", &Arrow::_stuckIn);
}

void Arrow::StartFlying(const Vector3& target, Weapon* parentWeapon, GameObject* attacker) {
    if (_isFlying) return;
    Transform& t = GetTransform();
    // Leaving the parent first, with the world pose kept, makes the scale of 1 set below a world
    // scale and frees the flight from the shooter's movement.
    t.SetParent(nullptr, true);
    const Vector3 direction = target - t.Position();
    // A target at the arrow's own position gives no direction, and normalizing a zero vector would
    // yield invalid numbers; the arrow then keeps its present heading.
    if (glm::length(direction) > 0) t.SetForward(glm::normalize(direction));
    t.SetLocalScale(Vector3(1));
    // Just the first child is turned, so the root's forward stays the flight direction that Update
    // uses.
    if (t.ChildCount() > 0) t.GetChild(0)->SetLocalEulerAngles(_additionalAngle);
    if (_collider) _collider->SetEnabled(true);
    _startFlyingPos = t.Position();
    _flyingStartTime = Time::time();
    _parentWeapon = parentWeapon;
    _attacker = Handle<GameObject>(attacker);
    _isStuck = false;
    _stuckIn.Reset();
    _slideSeconds = 0;
    if (_activeArrow) _activeArrow->SetActive(true);
    if (_brokenArrow) _brokenArrow->SetActive(false);
    if (GameObject* pickup = _collectableArrow.Get()) {
        Transform& p = pickup->GetTransform();
        if (_isRespawned) {
            // The pick-up it left last time goes back into the arrow, wherever it lay.
            pickup->SetActive(false);
            p.SetParent(&t, false);
            p.SetLocalPosition(_collectableLocalPos);
            p.SetLocalEulerAngles(_collectableLocalRot);
        } else {
            // Stored in local terms because the other branch puts these values back after making
            // the pick-up a child again.
            _collectableLocalPos = p.LocalPosition();
            _collectableLocalRot = p.LocalEulerAngles();
        }
    }
    _isFlying = true;
}

// Ends the use of the arrow, not the object. Setting _isRespawned makes the next StartFlying take
// the pick-up back, and clearing _isStuck stops LateUpdate from placing a pooled arrow.
void Arrow::Destroy() {
    if (_collider) _collider->SetEnabled(false);
    _isRespawned = true;
    _isFlying = false;
    _isStuck = false;
    _stuckIn.Reset();
    _slideSeconds = 0;
    ObjectPool::Get().Return(GetGameObject());
}

void Arrow::Update() {
    if (!_isFlying) return;
    Transform& t = GetTransform();
    const float dt = Time::deltaTime();
    // A fast arrow covers more than its length in a frame: what lies on this frame's path is met
    // here, with the tip at the surface, rather than found by the trigger once the arrow is inside.
    const float step = _flySpeed * dt;
    RaycastHit hit;
    // The ray starts at the centre, so the tip length is added to the step: at speed 40 and a 0.02
    // s frame it reaches 0.8 + 0.4 = 1.2. Triggers are left out here and reach Impact through
    // OnTriggerEnter.
    if (Physics::Raycast(t.Position(), t.Forward(), hit, step + _tipLength, ~PlayerLayerMask, QueryTriggerInteraction::Ignore) &&
        hit.collider && !IsIgnored(hit.collider->GetGameObject())) {
        // With a tip length of 0.4 the centre stops 0.28 before the hit point, which leaves the
        // tip 0.12 deep. This must come before Impact, which stores the pose relative to the
        // target.
        t.SetPosition(hit.point - t.Forward() * (_tipLength * 0.7f));
        Impact(hit.collider->GetGameObject());
        return;
    }
    t.SetPosition(t.Position() + t.Forward() * step);
    Vector3 euler = t.EulerAngles();
    // The pitch changes after the move, so it bends the path from the next frame on; at 4 degrees
    // per second a flight of 4 seconds turns by 16.
    euler.x += _flyingAngleChangePerSec * dt;
    t.SetEulerAngles(euler);
    if (Time::time() - _flyingStartTime > _maxFlyingTime) Destroy();
}

// The offset is taken from the present world pose, so the arrow does not jump when it changes
// over. A slide in progress is dropped because its end points belong to the old frame; call
// SlideTo after StickTo, not before.
void Arrow::StickTo(Transform& point) {
    if (!_isStuck) return;
    Transform& t = GetTransform();
    _stuckIn = Handle<GameObject>(&point.GetGameObject());
    _stuckLocalPos = point.InverseTransformPoint(t.Position());
    _stuckLocalRot = glm::inverse(point.Rotation()) * t.Rotation();
    _slideSeconds = 0;
}

void Arrow::SlideTo(const Vector3& localPosition, float seconds) {
    if (!_isStuck) return;
    _slideFrom = _stuckLocalPos;
    _slideTo = localPosition;
    _slideSeconds = seconds;
    _slideTime = 0;
    // With no duration LateUpdate skips the slide, so the end position is set here directly.
    if (seconds <= 0) _stuckLocalPos = localPosition;
}

void Arrow::LateUpdate() {
    if (!_isStuck) return;
    GameObject* target = _stuckIn.Get();
    // A target that was destroyed or switched off sends the arrow back to the pool at once,
    // without waiting for the despawn time.
    if (!target || !target->ActiveInHierarchy()) {
        Destroy();
        return;
    }
    if (_slideSeconds > 0) {
        _slideTime += Time::deltaTime();
        // Capped at 1 so that a long frame cannot overshoot: 0.6 s into a 0.5 s slide still ends
        // exactly at _slideTo.
        const float ratio = std::min(_slideTime / _slideSeconds, 1.0f);
        _stuckLocalPos = _slideFrom + (_slideTo - _slideFrom) * ratio;
        if (ratio >= 1) _slideSeconds = 0;
    }
    const Transform& at = target->GetTransform();
    // Reverses the conversion done in Impact and StickTo, and runs in LateUpdate to follow
    // movement the target made in Update.
    GetTransform().SetPosition(at.TransformPoint(_stuckLocalPos));
    GetTransform().SetRotation(at.Rotation() * _stuckLocalRot);
}

bool Arrow::IsIgnored(GameObject& hit) {
    // The player is searched for up through the parents, so a hit on a body part counts too; the
    // other types must sit on the hit object itself.
    return hit.GetComponentInParent<PlayerManager>() || hit.GetComponent<HealthController>() || hit.GetComponent<BonfireWarmZone>() ||
           hit.GetComponent<BuildingBlockerZone>() || hit.GetComponent<TemperatureZone>() || hit.GetComponent<CollectableResource>() ||
           hit.GetComponent<FTUELocationChunk>();
}

void Arrow::OnTriggerEnter(Collider& other) {
    if (_isFlying) Impact(other.GetGameObject());
}

void Arrow::OnCollisionEnter(const Collision& collision) {
    if (_isFlying && collision.collider) Impact(collision.collider->GetGameObject());
}

void Arrow::Impact(GameObject& hit) {
    if (IsIgnored(hit)) return;
    Log::Info("Collide with {}", hit.Name());
    // Cleared first because a trigger and a collision callback can report the same contact, and
    // both check this flag before calling Impact.
    _isFlying = false;
    if (_collider) _collider->SetEnabled(false);
    Transform& t = GetTransform();
    const Transform& at = hit.GetTransform();
    // The stuck state is complete before the target is told of the hit, so its OnInteraction can
    // already use StickTo or SlideTo, which do nothing on an arrow that is not stuck.
    _isStuck = true;
    _stuckIn = Handle<GameObject>(&hit);
    _stuckLocalPos = at.InverseTransformPoint(t.Position());
    _stuckLocalRot = glm::inverse(at.Rotation()) * t.Rotation();
    _slideSeconds = 0;
    OnHit.Raise(t.Position());
    if (auto* target = hit.GetComponent<IHittable>()) {
        target->OnInteraction(_parentWeapon, _startFlyingPos, &t, nullptr, _attacker.Get());
        if (_activeArrow) _activeArrow->SetActive(false);
        if (_brokenArrow) _brokenArrow->SetActive(true);
    } else {
        if (GameObject* pickup = _collectableArrow.Get()) {
            pickup->SetActive(true);
            // Detached with its world pose kept, so the pick-up stays where the arrow landed when
            // the arrow itself returns to the pool.
            pickup->GetTransform().SetParent(nullptr, true);
            if (auto* collectable = pickup->GetComponent<CollectableResource>()) collectable->EnableCollectableState();
        }
        if (_activeArrow) _activeArrow->SetActive(false);
    }
    ObjectPool::Get().Return(GetGameObject(), _despawnTime);
}

} // namespace fp
