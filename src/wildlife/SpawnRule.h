// Frostpath: a population of one kind of animal: how many the scene keeps, what a new one is made
// from, and the ledger of dead ones with the game hour each may come back. The ledger lives in
// memory through the save cycle (it survives travelling, not a restart); nothing reaches the
// record store.
#pragma once

#include "foundation/SavedDataAsset.h"
#include "wildlife/ISpawnable.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fp::AI {

// The template a new animal of a rule is made from.
struct SimpleSpawnInfo : ISpawnInfo {
    FP_RECORD(SimpleSpawnInfo)
    std::string _template;
    SpawnableID ID;
    std::string GetTemplate() const override { return _template; }
    static void Describe(TypeBuilder<SimpleSpawnInfo>& t);
};

class SpawnRule : public SavedDataAsset {
    FP_TYPE(SpawnRule, SavedDataAsset)
public:
    using Ledger = std::map<int, std::vector<ISpawnInfo*>>;

    SimpleSpawnInfo SpawnInfo;
    int initialCount = 0;
    int hoursToRespawn = 1;
    SpawnableID ID;

    // Every booked death, due or not.
    int GetDeadAmount();
    // What may come back by `hourSinceStart`: hours ascending, each hour in the order of death.
    std::vector<ISpawnInfo*> GetInfoToRespawn(int hourSinceStart) const;
    void RemoveDeadAnimals(int hourSinceStart);
    // Books the animal's species under the hour it may return.
    void AddDeadActors(const ISpawnable& spawnable, int deathHour);

    // The saved copy holds lists of its own, so a death booked after a save stays out of it.
    void Save() override;
    void Load() override;
    void Refill() override;

    static void Describe(TypeBuilder<SpawnRule>& t);

private:
    int Recount();

    Ledger _deadAnimalsInfo;
    std::vector<std::pair<int, std::vector<ISpawnInfo*>>> _listToSave;
    int _deadAmount = 0;
};

} // namespace fp::AI
