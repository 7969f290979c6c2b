// Frostpath: the scene's bonfires in the save cycle (a scene singleton, forgotten on scene exit).
#pragma once

#include "foundation/SingletonBehaviour.h"

namespace fp {

class BonfireSaveSystem : public SingletonBehaviour<BonfireSaveSystem> {
    FP_TYPE(BonfireSaveSystem, Component)
public:
    // Called by the save system in its fixed order. The scene's objects of this kind register
    // their records here as the world subsystem grows; a scene without them saves nothing.
    void Save();
    void Load();

    static void Describe(TypeBuilder<BonfireSaveSystem>&) {}
};

} // namespace fp
