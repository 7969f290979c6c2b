#include "world/QuestObjectsSaveSystem.h"

namespace fp {

FP_REGISTER(QuestObjectsSaveSystem);

// A story object destroyed with its part of the scene is simply skipped.
void QuestObjectsSaveSystem::Save() {
    for (auto& object : _objects)
        if (object) object->Save();
}

void QuestObjectsSaveSystem::Load() {
    for (auto& object : _objects)
        if (object) object->Load();
}

} // namespace fp
