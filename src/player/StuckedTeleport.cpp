/*
 * Picks the rescue point nearest to a position by one pass over the configured list, skipping
 * destroyed points.
 */
#include "player/StuckedTeleport.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace fp {

FP_REGISTER(StuckedTeleport);

void StuckedTeleport::Describe(TypeBuilder<StuckedTeleport>& t) { t.Field("_teleportPoints", &StuckedTeleport::_teleportPoints); }

Transform* StuckedTeleport::GetClosestPoint(const Vector3& position) const {
    Transform* closest = nullptr;
    float best = 0;
    for (const Handle<Transform>& point : _teleportPoints) {
        if (!point) continue; // a point destroyed with its scene part is no rescue
        // Squared distances sort the same way as real ones and save the square root.
        const float d = math::SqrMagnitude(point->Position() - position);
        if (!closest || d < best) {
            closest = point.Get();
            best = d;
        }
    }
    // Also reached when the list has entries but each of them is destroyed.
    if (!closest) Log::Error("StuckedTeleport on {} has no rescue points", GetGameObject().Name());
    return closest;
}

} // namespace fp
