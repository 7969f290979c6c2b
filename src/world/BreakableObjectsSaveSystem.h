// Frostpath: the scene's breakable resources (trees, rocks) in the save cycle. Its object also carries the scene's pick-up and story-object savers.
#pragma once

#include "foundation/SingletonBehaviour.h"

namespace fp {

class BreakableObjectsSaveSystem : public Component {
    FP_TYPE(BreakableObjectsSaveSystem, Component)
public:
    // Called by the save system in its fixed order. The scene's objects of this kind register
    // their records here as the world subsystem grows; a scene without them saves nothing.
    void Save();
    void Load();

    static void Describe(TypeBuilder<BreakableObjectsSaveSystem>&) {}
};

} // namespace fp
