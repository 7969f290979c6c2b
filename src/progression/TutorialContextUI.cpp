/*
 * Shows lesson cards in answer to play events once the base tutorial is passed. SetEvents
 * subscribes the handlers; each one checks its conditions and the saved record, then asks Open to
 * fill the shared lesson window. _isLessonShowed is the common gate: it is raised while a card
 * waits for its OK and also while other screens hold lessons back. OnConfirm writes the lesson
 * into the record and lowers the gate, and CheckEnd drops the subscriptions once the needs and
 * health lessons are recorded.
 */
#include "progression/TutorialContextUI.h"

#include "economy/ShopUI.h"
#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "foundation/GameController.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/ContainerItemsManager.h"
#include "items/ContextMenuView.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "player/HealthController.h"
#include "player/PlayerManager.h"
#include "player/Vision.h"
#include "progression/LessonWindow.h"
#include "progression/LevelUpWindow.h"
#include "progression/TaskRewardWindow.h"
#include "progression/TaskSystem.h"
#include "screens/NeedView.h"
#include "screens/TimeSkipUI.h"

namespace fp {

FP_REGISTER(TutorialContextUI);

void TutorialContextUI::Describe(TypeBuilder<TutorialContextUI>& t) {
    t.Field("_lessonWindow", &TutorialContextUI::_lessonWindow).Field("_lessonsData", &TutorialContextUI::_lessonsData)
        .Field("_needLimitToShowLesson", &TutorialContextUI::_needLimitToShowLesson)
        .Field("_healthLimitToShowLesson", &TutorialContextUI::_healthLimitToShowLesson)
        .Field("_isEventsSet", &TutorialContextUI::_isEventsSet).Field("_isLessonShowed", &TutorialContextUI::_isLessonShowed);
    // The string must stay equal to the one ContinueShowingLessonsDelayed hands to Invoke, which
    // names the method by text.
    t.Method("ContinueShowingLessons", &TutorialContextUI::ContinueShowingLessons);
}

namespace {
// Points into the save system's own data, so writes through it change the record that gets saved.
// Null without a save system, and the handlers then do nothing.
TutorialData* Record() {
    SaveSystem* saves = SaveSystem::Instance();
    return saves ? &saves->Tutorial() : nullptr;
}
bool UnderAttack() {
    PlayerManager* player = PlayerManager::Instance();
    return player && player->IsUnderAttack();
}
} // namespace

void TutorialContextUI::SetEvents() {
    TutorialData* record = Record();
    // A call before the base tutorial is passed leaves _isEventsSet false, so the later call from
    // OnFinishTutorial can still wire everything. A repeated call after that stops at the first
    // test.
    if (_isEventsSet || !record || !record->IsBaseTutorialPassed || record->IsContextTutorialPassed) return;
    _isEventsSet = true;
    if (!_lessonWindow) _lessonWindow = Handle<LessonWindow>(match::FindFirst<LessonWindow>(true));
    _wiring.Reset();
    _wiring.Add(NeedView::OnChangeNeed, this, &TutorialContextUI::OnChangeNeed);
    _wiring.Add(HealthController::OnChange, this, &TutorialContextUI::OnChangeHealth);
    _wiring.Add(ContainerItemsManager::OnOpenRandomChest, this, &TutorialContextUI::OnOpenRandomChest);
    _wiring.Add(TimeSkipUI::OnStartSkip, this, &TutorialContextUI::StopShowingLessons);
    _wiring.Add(TimeSkipUI::OnFinishSkip, this, &TutorialContextUI::ContinueShowingLessonsDelayed);
    _wiring.Add(TaskRewardWindow::OnCloseWindow, this, &TutorialContextUI::ContinueShowingLessonsDelayed);
    _wiring.Add(LevelUpWindow::OnCloseWindow, this, &TutorialContextUI::ContinueShowingLessonsDelayed);
    // Completing a quest raises the gate; closing the reward window lowers it again after the 2 s
    // delay. The lambda drops the event's two arguments, which StopShowingLessons does not take.
    _wiring.Add(TaskSystem::OnQuestComplete, [this](int, const std::string&) { StopShowingLessons(); });
    _wiring.Add(ShopUI::OnOpenShop, this, &TutorialContextUI::StopShowingLessons);
    _wiring.Add(ShopUI::OnCloseShop, this, &TutorialContextUI::ContinueShowingLessonsDelayed);
    // The inventory has its own flag instead of the common gate, because it holds back just the
    // need and health lessons; a random chest or coins can still open theirs.
    _wiring.Add(InventoryView::OnOpenInventory, [this] { _isInventoryOpen = true; });
    _wiring.Add(InventoryView::OnCloseInventory, [this] { _isInventoryOpen = false; });
    _wiring.Add(Vision::OnGettingMoney, this, &TutorialContextUI::OnShopTutorial);
    _wiring.Add(ContextMenuView::OnGettingMoney, this, &TutorialContextUI::OnShopTutorial);
    _wiring.Add(InventoryManager::OnGettingMoney, this, &TutorialContextUI::OnShopTutorial);
    // Gives the coin test a real balance for events that arrive before the first LateUpdate.
    if (SaveSystem* saves = SaveSystem::Instance()) _balanceSnapshot = saves->GetMoney();
}

void TutorialContextUI::ClearEvents() {
    if (!_isEventsSet) return;
    _wiring.Reset();
    _confirmWiring.Reset();
    _isEventsSet = false;
}

// Starts a new count for the next frame. With 80 coins at the last snapshot, finds of 10 and 15 in
// one frame test as 90 and then 105, so the second reaches the limit of 100, whether or not the
// money total already includes them.
void TutorialContextUI::LateUpdate() {
    if (SaveSystem* saves = SaveSystem::Instance()) _balanceSnapshot = saves->GetMoney();
    _coinsSinceSnapshot = 0;
}

// The enum value is the index into _lessonsData, so the data must keep the enum's order; Shop,
// value 8, needs nine entries. A refusal leaves the gate down and nothing recorded, so a later
// event can try again. The IsOpen test matters because the delayed release can lower the gate
// while a card is still up.
bool TutorialContextUI::Open(ContextLessonsTypes type) {
    const auto index = static_cast<size_t>(type);
    if (!_lessonWindow || index >= _lessonsData.size() || _lessonWindow->IsOpen()) return false;
    _openLesson = type;
    _lessonWindow->Init(_lessonsData[index]);
    // Subscribed anew for each card this class opens, since the window also serves the base
    // tutorial and its OK must not be recorded here for someone else's card.
    _confirmWiring.Reset();
    _confirmWiring.Add(_lessonWindow->OnOKButtonClick, this, &TutorialContextUI::OnConfirm);
    _isLessonShowed = true;
    return true;
}

void TutorialContextUI::OnChangeNeed(NeedType type, float ratio) {
    TutorialData* record = Record();
    // The limit itself does not count as low: with 0.25 a ratio of 0.25 is ignored and 0.24
    // passes. A lesson turned away by an attack or an open inventory is not recorded, so a later
    // change of the need brings it up again.
    if (!record || _isLessonShowed || _isInventoryOpen || ratio >= _needLimitToShowLesson || UnderAttack()) return;
    if (record->NeedsTutorial[static_cast<size_t>(type)]) return;
    _lessonNeedType = type;
    // The cast relies on NeedType having the same values as the first four lesson types. The game
    // is paused only if the card really opened; otherwise there would be no card to answer.
    if (Open(static_cast<ContextLessonsTypes>(type))) GameController::Pause();
}

void TutorialContextUI::OnChangeHealth(float ratio) {
    TutorialData* record = Record();
    if (!record || _isLessonShowed || _isInventoryOpen || ratio >= _healthLimitToShowLesson || record->HealthTutorial || UnderAttack()) return;
    if (Open(ContextLessonsTypes::Health)) GameController::Pause();
}

void TutorialContextUI::OnOpenRandomChest() {
    TutorialData* record = Record();
    if (!record || _isLessonShowed || record->RandomContainerTutorial) return;
    if (Open(ContextLessonsTypes::Random)) GameController::Pause();
}

void TutorialContextUI::OnShopTutorial(int coins) {
    // Counted before any early return, so coins from an event that is turned away still count for
    // a later one in the same frame.
    _coinsSinceSnapshot += coins;
    TutorialData* record = Record();
    TimeSystem* clock = TimeSystem::Instance();
    if (!record || _isLessonShowed || record->IsShopTutorialPassed || UnderAttack()) return;
    // A player who has opened the shop twice or more gets no lesson about it.
    if (_balanceSnapshot + _coinsSinceSnapshot < ShopLessonCoins || record->ShopOpeningCount > 1) return;
    // Exactly 12 hours is still too early; the count has to pass it.
    if (!clock || clock->GetHoursSinceStart() <= ShopLessonHours) return;
    Open(ContextLessonsTypes::Shop);
}

void TutorialContextUI::OnConfirm(PlayerActionsTypes) {
    _confirmWiring.Reset();
    // Lowered before the record is looked up, so a missing save system cannot leave the lessons
    // blocked.
    _isLessonShowed = false;
    TutorialData* record = Record();
    if (!record) return;
    switch (_openLesson) {
    case ContextLessonsTypes::Temperature:
    case ContextLessonsTypes::Energy:
    case ContextLessonsTypes::Thirst:
    // The four needs share one array, indexed by the need that was stored when the card opened.
    case ContextLessonsTypes::Hunger: record->NeedsTutorial[static_cast<size_t>(_lessonNeedType)] = true; break;
    case ContextLessonsTypes::Health: record->HealthTutorial = true; break;
    case ContextLessonsTypes::Random:
        record->RandomContainerTutorial = true;
        if (PlayerManager* player = PlayerManager::Instance()) player->TryCloseInventory();
        break;
    case ContextLessonsTypes::Shop: record->IsShopTutorialPassed = true; break;
    default: break;
    }
    CheckEnd();
}

// The random chest and shop flags take no part in this test. Once it passes, the record also makes
// later SetEvents calls return at once.
void TutorialContextUI::CheckEnd() {
    TutorialData* record = Record();
    if (!record || !record->HealthTutorial) return;
    for (bool shown : record->NeedsTutorial)
        if (!shown) return;
    record->IsContextTutorialPassed = true;
    ClearEvents();
}

} // namespace fp
