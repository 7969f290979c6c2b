/*
 * Offers the reward for a reached experience target and pays it when the player claims. A report
 * from the level system starts a short wait, after which the conditions are tested again and the
 * window is filled. The plain claim pays before the window hides, the advert claim from a
 * callback. Hiding raises OnCloseWindow, on which PlayerLevelSystem raises the level. Flags set by
 * shop, inventory, time skip and quest events decide whether the window may open.
 */
#include "progression/LevelUpWindow.h"

#include "economy/AdsSystem.h"
#include "economy/ShopUI.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "items/InventoryView.h"
#include "items/Item.h"
#include "player/PlayerManager.h"
#include "progression/ButtonFeedback.h"
#include "progression/PlayerLevelSystem.h"
#include "progression/QuestSystem.h"
#include "progression/RewardPayout.h"
#include "screens/TimeSkipUI.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(LevelUpWindow);

void LevelUpWindow::Describe(TypeBuilder<LevelUpWindow>& t) {
    t.Field("_moneyItem", &LevelUpWindow::_moneyItem)
        .Field("_claimRvIcon", &LevelUpWindow::_claimRvIcon)
        .Field("_rewardPanel", &LevelUpWindow::_rewardPanel)
        .Field("_rewardIcon", &LevelUpWindow::_rewardIcon)
        .Field("_rewardCounter", &LevelUpWindow::_rewardCounter)
        .Field("_headerText", &LevelUpWindow::_headerText)
        .Field("_descriptionText", &LevelUpWindow::_descriptionText)
        .Field("_skillPointText", &LevelUpWindow::_skillPointText)
        .Field("_claimX2Text", &LevelUpWindow::_claimX2Text)
        .Field("_aboutMoneyText", &LevelUpWindow::_aboutMoneyText)
        .Field("_claimRVButton", &LevelUpWindow::_claimRVButton)
        .Field("_claimText", &LevelUpWindow::_claimText)
        .Field("_claimButton", &LevelUpWindow::_claimButton)
        .Field("_isOpen", &LevelUpWindow::_isOpen)
        .Field("_lastRewardKoef", &LevelUpWindow::_lastRewardKoef);
    t.Method("OnClaimClicked", &LevelUpWindow::OnClaimClicked);
    t.Method("OnClaimRVClicked", &LevelUpWindow::OnClaimRVClicked);
    // Invoke names this method and the one below by these strings, so a rename has to reach the
    // Invoke and IsInvoking calls as well.
    t.Method("OnGetNewLevel", &LevelUpWindow::OnGetNewLevel);
    t.Method("DisableQuestCompleteStop", &LevelUpWindow::DisableQuestCompleteStop);
}

namespace {
// A reward without an item or with a count of zero or less pays nothing. Otherwise the count is
// multiplied by the factor: 50 pieces at factor 2 make 100.
void Pay(const PlayerLevelReward& reward, int koef, const Item* moneyItem) {
    if (!reward.Item || reward.Count <= 0) return;
    if (reward.Item == moneyItem) LevelUpWindow::AddPlayerLevelRewardWindow.Raise(koef * reward.Count);
    else AddRewardItem(reward.Item, koef * reward.Count);
}
} // namespace

void LevelUpWindow::Start() {
    if (_descriptionText) _descriptionText->SetKey("Tasks_Reward");
    if (_claimX2Text) _claimX2Text->SetKey("Tasks_ClaimX2");
    if (_claimText) _claimText->SetKey("Tasks_Claim");
}

void LevelUpWindow::SetEvents() {
    // Dropping the old connections first lets this run twice without a handler answering the same
    // event twice.
    _wiring.Reset();
    _wiring.Add(PlayerLevelSystem::OnGetNewLevel, this, &LevelUpWindow::OnGetNewLevelDelay);
    _wiring.Add(ShopUI::OnOpenShop, this, &LevelUpWindow::OnOpenShop);
    _wiring.Add(ShopUI::OnCloseShop, this, &LevelUpWindow::OnCloseShop);
    _wiring.Add(TimeSkipUI::OnStartSkip, this, &LevelUpWindow::OnStartSkip);
    _wiring.Add(TimeSkipUI::OnFinishSkip, this, &LevelUpWindow::OnFinishSkip);
    _wiring.Add(InventoryView::OnOpenInventory, this, &LevelUpWindow::OnOpenInventory);
    _wiring.Add(InventoryView::OnCloseInventory, this, &LevelUpWindow::OnCloseInventory);
    _wiring.Add(QuestSystem::OnCompleteQuest, this, &LevelUpWindow::OnCompleteQuest);
}

void LevelUpWindow::ClearEvents() { _wiring.Reset(); }

void LevelUpWindow::OnCompleteQuest(Quest*, int) {
    _isQuestCompleted = true;
    Invoke("DisableQuestCompleteStop", QuestCompleteStopTime);
}

bool LevelUpWindow::MayShow() const {
    if (_isShopOpen || _isInventoryOpen || _isTimeSkipActive || _isQuestCompleted) return false;
    PlayerManager* player = PlayerManager::Instance();
    // Without a player, or with one whose Alive is false, the attack is not asked about and the
    // window may show.
    return !(player && player->Alive() && player->IsUnderAttack());
}

void LevelUpWindow::OnGetNewLevelDelay() {
    // A report made while something bars the window is dropped, not queued. The level system
    // repeats it with the next experience gain that still finds the target reached.
    if (_isOpen || !MayShow() || IsInvoking("OnGetNewLevel")) return;
    Invoke("OnGetNewLevel", OpenDelay);
}

void LevelUpWindow::OnGetNewLevel() {
    PlayerLevelSystem* level = PlayerLevelSystem::Instance();
    // The target may have been left behind since the report (a level rose meanwhile).
    if (_isOpen || !MayShow() || !level || !level->IsAtTarget()) return;
    // The level rises only after the window closes, so this is the reward of the level being
    // finished.
    const PlayerLevelReward reward = level->Reward();
    Init(reward.Item, reward.Count, level->CurrentLevel());
}

void LevelUpWindow::Init(Item* rewardItem, int rewardCount, int level) {
    Window::Init();
    _isOpen = true;
    _currentReward = {rewardItem, rewardCount};
    Localization& texts = Services::Localization();
    if (_rewardIcon) _rewardIcon->sprite = rewardItem ? rewardItem->Icon : "";
    if (_rewardCounter) _rewardCounter->SetText(fmt::format("x{}", rewardCount));
    if (_headerText) _headerText->SetText(fmt::format("{} {}!", texts.Get("Menu_YouveGotNewLevel"), level));
    if (_skillPointText) _skillPointText->SetKey("Menu_ScorePointInDev");
    if (_aboutMoneyText) _aboutMoneyText->SetActive(rewardItem && rewardItem->ItemType == ItemFilterType::Money);
    if (_claimRVButton) {
        _claimRVButton->GetGameObject().SetActive(true);
        RectTransform* rv = _claimRVButton->GetComponent<RectTransform>();
        RectTransform* plain = _claimButton ? _claimButton->GetComponent<RectTransform>() : nullptr;
        // The plain button mirrors the advert button: with the advert button at x 180 it goes to
        // -180.
        if (rv && plain) plain->anchoredPosition.x = -rv->anchoredPosition.x;
        _claimRVButton->interactable = true;
    }
    // The previous claim locked both buttons, so each opening has to free them.
    if (_claimButton) _claimButton->interactable = true;
    _lastRewardKoef = 1;
    OnShowLevelWindow.Raise();
}

void LevelUpWindow::LockButtons() {
    if (_claimButton) _claimButton->interactable = false;
    if (_claimRVButton) _claimRVButton->interactable = false;
}

void LevelUpWindow::OnClaimClicked() {
    if (!_isOpen) return;
    ButtonFeedback();
    _lastRewardKoef = 1;
    LockButtons();
    // Paid before the close, whose save then keeps it with the risen level.
    Pay(_currentReward, _lastRewardKoef, _moneyItem);
    Hide();
}

void LevelUpWindow::OnClaimRVClicked() {
    if (!_isOpen) return;
    ButtonFeedback();
    LockButtons();
    // Reward and money item are copied for the callback, which may run after the window is closed
    // or destroyed. The handle serves just to note the factor, so the payment does not depend on
    // the window.
    const PlayerLevelReward reward = _currentReward;
    const Item* money = _moneyItem;
    Handle<LevelUpWindow> self(this);
    PayAfterAdvert(RewardedPlacementTypes::ClaimPlayerLevelRewardX2, [self, reward, money](int koef) {
        if (LevelUpWindow* window = self.Get()) window->_lastRewardKoef = koef;
        Pay(reward, koef, money);
    });
    Hide();
}

void LevelUpWindow::Hide() {
    if (!_isOpen) return;
    // Cleared first, so a second Hide from a listener returns at once. The level rises in answer
    // to OnCloseWindow, which is why the save comes last.
    _isOpen = false;
    Window::Hide();
    OnCloseWindow.Raise();
    SaveAfterReward();
}

} // namespace fp
