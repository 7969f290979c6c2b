/*
 * Switches a story object on exactly while the quest chain's current number equals its target.
 */
#include "foundation/SaveableBehaviour.h"

namespace fp {

void SaveableBehaviour::OnNewQuest(Quest*, int currentQuestNumber) {
    _isActive = currentQuestNumber == TargetQuestNumber;
    if (_collider) _collider->SetEnabled(_isActive);
}

void SaveableBehaviour::SetEvents() {
    // Dropping the old connections first keeps a repeated call from running each handler twice for
    // one event.
    _wiring.Reset();
    if (Quests.newQuest) _wiring.Add(*Quests.newQuest, this, &SaveableBehaviour::HandleNewQuest);
    if (Quests.loaded) _wiring.Add(*Quests.loaded, this, &SaveableBehaviour::HandleNewQuest);
    if (Quests.allCompleted) _wiring.Add(*Quests.allCompleted, this, &SaveableBehaviour::HandleCompleteAllQuests);
}

void SaveableBehaviour::ClearEvents() { _wiring.Reset(); }

} // namespace fp
