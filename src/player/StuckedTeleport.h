// Frostpath: the rescue points a stuck player can be moved to from the pause window.
#pragma once

#include "engine/core/GameObject.h"

#include <vector>

namespace fp {

class StuckedTeleport : public Component {
    FP_TYPE(StuckedTeleport, Component)
public:
    // The point nearest to `position`; of equally near points the first in the list. Null (with
    // an error) when the list is empty, which is a content mistake.
    Transform* GetClosestPoint(const Vector3& position) const;

    std::vector<Handle<Transform>>& TeleportPoints() { return _teleportPoints; }

    static void Describe(TypeBuilder<StuckedTeleport>& t);

private:
    std::vector<Handle<Transform>> _teleportPoints;
};

} // namespace fp
