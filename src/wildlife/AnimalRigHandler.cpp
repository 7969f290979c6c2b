/*
 * Finds the rig point nearest to a position in one pass over the listed handles, skipping empty
 * ones.
 */
#include "wildlife/AnimalRigHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <glm/gtx/norm.hpp>

namespace fp {

FP_REGISTER(AnimalRigHandler);

void AnimalRigHandler::Describe(TypeBuilder<AnimalRigHandler>& t) { t.Field("_rigPoints", &AnimalRigHandler::_rigPoints); }

Transform* AnimalRigHandler::GetClosestPoint(const Vector3& pos) const {
    Transform* best = nullptr;
    float bestDistance = 0;
    for (const Handle<Transform>& point : _rigPoints) {
        if (!point) continue;
        const float d = glm::length2(point->Position() - pos);
        // The first live point is taken whatever its distance. Squared lengths sort like real
        // ones: points 2 and 3 away compare as 4 and 9.
        if (!best || d < bestDistance) {
            best = point.Get();
            bestDistance = d;
        }
    }
    if (!best) Log::Warning("{} has no rig points", GetGameObject().Path());
    return best;
}

} // namespace fp
