// Frostpath: the chain of small tasks that follows the story: one current task, counted from the
// player's actions while no story quest, tutorial or time skip runs, paid through the reward
// window, then the next one.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/ITutoriable.h"
#include "progression/Task.h"

#include <string>

namespace fp {

class Quest;
class TaskPanel;
class TaskRewardWindow;

struct TaskSystemData {
    FP_RECORD(TaskSystemData)
    int CurrentTaskNumber = 0;
    int Counter = 0; // progress of the current task
    static void Describe(TypeBuilder<TaskSystemData>& t) {
        t.Field("CurrentTaskNumber", &TaskSystemData::CurrentTaskNumber).Field("Counter", &TaskSystemData::Counter);
    }
};

class TaskSystem : public SingletonBehaviour<TaskSystem>, public IEventable, public ITutoriable {
    FP_TYPE(TaskSystem, Component)
public:
    static constexpr const char* DataKey = "TaskSystem";
    static constexpr float InitializeDelay = 4.0f;
    static constexpr float StepDelay = 1.0f;

    // A task's goal was reached, with its number and its kind's name, just before its reward window opens.
    static inline Event<int, std::string> OnQuestComplete;

    // Reads the record (fresh when none is stored) and takes up the task 4 s later.
    void Load();
    // Copies the live counter into the record and writes it.
    void Save();

    void InitTaskSystem();
    void CheckTask();
    void TryToGiveReward();
    void EnableSystem();
    void DisableSystem() { _isTaskSystemActive = false; }

    // Counting runs only with the own flag on, in a game scene outside the tutorial, with no story quest.
    bool IsActive() const;
    int TaskNumber() const { return _data.CurrentTaskNumber; }
    int Counter() const { return _counter; }
    const Task* CurrentTask() const { return _currentTask; }
    bool IsWaitingToGiveReward() const { return _isWaitingToGiveReward; }
    const TaskSystemData& Data() const { return _data; }

    // The events that count.
    void OnMine(Item* item, int count);
    void OnCollect(Item* item, int count);
    void OnCraftItem(Item* item, int count);
    void OnAnimalDeath(AnimalConfig* animal);
    void OnNewHour(int hour);
    void OnReachTarget(std::string target);
    void OnCloseWindow();
    void OnStartSkipping() { DisableSystem(); }
    void OnFinishSkipping() { EnableSystem(); }
    void OnStartNewQuest(Quest*, int);
    void OnLeftLocation(Quest*) { OnStartNewQuest(nullptr, 0); }
    void OnCompleteAllQuests();

    void SetEvents() override;
    void ClearEvents() override;
    void OnStartTutorial() override { DisableSystem(); }
    void OnUpdateTutorialState(const TutorialStateSetting&) override { DisableSystem(); }
    void OnFinishTutorial() override { DisableSystem(); }
    void Start() override;
    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<TaskSystem>& t);

    TaskList* _tasks = nullptr; // designer data: the chain, in order

private:
    void Count(int step);
    void SetCounter(int value);
    int TaskCount() const;

    TaskPanel* Panel() const;
    TaskRewardWindow* RewardWindow() const;
    Handle<TaskPanel> _taskPanel;
    Handle<TaskRewardWindow> _rewardWindow;
    TaskSystemData _data;
    const Task* _currentTask = nullptr;
    int _counter = 0;
    int _startHour = 0;
    bool _isTaskSystemActive = true;
    bool _isWaitingToGiveReward = false;
    bool _isQuestSystemActive = false;
    EventConnections _wiring;
};

} // namespace fp
