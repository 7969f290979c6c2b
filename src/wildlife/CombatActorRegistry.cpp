/*
 * Sorts fighters into buckets keyed by their exact threat, with a second map from instance id to
 * the threat each one was filed under. Register and Unregister change the two maps together, so a
 * fighter whose threat has changed is still found where it was put. GetActorsWithThreat walks the
 * buckets by key and never asks the actors for their present threat. OnChange is raised after the
 * maps are up to date, so a listener may query straight away.
 */
#include "wildlife/CombatActorRegistry.h"

#include "engine/core/Log.h"
#include "foundation/SaveSystem.h"
#include "wildlife/CombatActor.h"

#include <algorithm>
#include <stdexcept>

namespace fp {

FP_REGISTER(CombatActorRegistry);

static const SaveSystem::SceneInstance registrySlot{"CombatActorRegistry", &CombatActorRegistry::ClearInstance};

namespace {

// The bucket's key stands on the left: with threat 3, Less picks buckets 1 and 2, and MoreOrEqual
// picks 3 and up.
bool Matches(float key, float threat, Comparator c) {
    switch (c) {
    case Comparator::Less: return key < threat;
    case Comparator::LessOrEqual: return key <= threat;
    case Comparator::Equal: return key == threat;
    case Comparator::MoreOrEqual: return key >= threat;
    case Comparator::More: return key > threat;
    case Comparator::NotEqual: return key != threat;
    }
    throw std::out_of_range("comparator");
}

} // namespace

void CombatActorRegistry::Register(CombatActor& actor) {
    const float threat = actor.GetCombatActorData().Threat;
    const uint64_t id = actor.GetGameObject().InstanceId();
    auto isThis = [id](const Entry& e) { return e.id == id; };
    // Filed once: a second registration under a new threat moves it.
    if (auto it = _filedUnder.find(id); it != _filedUnder.end() && it->second != threat)
        std::erase_if(_combatActorsByThreat[it->second], isThis);
    auto& bucket = _combatActorsByThreat[threat];
    // Entries whose actor is gone are swept from this bucket only; the query skips those in other
    // buckets.
    std::erase_if(bucket, [](const Entry& e) { return !e.actor; });
    if (std::none_of(bucket.begin(), bucket.end(), isThis)) {
        // Inserting at the lower bound keeps the bucket sorted by id: 7 goes between 4 and 9,
        // whatever the order of registration.
        auto at = std::lower_bound(bucket.begin(), bucket.end(), id, [](const Entry& e, uint64_t v) { return e.id < v; });
        bucket.insert(at, Entry{Handle<CombatActor>(&actor), id});
    }
    _filedUnder[id] = threat;
    OnChange.Raise();
}

void CombatActorRegistry::Unregister(CombatActor* actor) {
    if (!actor) return;
    const uint64_t id = actor->GetGameObject().InstanceId();
    auto filed = _filedUnder.find(id);
    // An actor filed under 2 whose threat is now 5 is looked for in bucket 2; its own threat is
    // used only when no filing is known.
    const float threat = filed != _filedUnder.end() ? filed->second : actor->GetCombatActorData().Threat;
    auto bucket = _combatActorsByThreat.find(threat);
    if (bucket == _combatActorsByThreat.end()) {
        Log::Warning("Can't unregister actor which is not registered. Threat {}", threat);
        return;
    }
    auto& list = bucket->second;
    auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
    if (it == list.end()) {
        Log::Warning("Can't unregister actor which is not registered. Actor {}", actor->GetGameObject().Path());
        return;
    }
    list.erase(it);
    _filedUnder.erase(id);
    OnChange.Raise();
}

std::vector<CombatActor*> CombatActorRegistry::GetActorsWithThreat(float threat, Comparator comparator) const {
    // Checked here as well as in Matches, which is not reached while the map has no buckets.
    if (static_cast<int>(comparator) < 0 || static_cast<int>(comparator) > static_cast<int>(Comparator::NotEqual))
        throw std::out_of_range("comparator");
    std::vector<CombatActor*> out;
    for (const auto& [key, bucket] : _combatActorsByThreat) {
        if (!Matches(key, threat, comparator)) continue;
        for (const Entry& e : bucket)
            if (e.actor) out.push_back(e.actor.Get());
    }
    return out;
}

bool CombatActorRegistry::Contains(const CombatActor& actor) const {
    return _filedUnder.contains(actor.GetGameObject().InstanceId());
}

} // namespace fp
