// Frostpath: anything a shot or a blow can damage (the player, animals, their hit zones,
// destroyable objects, shooting targets).
#pragma once

#include "engine/core/Event.h"
#include "player/HitData.h"

namespace fp {

class IHittable {
public:
    virtual ~IHittable() = default;
    // A shot or an arrow of `weapon` arrived.
    virtual void OnInteraction(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet,
                               GameObject* attacker) = 0;
    // A blow described by `hitData` arrived.
    virtual void Hit(const HitData& hitData) = 0;
    // Listeners attach to and detach from the hit event here.
    virtual Event<const HitData&>& OnHitEvent() = 0;
};

} // namespace fp
