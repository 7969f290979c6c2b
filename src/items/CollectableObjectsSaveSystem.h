// Frostpath: the scene's pick-ups that regrow, in the save cycle. Sits on the object of the scene's breakable-resource saver.
#pragma once

#include "foundation/SingletonBehaviour.h"

namespace fp {

class CollectableObjectsSaveSystem : public Component {
    FP_TYPE(CollectableObjectsSaveSystem, Component)
public:
    // Called by the save system in its fixed order. The scene's objects of this kind register
    // their records here as the items subsystem grows; a scene without them saves nothing.
    void Save();
    void Load();

    static void Describe(TypeBuilder<CollectableObjectsSaveSystem>&) {}
};

} // namespace fp
