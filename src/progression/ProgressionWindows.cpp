/*
 * Carries out the payout steps shared by the reward windows: putting an item in the backpack,
 * saving afterwards, and paying double through a rewarded advert. The money sources tie the
 * windows' coin rewards to their kind of money, with both task rewards under the same kind.
 */
#include "progression/LevelUpWindow.h"
#include "progression/RewardPayout.h"
#include "progression/TaskRewardWindow.h"

#include "economy/AdsSystem.h"
#include "engine/core/Log.h"
#include "foundation/MoneySource.h"
#include "foundation/SaveSystem.h"
#include "items/InventoryManager.h"
#include "items/Slot.h"
#include "player/PlayerManager.h"

namespace fp {

static const MoneySource levelUpCoins{LevelUpWindow::AddPlayerLevelRewardWindow, MoneyKind::LevelUp};
static const MoneySource taskCoins{TaskRewardWindow::AddTaskRewardMoney, MoneyKind::Tasks};
static const MoneySource taskAdvertCoins{TaskRewardWindow::AddTaskRewardRVMoney, MoneyKind::Tasks};

// Returns false with a warning when the item is null or there is no living player with an
// inventory; otherwise the result is the inventory's own.
bool AddRewardItem(Item* item, int count) {
    PlayerManager* player = PlayerManager::Instance();
    InventoryManager* inventory = player && player->Alive() ? player->Inventory() : nullptr;
    if (!item || !inventory) {
        Log::Warning("Reward: {} units could not reach a backpack", count);
        return false;
    }
    return inventory->Add(item, count, Slot::FullCondition);
}

void SaveAfterReward() {
    if (SaveSystem* save = SaveSystem::Instance()) save->Save(false, false);
}

// Calls pay with factor 2 from the advert's callback, or with 1 at once when there is no ads
// system or it refuses. The callback holds its own copy of pay, so it stays valid after this
// function returns, and it saves only after paying so that the save includes the reward.
void PayAfterAdvert(RewardedPlacementTypes placement, std::function<void(int koef)> pay) {
    AdsSystem* ads = AdsSystem::Instance();
    const bool shown = ads && ads->TryToShowRewarded(placement, [pay] {
        pay(2);
        SaveAfterReward();
    });
    if (!shown) pay(1);
}

} // namespace fp
