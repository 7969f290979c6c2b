/*
 * Checks the designer's tasks as their list is loaded and reports when the player reaches a
 * target. Loading only logs a faulty task and leaves it in the list, so code that walks the tasks
 * has to ask IsCountable itself.
 */
#include "progression/Task.h"
#include "progression/TaskTarget.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "items/Item.h"
#include "player/PlayerManager.h"
#include "wildlife/AnimalConfig.h"

namespace fp {

FP_REGISTER(TaskList);
FP_REGISTER(TaskTarget);

void TaskReward::Describe(TypeBuilder<TaskReward>& t) { t.Field("Items", &TaskReward::Items).Field("Counts", &TaskReward::Counts); }

void Task::Describe(TypeBuilder<Task>& t) {
    t.Field("Type", &Task::Type).Field("Item", &Task::Item).Field("Animal", &Task::Animal).Field("Target", &Task::Target)
        .Field("Count", &Task::Count).Field("Reward", &Task::Reward);
}

void TaskList::Describe(TypeBuilder<TaskList>& t) { t.Field("Tasks", &TaskList::Tasks); }

bool TaskList::IsCountable(const Task& task) {
    // Tested ahead of the kind because it holds for all of them, even Live, which needs nothing
    // named.
    if (task.Count < 1) return false;
    switch (task.Type) {
    case TaskType::Collect:
    case TaskType::Craft:
    case TaskType::Mine: return task.Item != nullptr;
    case TaskType::Hunt: return task.Animal != nullptr;
    case TaskType::Live: return true;
    case TaskType::Moving: return !task.Target.empty();
    }
    // Reached only by a type value outside the enum, which then counts as not countable.
    return false;
}

void TaskList::OnLoaded() {
    for (size_t i = 0; i < Tasks.size(); ++i) {
        const Task& task = Tasks[i];
        if (!IsCountable(task))
            Log::Error("{}: task {} ({}) names nothing its kind counts or needs no units; the chain passes over it", SourceFile(), i,
                       EnumName(task.Type));
        // Checked apart from the first test, so one task can log both faults; three items with two
        // counts are reported here.
        if (task.Reward.Items.size() != task.Reward.Counts.size())
            Log::Error("{}: task {} lists {} reward items and {} counts; only pairs are paid", SourceFile(), i, task.Reward.Items.size(),
                       task.Reward.Counts.size());
    }
}

void TaskTarget::OnTriggerEnter(Collider& other) {
    // The search climbs the parents, so a collider on a child of the player's object counts as
    // well. There is no once-only guard: each new entry raises the event again.
    if (other.GetGameObject().GetComponentInParent<PlayerManager>()) OnReachTarget.Raise(GetGameObject().Name());
}

} // namespace fp
