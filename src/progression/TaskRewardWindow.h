// Frostpath: the task reward window. The coins of a claimed task reward reach the money record
// through these events (the save system forwards them).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class TaskRewardWindow : public Component {
    FP_TYPE(TaskRewardWindow, Component)
public:
    // A money reward claimed at factor 1.
    static inline Event<int> AddTaskRewardMoney;
    // A money reward claimed after a rewarded advert.
    static inline Event<int> AddTaskRewardRVMoney;
    static inline Event<> OnCloseWindow;

    static void Describe(TypeBuilder<TaskRewardWindow>&) {}
};

} // namespace fp
