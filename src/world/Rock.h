// Frostpath: a rock that bursts into fragments when broken, which sink out of sight, and stands
// whole again after its restore hours.
#pragma once

#include "engine/core/Event.h"
#include "world/BreakableObject.h"

#include <vector>

namespace fp {

class Rigidbody;

class Rock : public BreakableObject {
    FP_TYPE(Rock, BreakableObject)
public:
    static constexpr float BreakForcePower = 0.3f;

    Handle<GameObject> _rockModel;
    // Its children are the fragments, each with a rigid body and a collider.
    Handle<GameObject> _cellsContainer;

    void GetHit(const Vector3& forcePos, float damage) override;
    // A fragment's burst velocity: away from the hit, faster the farther it lies.
    static Vector3 FragmentVelocity(const Vector3& fragment, const Vector3& hit);

    void DisablePhysic();
    void ChangeLayerToUnbreakable();
    void HideRock();

    const std::vector<Handle<Rigidbody>>& Fragments() const { return _cellsBodies; }

    static inline Event<> OnHitRock;

    static void Describe(TypeBuilder<Rock>& t);

protected:
    void Create() override;
    void Break() override;
    void Loss() override;
    void OnLoadRestored() override;
    void OnLoadDestroyed() override;

private:
    void CancelPendingSteps();

    std::vector<Handle<Rigidbody>> _cellsBodies;
    std::vector<Vector3> _cellsDefaultPositions;
    std::vector<Vector3> _cellsDefaultRotations;
};

} // namespace fp
