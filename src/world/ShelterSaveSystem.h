// Frostpath: the scene's shelters in the save cycle (a scene singleton, forgotten on scene exit).
#pragma once

#include "foundation/SingletonBehaviour.h"

namespace fp {

class ShelterSaveSystem : public SingletonBehaviour<ShelterSaveSystem> {
    FP_TYPE(ShelterSaveSystem, Component)
public:
    // Called by the save system in its fixed order. The scene's objects of this kind register
    // their records here as the world subsystem grows; a scene without them saves nothing.
    void Save();
    void Load();

    static void Describe(TypeBuilder<ShelterSaveSystem>&) {}
};

} // namespace fp
