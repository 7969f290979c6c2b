// Frostpath: one task of the chain that follows the story (designer data), and the chain's list.
#pragma once

#include "engine/core/Asset.h"

#include <string>
#include <vector>

namespace fp {

class AnimalConfig;
class Item;

enum class TaskType : int { Collect = 0, Hunt = 1, Craft = 2, Mine = 3, Live = 4, Moving = 5 };

// Counts[i] units of Items[i]; the reward window's money item is paid as coins.
struct TaskReward {
    FP_RECORD(TaskReward)
    std::vector<fp::Item*> Items;
    std::vector<int> Counts;
    static void Describe(TypeBuilder<TaskReward>& t);
};

struct Task {
    FP_RECORD(Task)
    TaskType Type = TaskType::Collect;
    fp::Item* Item = nullptr;         // collected, crafted or mined
    AnimalConfig* Animal = nullptr;   // hunted
    std::string Target;               // a Moving task's place: the name of its TaskTarget zone
    int Count = 1;                    // units, kills, game hours or arrivals
    TaskReward Reward;
    static void Describe(TypeBuilder<Task>& t);
};

class TaskList : public Asset {
    FP_TYPE(TaskList, Asset)
public:
    std::vector<Task> Tasks;
    // A task that nothing could ever count would stall the chain: reported at load.
    void OnLoaded() override;
    // The task names what its kind counts (a Moving task its target); a count of at least 1.
    static bool IsCountable(const Task& task);
    static void Describe(TypeBuilder<TaskList>& t);
};

} // namespace fp

FP_ENUM_NAMES(fp::TaskType, Collect, Hunt, Craft, Mine, Live, Moving)
