/*
 * Decides when the survivor voices a thought about the shop and makes a shop button pulse with it.
 * Eating and fuelling events arrive through the connections made by SetEvents; their handlers
 * check the pacing, then the carried stock, and end in Think. Think stores the time from which the
 * next pacing check is measured, while the inventory events keep a flag that selects which button
 * pulses.
 */
#include "economy/ShopThoughts.h"

#include "economy/AdsSystem.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/ItemKinds.h"
#include "player/ItemUsageController.h"
#include "player/PlayerManager.h"
#include "screens/GameUI.h"
#include "world/Bonfire.h"

namespace fp {

FP_REGISTER(ShopThoughtSettings);
FP_REGISTER(ShopThoughts);

void ShopThoughtSettings::Describe(TypeBuilder<ShopThoughtSettings>& t) {
    t.Field("DelayBetweenThoughts", &ShopThoughtSettings::DelayBetweenThoughts)
        .Field("MinGameHourToShowThought", &ShopThoughtSettings::MinGameHourToShowThought)
        .Field("MaxShowOpeningToShowThought", &ShopThoughtSettings::MaxShowOpeningToShowThought);
}

void ShopThoughts::Describe(TypeBuilder<ShopThoughts>& t) {
    t.Field("_settings", &ShopThoughts::_settings).ReadOnly("LastThoughtTime", &ShopThoughts::LastThoughtTime);
}

// The delay and hour limits are inclusive, the opening limit is exclusive. With limits of 300, 6
// and 3, a moment 300 seconds after the last thought, at hour 6 and after 2 openings, passes;
// after 3 openings it fails.
bool ShopThoughts::MayThink(const ShopThoughtMoment& m, const ShopThoughtSettings& settings) {
    return m.now - m.lastThought >= static_cast<float>(settings.DelayBetweenThoughts) &&
           m.hoursSinceStart >= settings.MinGameHourToShowThought && m.shopOpenings < settings.MaxShowOpeningToShowThought &&
           !m.boughtSomething;
}

bool ShopThoughts::MayThinkNow() const {
    if (!_settings) return false;
    ShopThoughtMoment m;
    m.now = Time::time();
    // This starts at 0, so the first thought too waits until Time::time() reaches the delay.
    m.lastThought = _lastThoughtTime;
    // A missing service leaves the defaults of the moment: zero hours fails a positive hour limit,
    // while zero openings and no purchase do not hold the thought back.
    if (const TimeSystem* clock = TimeSystem::Instance()) m.hoursSinceStart = clock->GetHoursSinceStart();
    if (SaveSystem* save = SaveSystem::Instance()) m.shopOpenings = save->Tutorial().ShopOpeningCount;
    const AdsSystem* ads = AdsSystem::Instance();
    m.boughtSomething = ads && ads->Data && ads->Data->IsDoneSomePurchase;
    return MayThink(m, *_settings);
}

void ShopThoughts::SetEvents() {
    // Dropping old connections first keeps a repeated call from handling one event twice.
    _wiring.Reset();
    _wiring.Add(ItemUsageController::OnConsumeItem, this, &ShopThoughts::OnConsumeItem);
    _wiring.Add(Bonfire::OnAddingFuel, this, &ShopThoughts::OnAddingFuel);
    _wiring.Add(InventoryView::OnOpenInventory, [this] { _isInventoryOpen = true; });
    _wiring.Add(InventoryView::OnCloseInventory, [this] { _isInventoryOpen = false; });
}

void ShopThoughts::OnConsumeItem(Item* item) {
    const PlayerManager* player = PlayerManager::Instance();
    const InventoryManager* inventory = player ? player->Inventory() : nullptr;
    if (!item || !item->Is<Food>() || !inventory || !MayThinkNow()) return;
    const ResourceCountHandler& stock = inventory->ResourceCounter();
    if (stock.OverallHunger() < LowFoodStock || stock.OverallThirst() < LowFoodStock) Think("Thought_ShopThoughtFood");
}

void ShopThoughts::OnAddingFuel() {
    const PlayerManager* player = PlayerManager::Instance();
    const InventoryManager* inventory = player ? player->Inventory() : nullptr;
    if (!inventory || !MayThinkNow()) return;
    const ResourceCountHandler& stock = inventory->ResourceCounter();
    // Either count at zero is enough: 12 branches and no wood still bring the thought.
    if (stock.Branch() == 0 || stock.Wood() == 0) Think("Thought_ShopThoughtResources");
}

void ShopThoughts::Think(const char* key) {
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    player->Thought(Services::Localization().Get(key));
    // The shop button the player can see pulses: the inventory window's while it is open.
    InventoryView* window = player->Inventory() ? player->Inventory()->View() : nullptr;
    if (_isInventoryOpen && window) window->ShowShopButtonAnimation(0);
    else if (GameUI* hud = player->GameUI()) hud->ShowShopButtonAnimation(0);
    // Reached only when a player exists, so a skipped thought does not restart the delay.
    _lastThoughtTime = Time::time();
}

} // namespace fp
