/*
 * Registers the spawning types and the damage sense, and ties two scene singletons to the save
 * system's clearing. The damage sense listens to the hit zones under its root and remembers the
 * latest attacker until a timer clears it.
 */
#include "wildlife/AISpawnSystem.h"
#include "wildlife/DamageSenseTargetSupplier.h"
#include "wildlife/SpawnRule.h"

#include "foundation/SaveSystem.h"
#include "player/HitData.h"
#include "player/IHittable.h"

#include <algorithm>

namespace fp {

FP_REGISTER(AISpawnSystem);
FP_REGISTER(RouteAssigner);
FP_REGISTER(AI::SpawnRule);
FP_REGISTER(DamageSenseTargetSupplier);

static const SaveSystem::SceneInstance spawnSlot{"AISpawnSystem", &AISpawnSystem::ClearInstance};
static const SaveSystem::SceneInstance routeSlot{"RouteAssigner", &RouteAssigner::ClearInstance};

} // namespace fp

namespace fp::AI {
void SpawnRule::Describe(TypeBuilder<SpawnRule>& t) { t.Field("_deadAnimals", &SpawnRule::_deadAnimals); }
} // namespace fp::AI

namespace fp {

void DamageSenseTargetSupplier::Describe(TypeBuilder<DamageSenseTargetSupplier>& t) {
    t.Field("_parent", &DamageSenseTargetSupplier::_parent);
    t.Field("timeToResetTarget", &DamageSenseTargetSupplier::timeToResetTarget);
}

void DamageSenseTargetSupplier::OnHit(GameObject* attacker) { SetAttacker(attacker); }

void DamageSenseTargetSupplier::SetAttacker(GameObject* attacker) {
    // A hit without an attacker neither replaces the remembered one nor restarts its timer.
    if (!attacker) return;
    _attacker = attacker;
    // The old timer must go first, or it would clear the new attacker too early: with a reset time
    // of 5, hits at 0 and 3 keep the attacker until 8.
    CancelInvoke(ResetTargetInvoke);
    Invoke(ResetTargetInvoke, timeToResetTarget, [this] { _attacker.Reset(); });
}

} // namespace fp

namespace fp {

// A hit zone may go before the sense does; the connections then skip its event.
void DamageSenseTargetSupplier::SetEventsByPlayer() {
    // Dropping the old connections first keeps a repeated call from handling each hit twice.
    _hitWiring.Reset();
    GameObject& root = _parent ? *_parent : GetGameObject();
    for (IHittable* part : root.GetComponentsInChildren<IHittable>(true))
        _hitWiring.Add(part->OnHitEvent(), [this](const HitData& hit) { OnHit(hit.Attacker.Get()); });
}

void DamageSenseTargetSupplier::ClearEventsByPlayer() { _hitWiring.Reset(); }

} // namespace fp
