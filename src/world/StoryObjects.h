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
FP_STORY_OBJECT(Elevator, "Scene05_Elevator")
FP_STORY_OBJECT(WinchHolder, "Scene05_WinchHolder")
FP_STORY_OBJECT(SafeSaver, "Scene04_Safe")

// Thawed over game hours by a bonfire beside it.
class HeatableObject : public SaveableBehaviour {
    FP_TYPE(HeatableObject, SaveableBehaviour)
public:
    static constexpr const char* RecordKey = "Scene05_Heatable";
    static void Clear() { ClearStoryRecord(RecordKey); }
    // Hours left (counted up to whole hours) and the total, whenever the hours left change.
    static inline Event<int, int> OnUpdateHeatTime;
    int _hoursToHeat = 1;
    int HoursToHeat() const { return _hoursToHeat; }
    static void Describe(TypeBuilder<HeatableObject>& t) { t.Field("_hoursToHeat", &HeatableObject::_hoursToHeat); }
};

#undef FP_STORY_OBJECT

} // namespace fp
