// Frostpath: the scene's story-object saver: saves and loads every story object of its list,
// in list order. Sits on the object of the scene's breakable-resource saver.
#pragma once

#include "foundation/SaveableBehaviour.h"

#include <vector>

namespace fp {

class QuestObjectsSaveSystem : public Component {
    FP_TYPE(QuestObjectsSaveSystem, Component)
public:
    std::vector<Handle<SaveableBehaviour>> _objects;

    void Save();
    void Load();

    static void Describe(TypeBuilder<QuestObjectsSaveSystem>& t) { t.Field("_objects", &QuestObjectsSaveSystem::_objects); }
};

} // namespace fp
