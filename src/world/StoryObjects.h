// Frostpath: the story objects that keep one record each under a fixed key. The new-game wipe
// deletes their records through Clear; their behaviour comes with the world subsystem.
#pragma once

#include "foundation/SaveableBehaviour.h"
#include "world/BuildableObject.h"

namespace fp {

// Deletes the record of a story object when it is stored.
void ClearStoryRecord(const char* key);

#define FP_STORY_OBJECT(T, KEY)                                   \
    class T : public SaveableBehaviour {                          \
        FP_TYPE(T, SaveableBehaviour)                             \
    public:                                                       \
        static constexpr const char* RecordKey = KEY;             \
        static void Clear() { ClearStoryRecord(RecordKey); }      \
        static void Describe(TypeBuilder<T>&) {}                  \
    };

FP_STORY_OBJECT(GateKPP, "Scene03_GateKPP")
FP_STORY_OBJECT(HeatableObject, "Scene05_Heatable")
FP_STORY_OBJECT(Elevator, "Scene05_Elevator")
FP_STORY_OBJECT(WinchHolder, "Scene05_WinchHolder")
FP_STORY_OBJECT(SafeSaver, "Scene04_Safe")

#undef FP_STORY_OBJECT

} // namespace fp
