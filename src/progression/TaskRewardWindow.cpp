/*
 * Shows a task's reward, pays it on a claim and closes, which lets the task chain move on. Init
 * copies the reward and makes the buttons usable; either claim locks them, starts the payment and
 * calls Hide. Hide raises OnCloseWindow before it saves, so TaskSystem has already advanced when
 * the record is written. _isOpen guards both claims and Hide, so one opening gives one claim and
 * one close event.
 */
#include "progression/TaskRewardWindow.h"

#include "economy/AdsSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "items/Item.h"
#include "progression/ButtonFeedback.h"
#include "progression/RewardPayout.h"
#include "progression/TaskSystem.h"

#include <fmt/format.h>

#include <algorithm>

namespace fp {

FP_REGISTER(TaskRewardWindow);

void TaskRewardWindow::Describe(TypeBuilder<TaskRewardWindow>& t) {
    t.Field("_moneyItem", &TaskRewardWindow::_moneyItem)
        .Field("_rvIcon", &TaskRewardWindow::_rvIcon)
        .Field("_rewardPanels", &TaskRewardWindow::_rewardPanels)
        .Field("_rewardIcons", &TaskRewardWindow::_rewardIcons)
        .Field("_rewardCounters", &TaskRewardWindow::_rewardCounters)
        .Field("_headerText", &TaskRewardWindow::_headerText)
        .Field("_descriptionText", &TaskRewardWindow::_descriptionText)
        .Field("_claimRVButton", &TaskRewardWindow::_claimRVButton)
        .Field("_claimRVText", &TaskRewardWindow::_claimRVText)
        .Field("_claimButton", &TaskRewardWindow::_claimButton)
        .Field("_claimText", &TaskRewardWindow::_claimText)
        .Field("_aboutMoneyText", &TaskRewardWindow::_aboutMoneyText)
        .Field("_isOpen", &TaskRewardWindow::_isOpen)
        .Field("_taskNumber", &TaskRewardWindow::_taskNumber)
        .Field("_lastRewardKoef", &TaskRewardWindow::_lastRewardKoef);
    t.Method("OnClaimClicked", &TaskRewardWindow::OnClaimClicked);
    t.Method("OnClaimRVClicked", &TaskRewardWindow::OnClaimRVClicked);
    // OnClaimClicked invokes this one by its string name.
    t.Method("DelayedInterstitial", &TaskRewardWindow::DelayedInterstitial);
}

namespace {
// Pays each pair present in both lists, multiplied by koef: 50 units at factor 2 pay 100. Null
// items and results of zero or less are skipped, so a factor of 0 pays nothing.
void Pay(const TaskReward& reward, int koef, const Item* moneyItem) {
    const size_t n = std::min(reward.Items.size(), reward.Counts.size());
    for (size_t i = 0; i < n; ++i) {
        Item* item = reward.Items[i];
        const int count = koef * reward.Counts[i];
        if (!item || count <= 0) continue;
        // Any factor other than 1 uses the RV event, and that includes the first task's doubled
        // claim, which runs no advert.
        if (item == moneyItem) (koef == 1 ? TaskRewardWindow::AddTaskRewardMoney : TaskRewardWindow::AddTaskRewardRVMoney).Raise(count);
        else AddRewardItem(item, count);
    }
}
} // namespace

void TaskRewardWindow::Start() {
    if (_headerText) _headerText->SetKey("Tasks_Header");
    if (_descriptionText) _descriptionText->SetKey("Tasks_Reward");
    // The advert's claim pays twice the reward, and its button says so: a promise of three
    // times would not be kept.
    if (_claimRVText) _claimRVText->SetKey("Tasks_ClaimX2");
    if (_claimText) _claimText->SetKey("Tasks_Claim");
    if (Text* note = _aboutMoneyText ? _aboutMoneyText->GetComponent<Text>() : nullptr) note->SetKey("Thought_SpendSomeMoney");
}

// Tests the type of the first entry only, whereas Pay recognises money by comparing with
// _moneyItem. An empty list or a null first item gives false.
bool TaskRewardWindow::FirstIsMoney() const {
    return !_currentReward.Items.empty() && _currentReward.Items[0] && _currentReward.Items[0]->ItemType == ItemFilterType::Money;
}

bool TaskRewardWindow::IsRewardedClaimShown() const { return _claimRVButton && _claimRVButton->GetGameObject().ActiveSelf(); }

void TaskRewardWindow::Init(const TaskReward& reward, int taskNumber) {
    Window::Init();
    _isOpen = true;
    // The claims pay from this copy, and FirstIsMoney reads it, so it must be set before the
    // checks further down.
    _currentReward = reward;
    _taskNumber = taskNumber;
    const size_t count = std::min(reward.Items.size(), reward.Counts.size());
    // Walks the icon slots rather than the rewards: with three slots and two rewards the third is
    // switched off. Rewards beyond the last slot are not drawn, but Pay still pays them.
    for (size_t i = 0; i < _rewardIcons.size(); ++i) {
        const bool has = i < count && reward.Items[i];
        if (Image* icon = _rewardIcons[i].Get()) {
            icon->GetGameObject().SetActive(has);
            if (has) icon->sprite = reward.Items[i]->Icon;
        }
        if (i < _rewardCounters.size())
            if (Text* counter = _rewardCounters[i].Get()) counter->SetText(has ? fmt::format("x{}", reward.Counts[i]) : "");
        if (i < _rewardPanels.size())
            if (GameObject* panel = _rewardPanels[i].Get()) panel->SetActive(has);
    }
    if (!_rewardPanels.empty())
        if (GameObject* first = _rewardPanels[0].Get()) {
            // The normal scale is written back as well, since the window is reused and could still
            // be enlarged from an earlier single reward.
            const float s = count == 1 ? SingleRewardScale : 1.0f;
            first->GetTransform().SetLocalScale({s, s, s});
        }
    // Task 0 gets its doubled claim without an advert, so the icon is off for it.
    if (_rvIcon) _rvIcon->SetActive(taskNumber != 0);
    if (_aboutMoneyText) _aboutMoneyText->SetActive(FirstIsMoney());

    RectTransform* plain = _claimButton ? _claimButton->GetComponent<RectTransform>() : nullptr;
    const AdsSystem* ads = AdsSystem::Instance();
    // A buyer is not offered adverts for coins.
    if (ads && ads->Data && ads->Data->IsDoneSomePurchase && FirstIsMoney()) {
        if (_claimRVButton) _claimRVButton->GetGameObject().SetActive(false);
        // With the other button hidden, the plain one moves to x = 0.
        if (plain) plain->anchoredPosition.x = 0;
    } else if (_claimRVButton) {
        _claimRVButton->GetGameObject().SetActive(true);
        RectTransform* rv = _claimRVButton->GetComponent<RectTransform>();
        // Mirrors the advert button: if that stands at x = 160, the plain one goes to -160. This
        // also undoes the x = 0 set by the branch above on an earlier opening.
        if (rv && plain) plain->anchoredPosition.x = -rv->anchoredPosition.x;
        _claimRVButton->interactable = true;
    }
    // Undoes LockButtons from the previous claim.
    if (_claimButton) _claimButton->interactable = true;
    _lastRewardKoef = 1;
}

void TaskRewardWindow::LockButtons() {
    if (_claimButton) _claimButton->interactable = false;
    if (_claimRVButton) _claimRVButton->interactable = false;
}

void TaskRewardWindow::OnClaimClicked() {
    // Hide clears _isOpen, so a second click after a claim pays nothing.
    if (!_isOpen) return;
    ButtonFeedback();
    _lastRewardKoef = 1;
    LockButtons();
    // Paid before the close, whose save then keeps it with the next task.
    Pay(_currentReward, 1, _moneyItem);
    Hide();
    Invoke("DelayedInterstitial", InterstitialDelay);
}

void TaskRewardWindow::OnClaimRVClicked() {
    if (!_isOpen) return;
    ButtonFeedback();
    LockButtons();
    // The lambda below takes copies because the window closes without waiting for it, and a later
    // Init would replace _currentReward.
    const TaskReward reward = _currentReward;
    const Item* money = _moneyItem;
    if (_taskNumber == 0) {
        // The first task shows what the doubled claim gives, without an advert.
        _lastRewardKoef = 2;
        Pay(reward, 2, money);
    } else {
        // A handle instead of a raw pointer: if the window has gone by then, the factor is not
        // recorded but the reward is still paid.
        Handle<TaskRewardWindow> self(this);
        PayAfterAdvert(RewardedPlacementTypes::ClaimTaskRewardX3, [self, reward, money](int koef) {
            if (TaskRewardWindow* window = self.Get()) window->_lastRewardKoef = koef;
            Pay(reward, koef, money);
        });
    }
    Hide();
}

// Pays nothing itself, so a claim has to start its payment before calling it.
void TaskRewardWindow::Hide() {
    if (!_isOpen) return;
    _isOpen = false;
    Window::Hide();
    // Must come before the save: TaskSystem::OnCloseWindow raises the task number in response.
    OnCloseWindow.Raise();
    SaveAfterReward();
}

// With a counter of 3 it is true after tasks 3 and 6 and false after 4. The tests above zero
// prevent a modulo by zero and keep 0 completed tasks from counting as a multiple.
bool TaskRewardWindow::IsInterstitialDue(int completed, int taskCounter) {
    return completed > 0 && taskCounter > 0 && completed % taskCounter == 0;
}

void TaskRewardWindow::DelayedInterstitial() {
    const TaskSystem* tasks = TaskSystem::Instance();
    AdsSystem* ads = AdsSystem::Instance();
    if (!tasks || !ads) return;
    // Task numbers start at 0 and have advanced at the close, so after the first task's claim
    // TaskNumber() reads 1.
    const int counter = ads->Settings().TaskCounter;
    if (IsInterstitialDue(tasks->TaskNumber(), counter) && ads->IsReadyToShowInterstitial())
        ads->TryToShowInterstitial(InterstitialPlacementTypes::OnTaskComplete);
}

} // namespace fp
