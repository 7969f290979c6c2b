// Frostpath: the player's sense of being attacked. It listens to the hits of each of the player's
// hit zones and remembers the attacker until timeToResetTarget seconds pass without a new hit.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class DamageSenseTargetSupplier : public Component {
    FP_TYPE(DamageSenseTargetSupplier, Component)
public:
    static constexpr const char* ResetTargetInvoke = "ResetTarget";

    // Collects the hit zones under the configured parent and listens to their hits.
    void SetEventsByPlayer();
    void ClearEventsByPlayer();
    bool IsAttacked() const { return static_cast<bool>(_attacker); }
    GameObject* Attacker() const { return _attacker.Get(); }
    // One hit from an attacker: remembered until the reset wait passes.
    void OnHit(GameObject* attacker);
    // A hunter chose this one as its victim: remembered as the attacker, its hit time unchanged.
    void SetAttacker(GameObject* attacker);
    int ListenedParts() const { return _hitWiring.Count(); }

    static void Describe(TypeBuilder<DamageSenseTargetSupplier>& t);

private:
    Handle<GameObject> _parent;
    float timeToResetTarget = 5.0f;
    Handle<GameObject> _attacker;
    EventConnections _hitWiring; // one per listened hit zone
};

} // namespace fp
