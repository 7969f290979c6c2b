// Frostpath: a spawn rule's dead-animal ledger. It lives in memory through the save cycle; nothing
// reaches the record store.
#pragma once

#include "foundation/SavedDataAsset.h"

#include <string>
#include <vector>

namespace fp::AI {

class SpawnRule : public SavedDataAsset {
    FP_TYPE(SpawnRule, SavedDataAsset)
public:
    void Save() override { _savedDeadAnimals = _deadAnimals; }
    void Load() override { _deadAnimals = _savedDeadAnimals; }
    void Refill() override {
        _savedDeadAnimals.clear();
        _deadAnimals.clear();
    }
    void AddDead(const std::string& animalId) { _deadAnimals.push_back(animalId); }
    int DeadCount() const { return static_cast<int>(_deadAnimals.size()); }

    static void Describe(TypeBuilder<SpawnRule>& t);

private:
    std::vector<std::string> _deadAnimals;
    std::vector<std::string> _savedDeadAnimals;
};

} // namespace fp::AI
