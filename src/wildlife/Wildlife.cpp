#include "wildlife/CombatActor.h"
#include "wildlife/DamageSenseTargetSupplier.h"
#include "wildlife/SpawnRule.h"

#include "foundation/SaveSystem.h"
#include "player/HitData.h"
#include "player/IHittable.h"

#include <algorithm>

namespace fp {

FP_REGISTER(CombatActor);
FP_REGISTER(CombatActorRegistry);
FP_REGISTER(AISpawnSystem);
FP_REGISTER(RouteAssigner);
FP_REGISTER(AI::SpawnRule);
FP_REGISTER(DamageSenseTargetSupplier);

static const SaveSystem::SceneInstance registrySlot{"CombatActorRegistry", &CombatActorRegistry::ClearInstance};
static const SaveSystem::SceneInstance spawnSlot{"AISpawnSystem", &AISpawnSystem::ClearInstance};
static const SaveSystem::SceneInstance routeSlot{"RouteAssigner", &RouteAssigner::ClearInstance};

void CombatActor::Describe(TypeBuilder<CombatActor>& t) {
    t.Field("Threat", &CombatActor::Threat);
    t.Field("_isActive", &CombatActor::_isActive);
}

void CombatActor::Register() {
    if (CombatActorRegistry* registry = CombatActorRegistry::Instance()) registry->Add(*this);
}

void CombatActor::OnDeath() {
    _isActive = false;
    if (CombatActorRegistry* registry = CombatActorRegistry::Instance()) registry->Remove(*this);
}

void CombatActor::OnRevive() {
    _isActive = true;
    Register();
}

void CombatActor::OnDestroy() {
    if (CombatActorRegistry* registry = CombatActorRegistry::Instance()) registry->Remove(*this);
}

void CombatActorRegistry::Add(CombatActor& actor) {
    if (!Contains(actor)) _actors.emplace_back(&actor);
}

void CombatActorRegistry::Remove(const CombatActor& actor) {
    std::erase_if(_actors, [&](const Handle<CombatActor>& h) { return !h || h.Get() == &actor; });
}

bool CombatActorRegistry::Contains(const CombatActor& actor) const {
    return std::any_of(_actors.begin(), _actors.end(), [&](const Handle<CombatActor>& h) { return h.Get() == &actor; });
}

std::vector<CombatActor*> CombatActorRegistry::Actors() const {
    std::vector<CombatActor*> out;
    for (const auto& h : _actors)
        if (h) out.push_back(h.Get());
    return out;
}

} // namespace fp

namespace fp::AI {
void SpawnRule::Describe(TypeBuilder<SpawnRule>& t) { t.Field("_deadAnimals", &SpawnRule::_deadAnimals); }
} // namespace fp::AI

namespace fp {

void DamageSenseTargetSupplier::Describe(TypeBuilder<DamageSenseTargetSupplier>& t) {
    t.Field("_parent", &DamageSenseTargetSupplier::_parent);
    t.Field("timeToResetTarget", &DamageSenseTargetSupplier::timeToResetTarget);
}

void DamageSenseTargetSupplier::OnHit(GameObject* attacker) {
    if (!attacker) return;
    _attacker = attacker;
    CancelInvoke(ResetTargetInvoke);
    Invoke(ResetTargetInvoke, timeToResetTarget, [this] { _attacker.Reset(); });
}

} // namespace fp

namespace fp {

// A hit zone may go before the sense does; the connections then skip its event.
void DamageSenseTargetSupplier::SetEventsByPlayer() {
    _hitWiring.Reset();
    GameObject& root = _parent ? *_parent : GetGameObject();
    for (IHittable* part : root.GetComponentsInChildren<IHittable>(true))
        _hitWiring.Add(part->OnHitEvent(), [this](const HitData& hit) { OnHit(hit.Attacker.Get()); });
}

void DamageSenseTargetSupplier::ClearEventsByPlayer() { _hitWiring.Reset(); }

} // namespace fp
