#include "progression/TaskSystem.h"

#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"
#include "foundation/SaveSystem.h"

namespace fp {

FP_REGISTER(TaskSystem);
static const SaveSystem::SceneInstance taskSlot{"TaskSystem", &TaskSystem::ClearInstance};

static const SaveParticipant taskRecord{SingletonSteps<TaskSystem>(TaskSystem::DataKey, SaveOrder::Tasks, OnFirstVisit::Restore,
                                                                   [] { GameRecords::DeleteIfExists(TaskSystem::DataKey); })};

void TaskSystem::Describe(TypeBuilder<TaskSystem>& t) { t.Method("Initialize", &TaskSystem::Initialize); }

void TaskSystem::Load() {
    _data = GameRecords::Load<TaskSystemData>(DataKey);
    _counter = _data.Counter;
    Invoke("Initialize", InitializeDelay);
}

void TaskSystem::Save() {
    _data.Counter = _counter;
    GameRecords::Save(DataKey, _data);
}

} // namespace fp
