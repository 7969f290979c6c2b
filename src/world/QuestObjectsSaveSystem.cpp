#include "world/QuestObjectsSaveSystem.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "foundation/SaveParticipant.h"
#include "world/BreakableObjectsSaveSystem.h"
#include "world/Elevator.h"
#include "world/SafeSaver.h"
#include "world/StoryObjects.h"
#include "world/WinchHolder.h"

namespace fp {

FP_REGISTER(QuestObjectsSaveSystem);

namespace {
// The story-object saver beside the scene's breakable-resource saver, found when the scene's
// restore begins.
Handle<QuestObjectsSaveSystem> g_story;

void LoadStoryObjects() {
    if (g_story) g_story->Load();
}
} // namespace

// On a scene's first visit the story objects read their records, as they are when none is stored.
static const SaveParticipant storyObjects{{
    .key = "StoryObjects",
    .order = SaveOrder::StoryObjects,
    .enterScene =
        [] {
            auto* breakable = match::FindFirst<BreakableObjectsSaveSystem>();
            g_story = breakable ? breakable->GetComponent<QuestObjectsSaveSystem>() : nullptr;
        },
    .save = [] { if (g_story) g_story->Save(); },
    .load = &LoadStoryObjects,
    .firstVisit = &LoadStoryObjects,
    .newGame =
        [] {
            GateKPP::Clear();
            BuildableObject::Clear();
            HeatableObject::Clear();
            Elevator::Clear();
            WinchHolder::Clear();
            SafeSaver::Clear();
        },
}};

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
