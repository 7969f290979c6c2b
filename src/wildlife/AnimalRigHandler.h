// Frostpath: the bones of an animal that arrows stick to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace fp {

class AnimalRigHandler : public Component {
    FP_TYPE(AnimalRigHandler, Component)
public:
    // The rig point nearest to `pos` (the earlier one on equal distances); none without points.
    Transform* GetClosestPoint(const Vector3& pos) const;
    static void Describe(TypeBuilder<AnimalRigHandler>& t);

private:
    std::vector<Handle<Transform>> _rigPoints;
};

} // namespace fp
