/*
 * Packs the details of one shot into a hit record; without a weapon the damage is 0, and cloth
 * damage keeps its default 0.
 */
#include "player/HitData.h"

#include "items/ItemKinds.h"

namespace fp {

HitData HitData::FromShot(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet, GameObject* attacker) {
    HitData hit;
    hit.Attacker = attacker;
    hit.Bullet = bullet;
    hit.Damage = weapon ? weapon->GetDamage() : 0;
    hit.Weapon = weapon;
    hit.HitPoint = hitPoint;
    hit.ShotPosition = shotPosition;
    return hit;
}

} // namespace fp
