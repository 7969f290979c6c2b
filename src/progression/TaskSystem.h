// Frostpath: the scene's side tasks (craft or collect so many of an item) and their record.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

#include <string>

namespace fp {

struct TaskSystemData {
    FP_RECORD(TaskSystemData)
    int CurrentTaskNumber = 0;
    int Counter = 0;
    static void Describe(TypeBuilder<TaskSystemData>& t) {
        t.Field("CurrentTaskNumber", &TaskSystemData::CurrentTaskNumber).Field("Counter", &TaskSystemData::Counter);
    }
};

class TaskSystem : public SingletonBehaviour<TaskSystem> {
    FP_TYPE(TaskSystem, Component)
public:
    static constexpr const char* DataKey = "TaskSystem";
    static constexpr float InitializeDelay = 4.0f;

    // A task's goal was reached: its number and its kind's name (raised with the task chain).
    static inline Event<int, std::string> OnQuestComplete;

    // Reads the record (fresh when none is stored) and initialises 4 s later.
    void Load();
    // Copies the live counter into the record and writes it.
    void Save();

    int Counter() const { return _counter; }
    void AddToCounter(int count) { _counter += count; }
    const TaskSystemData& Data() const { return _data; }

    static void Describe(TypeBuilder<TaskSystem>& t);

private:
    void Initialize() { _initialized = true; }
    TaskSystemData _data;
    int _counter = 0;
    bool _initialized = false;
};

} // namespace fp
