#include "foundation/SaveableBehaviour.h"

#include "progression/QuestSystem.h"

namespace fp {

void SaveableBehaviour::OnNewQuest(Quest*, int currentQuestNumber) {
    _isActive = currentQuestNumber == TargetQuestNumber;
    if (_collider) _collider->SetEnabled(_isActive);
}

void SaveableBehaviour::SetEvents() {
    QuestSystem::OnNewQuest.Attach(this, &SaveableBehaviour::HandleNewQuest);
    QuestSystem::OnLoadQuestSystem.Attach(this, &SaveableBehaviour::HandleNewQuest);
    QuestSystem::OnCompleteAllQuests.Attach(this, &SaveableBehaviour::HandleCompleteAllQuests);
}

void SaveableBehaviour::ClearEvents() {
    QuestSystem::OnNewQuest.Detach(this, &SaveableBehaviour::HandleNewQuest);
    QuestSystem::OnLoadQuestSystem.Detach(this, &SaveableBehaviour::HandleNewQuest);
    QuestSystem::OnCompleteAllQuests.Detach(this, &SaveableBehaviour::HandleCompleteAllQuests);
}

} // namespace fp
