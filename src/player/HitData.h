// Frostpath: one hit, as a blow or a shot delivers it to an IHittable.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <limits>

namespace fp {

class IWeapon;

struct HitData {
    // Negative infinity on every axis: the hit came from no shot position.
    static constexpr float NoPosition = -std::numeric_limits<float>::infinity();

    IWeapon* Weapon = nullptr; // item assets live as long as the content
    Vector3 ShotPosition{NoPosition, NoPosition, NoPosition};
    Handle<Transform> HitPoint;
    Handle<Transform> Bullet;
    Handle<GameObject> Attacker;
    float Damage = 0;
    float ClothDamage = 0;

    bool HasShotPosition() const { return ShotPosition.x != NoPosition; }

    // What a shot or an arrow of `weapon` delivers: the weapon's damage (none without a weapon).
    static HitData FromShot(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet, GameObject* attacker);
};

} // namespace fp
