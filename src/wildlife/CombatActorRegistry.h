// Frostpath: the scene's live fighters grouped by threat, from which the senses draw their prey
// (lower threat) and their dangers (higher). Emptied when the scene is left.
#pragma once

#include "foundation/SingletonBehaviour.h"
#include "engine/core/Event.h"
#include "wildlife/CombatActorData.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace fp {

class CombatActor;

class CombatActorRegistry : public SingletonBehaviour<CombatActorRegistry> {
    FP_TYPE(CombatActorRegistry, Component)
public:
    // Files the actor under its threat; raises OnChange.
    void Register(CombatActor& actor);
    // Takes the actor out of the bucket it was filed under, even if its threat changed since,
    // so no dead actor stays listed. An actor not registered only gets a warning.
    void Unregister(CombatActor* actor);
    // Buckets in rising threat whose key compares with threat as asked; each bucket by identity.
    std::vector<CombatActor*> GetActorsWithThreat(float threat, Comparator comparator) const;
    bool Contains(const CombatActor& actor) const;

    Event<> OnChange;

    static void Describe(TypeBuilder<CombatActorRegistry>&) {}

private:
    struct Entry {
        Handle<CombatActor> actor;
        uint64_t id; // the scene object's identity: still there while the actor is being destroyed
    };
    std::map<float, std::vector<Entry>> _combatActorsByThreat;
    std::unordered_map<uint64_t, float> _filedUnder; // actor's instance id → its bucket
};

} // namespace fp
