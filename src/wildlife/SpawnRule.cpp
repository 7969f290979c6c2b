/*
 * Keeps a ledger of dead animals for each population, keyed by the hour they may return.
 * AddDeadActors books a death, GetInfoToRespawn lists what is due, and RemoveDeadAnimals drops
 * that same range, so both need the same hour. The save cycle reaches the rules through the
 * participant registered here.
 */
#include "wildlife/SpawnRule.h"

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/SaveParticipant.h"

namespace fp::AI {

namespace {
// Every population of the game, loaded or not, keeps its ledger through the save cycle.
std::function<void()> EachRule(void (SpawnRule::*step)()) {
    return [step] {
        if (Engine* engine = Engine::TryCurrent())
            for (SpawnRule* rule : engine->GetContent().All<SpawnRule>()) (rule->*step)();
    };
}

const SaveParticipant spawnLedgers{{
    .key = "SpawnRules",
    .order = SaveOrder::SpawnRules,
    .save = EachRule(&SpawnRule::Save),
    .load = EachRule(&SpawnRule::Load),
    .firstVisit = EachRule(&SpawnRule::Refill),
    .newGame = EachRule(&SpawnRule::Refill),
}};
} // namespace

void SimpleSpawnInfo::Describe(TypeBuilder<SimpleSpawnInfo>& t) {
    t.Field("_template", &SimpleSpawnInfo::_template).Field("ID", &SimpleSpawnInfo::ID);
}

void SpawnRule::Describe(TypeBuilder<SpawnRule>& t) {
    t.Field("SpawnInfo", &SpawnRule::SpawnInfo)
        .Field("initialCount", &SpawnRule::initialCount)
        .Field("hoursToRespawn", &SpawnRule::hoursToRespawn)
        .Field("ID", &SpawnRule::ID);
}

int SpawnRule::Recount() {
    _deadAmount = 0;
    for (const auto& [hour, infos] : _deadAnimalsInfo) _deadAmount += static_cast<int>(infos.size());
    return _deadAmount;
}

// Counts afresh because RemoveDeadAnimals leaves _deadAmount as it was.
int SpawnRule::GetDeadAmount() { return Recount(); }

std::vector<ISpawnInfo*> SpawnRule::GetInfoToRespawn(int hourSinceStart) const {
    std::vector<ISpawnInfo*> ready;
    for (auto it = _deadAnimalsInfo.begin(); it != _deadAnimalsInfo.end() && it->first <= hourSinceStart; ++it)
        ready.insert(ready.end(), it->second.begin(), it->second.end());
    return ready;
}

void SpawnRule::RemoveDeadAnimals(int hourSinceStart) {
    // upper_bound takes in hourSinceStart itself, matching the <= in GetInfoToRespawn: at hour 12
    // the entries for 11 and 12 go and 13 stays.
    _deadAnimalsInfo.erase(_deadAnimalsInfo.begin(), _deadAnimalsInfo.upper_bound(hourSinceStart));
}

void SpawnRule::AddDeadActors(const ISpawnable& spawnable, int deathHour) {
    if (hoursToRespawn < 0) {
        Log::Error("There is negative hours to respawn AI");
        return;
    }
    // A respawn never happens in the hour of the death itself.
    const int due = deathHour + (hoursToRespawn == 0 ? 1 : hoursToRespawn);
    // A death at hour 10 falls due at 15 with a wait of 5, and at 11 with a wait of 0. The ledger
    // holds a bare pointer, so the spawn info must outlive its entry.
    _deadAnimalsInfo[due].push_back(spawnable.GetSpawnInfo());
    Recount();
}

void SpawnRule::Save() { _listToSave.assign(_deadAnimalsInfo.begin(), _deadAnimalsInfo.end()); }

void SpawnRule::Load() {
    // The saved list is copied, not consumed, so it can be loaded again; if nothing was saved, the
    // ledger comes back empty.
    _deadAnimalsInfo = Ledger(_listToSave.begin(), _listToSave.end());
    Recount();
}

void SpawnRule::Refill() {
    _deadAnimalsInfo.clear();
    _listToSave.clear();
    _deadAmount = 0;
}

} // namespace fp::AI
