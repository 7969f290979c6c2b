// Frostpath: a designer data asset that carries run-time state through the save cycle (the
// needs, the spawn rules). The save system calls these on every asset of its list.
#pragma once

#include "engine/core/Asset.h"

namespace fp {

class SavedDataAsset : public Asset {
    FP_TYPE(SavedDataAsset, Asset)
public:
    // Stores the run-time state.
    virtual void Save() {}
    // Restores it.
    virtual void Load() {}
    // Back to the starting state, for a new game.
    virtual void Refill() {}
};

} // namespace fp
