/*
 * Runs the task chain as a loop of delayed steps. InitTaskSystem picks the current task, game
 * events raise _counter, CheckTask compares it with the goal, TryToGiveReward opens the window,
 * and OnCloseWindow advances the number and queues InitTaskSystem again. _counter is the live
 * progress and _data the stored record; they are brought together on Save and when a task is taken
 * up. _isWaitingToGiveReward is held from the goal until the window closes, so a task is rewarded
 * and advanced once. A null _currentTask means that no event counts.
 */
#include "progression/TaskSystem.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/CollectableResource.h"
#include "items/CraftWindow.h"
#include "progression/QuestSystem.h"
#include "progression/TaskPanel.h"
#include "progression/TaskRewardWindow.h"
#include "progression/TaskTarget.h"
#include "wildlife/AnimalController.h"
#include "world/BreakHandler.h"

#include <algorithm>

namespace fp {

FP_REGISTER(TaskSystem);
static const SaveSystem::SceneInstance taskSlot{"TaskSystem", &TaskSystem::ClearInstance};

static const SaveParticipant taskRecord{SingletonSteps<TaskSystem>(TaskSystem::DataKey, SaveOrder::Tasks, OnFirstVisit::Restore,
                                                                   [] { GameRecords::DeleteIfExists(TaskSystem::DataKey); })};

void TaskSystem::Describe(TypeBuilder<TaskSystem>& t) {
    t.Field("_tasks", &TaskSystem::_tasks)
        .Field("_data", &TaskSystem::_data)
        .Field("_counter", &TaskSystem::_counter)
        .Field("_isTaskSystemActive", &TaskSystem::_isTaskSystemActive)
        .Field("_isWaitingToGiveReward", &TaskSystem::_isWaitingToGiveReward)
        .Field("_isQuestSystemActive", &TaskSystem::_isQuestSystemActive);
    // These three are invoked by string name after a delay, so a rename must also reach the Invoke
    // calls.
    t.Method("InitTaskSystem", &TaskSystem::InitTaskSystem);
    t.Method("CheckTask", &TaskSystem::CheckTask);
    t.Method("TryToGiveReward", &TaskSystem::TryToGiveReward);
}

void TaskSystem::Start() {
    _taskPanel = match::FindFirst<TaskPanel>();
    _rewardWindow = match::FindFirst<TaskRewardWindow>();
}

TaskPanel* TaskSystem::Panel() const { return _taskPanel.Get(); }
TaskRewardWindow* TaskSystem::RewardWindow() const { return _rewardWindow.Get(); }

// Gives 0 without a list, which keeps InitTaskSystem from dereferencing a null _tasks.
int TaskSystem::TaskCount() const { return _tasks ? static_cast<int>(_tasks->Tasks.size()) : 0; }

bool TaskSystem::IsActive() const {
    GameController* game = GameController::Instance();
    return _isTaskSystemActive && game && game->Alive() && !game->IsTutorial && !_isQuestSystemActive;
}

// --- Record -----------------------------------------------------------------------------

void TaskSystem::Load() {
    if (GameRecords::Exists(DataKey)) {
        _data = GameRecords::Load<TaskSystemData>(DataKey);
        // A negative number would pass the upper bound test in InitTaskSystem and become a huge
        // index once cast to size_t. A number past the end is let through, and InitTaskSystem
        // treats it as a finished chain.
        if (_data.CurrentTaskNumber < 0 || _data.Counter < 0) {
            Log::Warning("TaskSystem: the stored task {} with progress {} is not valid; the chain starts again", _data.CurrentTaskNumber,
                         _data.Counter);
            _data = TaskSystemData{};
        }
    } else {
        _data = TaskSystemData{};
        _data.Counter = _counter;
    }
    // If the system is not active when this call arrives, InitTaskSystem returns without a task;
    // OnCompleteAllQuests queues it again after the story.
    Invoke("InitTaskSystem", InitializeDelay);
}

void TaskSystem::Save() {
    _data.Counter = _counter;
    GameRecords::Save(DataKey, _data);
}

// --- The chain --------------------------------------------------------------------------

void TaskSystem::InitTaskSystem() {
    if (!IsActive()) return;
    Log::Debug("InitTaskSystem() активна");
    // A task nothing can count would hold the chain for ever: it is passed over.
    while (_data.CurrentTaskNumber < TaskCount() && !TaskList::IsCountable(_tasks->Tasks[static_cast<size_t>(_data.CurrentTaskNumber)])) {
        Log::Warning("TaskSystem: task {} cannot be counted and is passed over", _data.CurrentTaskNumber);
        ++_data.CurrentTaskNumber;
        // The stored progress belonged to the task passed over and must not carry into the next
        // one.
        _data.Counter = 0;
    }
    if (_data.CurrentTaskNumber >= TaskCount()) {
        Log::Warning("Все таски выполнены");
        // With no current task the counting handlers ignore their events.
        _currentTask = nullptr;
        return;
    }
    // Points into the list's vector, so Tasks must not be resized or reordered while a task is
    // current.
    _currentTask = &_tasks->Tasks[static_cast<size_t>(_data.CurrentTaskNumber)];
    _counter = _data.Counter;
    if (TaskPanel* panel = Panel()) {
        panel->Init(*_currentTask);
        // Init has just drawn 0, so restored progress is drawn over it: 0/5 becomes 3/5.
        if (_counter > 0) panel->UpdateTask(_counter, *_currentTask);
    }
    // Hours lived before a save still count.
    if (_currentTask->Type == TaskType::Live)
        if (TimeSystem* clock = TimeSystem::Instance()) _startHour = clock->GetHoursSinceStart() - _counter;
}

// Keeps the raw value, which may exceed the goal; the panel clamps its own copy.
void TaskSystem::SetCounter(int value) {
    _counter = value;
    Log::Debug("Таск обновляет счётчик {}", _counter);
    if (TaskPanel* panel = Panel(); panel && _currentTask) panel->UpdateTask(_counter, *_currentTask);
}

// The check comes one second later, after the panel's half-second fill. Several quick events queue
// several checks, and the waiting flag lets only the first successful one through.
void TaskSystem::Count(int step) {
    SetCounter(_counter + step);
    Invoke("CheckTask", StepDelay);
}

void TaskSystem::CheckTask() {
    // An overshoot also completes the task, for example 7 of 5, and the surplus is dropped when
    // the counter is zeroed.
    if (_isWaitingToGiveReward || !_currentTask || _counter < _currentTask->Count) return;
    Log::Debug("Таск завершен, пробуем дать награду");
    _isWaitingToGiveReward = true;
    TryToGiveReward();
}

void TaskSystem::TryToGiveReward() {
    // A goal can be reached while the system is switched off, as by a craft inside a time skip.
    // The reward is then retried every second until the flag is back on.
    if (!_isTaskSystemActive) {
        Invoke("TryToGiveReward", StepDelay);
        return;
    }
    Log::Debug("TryToGiveReward:_isTaskSystemActive");
    // Tested again because the state may have changed between retries.
    if (!_isWaitingToGiveReward || !_currentTask) return;
    Log::Debug("TryToGiveReward:_isWaitingToGiveReward");
    _counter = 0;
    // The number has not advanced yet, so a save made while the window is open stores this same
    // task with no progress.
    _data.Counter = 0;
    OnQuestComplete.Raise(_data.CurrentTaskNumber, std::string(EnumName(_currentTask->Type)));
    Log::Debug("Инициализируем окно выполнения");
    if (TaskRewardWindow* window = RewardWindow()) window->Init(_currentTask->Reward, _data.CurrentTaskNumber);
    else OnCloseWindow(); // no window to pay through: the chain still moves on
}

void TaskSystem::OnCloseWindow() {
    Log::Debug("Закрыли окно с наградой");
    // Without this test, a close that belongs to no finished task would skip the current one.
    if (!_isWaitingToGiveReward) return;
    // Zeroed a second time: events can still raise the counter while the window is open, and that
    // progress must not reach the next task.
    _counter = 0;
    _data.Counter = 0;
    ++_data.CurrentTaskNumber;
    Log::Debug("Сбросили счётчики, следующий таск #{}", _data.CurrentTaskNumber);
    // Events in the second before InitTaskSystem runs then count for nothing.
    _currentTask = nullptr;
    Invoke("InitTaskSystem", StepDelay);
    _isWaitingToGiveReward = false;
}

void TaskSystem::EnableSystem() {
    _isTaskSystemActive = true;
    // Progress may have reached the goal while the system was off, since OnNewHour counts even
    // then; no further event might come to trigger the check.
    Invoke("CheckTask", StepDelay);
}

// --- Counting ---------------------------------------------------------------------------

void TaskSystem::OnCollect(Item* item, int count) {
    if (IsActive() && _currentTask && _currentTask->Type == TaskType::Collect && item == _currentTask->Item) Count(count);
}

void TaskSystem::OnMine(Item* item, int count) {
    if (IsActive() && _currentTask && _currentTask->Type == TaskType::Mine && item == _currentTask->Item) Count(count);
}

void TaskSystem::OnCraftItem(Item* item, int count) {
    if (!_currentTask || _currentTask->Type != TaskType::Craft || item != _currentTask->Item) return;
    // A craft ends inside its own time skip, which has switched the flag off: it still counts.
    GameController* game = GameController::Instance();
    // The same conditions as IsActive, but with the own flag off. A quest, the tutorial or a dead
    // player still blocks the count.
    const bool onlyOwnFlagOff = !_isTaskSystemActive && game && game->Alive() && !game->IsTutorial && !_isQuestSystemActive;
    if (IsActive() || onlyOwnFlagOff) Count(count);
}

void TaskSystem::OnAnimalDeath(AnimalConfig* animal) {
    // The null test keeps a death without a config from matching a task without one.
    if (IsActive() && _currentTask && _currentTask->Type == TaskType::Hunt && animal && animal == _currentTask->Animal) Count(1);
}

void TaskSystem::OnReachTarget(std::string target) {
    if (IsActive() && _currentTask && _currentTask->Type == TaskType::Moving && target == _currentTask->Target) Count(1);
}

void TaskSystem::OnNewHour(int) {
    if (!_currentTask || _currentTask->Type != TaskType::Live) return;
    TimeSystem* clock = TimeSystem::Instance();
    if (!clock) return;
    // Worked out from the clock rather than added up, so missed hours correct themselves: from a
    // start of 47, hour 55 gives 8. It runs even while the system is inactive, and EnableSystem
    // checks the result later.
    SetCounter(clock->GetHoursSinceStart() - _startHour);
    if (IsActive()) Invoke("CheckTask", StepDelay);
}

// --- Phases -----------------------------------------------------------------------------

void TaskSystem::OnStartNewQuest(Quest*, int) {
    // Kept apart from the own flag: a time skip that ends during a quest calls EnableSystem, and
    // this flag still holds IsActive false.
    _isQuestSystemActive = true;
    DisableSystem();
}

void TaskSystem::OnCompleteAllQuests() {
    Log::Debug("Включаем систему тасков");
    // Must be cleared before the delayed InitTaskSystem runs, which would otherwise find the
    // system inactive and take up no task.
    _isQuestSystemActive = false;
    EnableSystem();
    Invoke("InitTaskSystem", InitializeDelay);
}

void TaskSystem::SetEvents() {
    // Drops earlier connections first, so a repeated call does not count each event twice.
    _wiring.Reset();
    _wiring.Add(BreakHandler::OnGetResources, this, &TaskSystem::OnMine);
    _wiring.Add(CollectableResource::OnCollectItem, this, &TaskSystem::OnCollect);
    _wiring.Add(TimeSystem::NewHour, this, &TaskSystem::OnNewHour);
    _wiring.Add(CraftWindow::OnCraftItem, this, &TaskSystem::OnCraftItem);
    // This connection moves the chain on: without it the waiting flag would stay set after a
    // claim, and no later task would start.
    _wiring.Add(TaskRewardWindow::OnCloseWindow, this, &TaskSystem::OnCloseWindow);
    _wiring.Add(AnimalController::OnAnimalDeath, this, &TaskSystem::OnAnimalDeath);
    _wiring.Add(TaskTarget::OnReachTarget, this, &TaskSystem::OnReachTarget);
    _wiring.Add(TimeSystem::OnStartSkipping, this, &TaskSystem::OnStartSkipping);
    _wiring.Add(TimeSystem::OnFinishSkipping, this, &TaskSystem::OnFinishSkipping);
    _wiring.Add(QuestSystem::OnNewQuest, this, &TaskSystem::OnStartNewQuest);
    _wiring.Add(QuestSystem::OnLeftLocation, this, &TaskSystem::OnLeftLocation);
    _wiring.Add(QuestSystem::OnCompleteAllQuests, this, &TaskSystem::OnCompleteAllQuests);
}

void TaskSystem::ClearEvents() { _wiring.Reset(); }

} // namespace fp
