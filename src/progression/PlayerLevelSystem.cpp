/*
 * Turns game events into experience and keeps the player's level, points and counters of collected
 * and crafted things. Handlers wired in SetEvents work out an amount and pass it to AddExpPoints,
 * which tests the target and reports the new fraction. Reaching the target does not raise the
 * level: LevelUpWindow is told, and its closing leads to OnCloseLevelUpWindow, which does.
 * Alongside, CheckPlaytime re-arms itself to measure play time and send rates to analytics. Load
 * must run before the handlers, since they index the counters without a check.
 */
#include "progression/PlayerLevelSystem.h"

#include "economy/AdsSystem.h"
#include "economy/Shop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"
#include "items/CollectableResource.h"
#include "items/CraftWindow.h"
#include "items/InventoryDragHandler.h"
#include "items/Item.h"
#include "items/ItemKinds.h"
#include "items/Receipt.h"
#include "player/InteractionHandler.h"
#include "player/ItemUsageController.h"
#include "player/ShootHandler.h"
#include "player/SleepHandler.h"
#include "player/Vision.h"
#include "progression/DailyRewardWindow.h"
#include "progression/LevelUpWindow.h"
#include "progression/Quest.h"
#include "progression/QuestSystem.h"
#include "progression/TaskSystem.h"
#include "screens/NewDayInformer.h"
#include "wildlife/AnimalController.h"
#include "world/BreakHandler.h"
#include "world/DestroyableCrate.h"
#include "world/Rock.h"
#include "world/Tree.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(PlayerLevelSystem);

// The level system reads its records when it starts; the save cycle writes and resets them.
static const SaveParticipant levelRecords{{
    .key = PlayerLevelSystem::LevelDataKey,
    .order = SaveOrder::PlayerLevel,
    .save = [] { if (auto* level = LiveParticipant<PlayerLevelSystem>()) level->Save(); },
    .newGame = [] { if (auto* level = LiveParticipant<PlayerLevelSystem>()) level->Clear(); },
}};

namespace {
constexpr size_t CounterCount = static_cast<size_t>(PlayerCounter::Count);
// SendPlayRates pairs entry i with counter i, so the order has to follow PlayerCounter. A counter
// added without a name here would leave a null pointer at the end of the array.
constexpr const char* RateEvents[CounterCount] = {
    "Collect:Wood", "Collect:Branch", "Collect:Stone", "Collect:Iron", "Collect:Arrow", "Collect:Water", "Collect:RawMeat",
    "Collect:Skin", "Collect:Feather", "Collect:Berries", "Collect:TinderFungus", "Craft:Water", "Craft:Arrow", "Craft:Bullet",
    "Craft:Meat", "Craft:Soup", "Craft:Axe", "Craft:Pickaxe", "Craft:Knife", "Craft:ForestTea"};

PlayerActionsData FreshActions() {
    PlayerActionsData d;
    d.Counters.assign(CounterCount, 0);
    return d;
}
} // namespace

void PlayerLevelSystem::Describe(TypeBuilder<PlayerLevelSystem>& t) {
    t.Field("_expPerActionTable", &PlayerLevelSystem::_expPerActionTable)
        .Field("_rewardsTable", &PlayerLevelSystem::_rewardsTable)
        .Field("_rabbit", &PlayerLevelSystem::_rabbit)
        .Field("_wolf", &PlayerLevelSystem::_wolf)
        .Field("_easyWolf", &PlayerLevelSystem::_easyWolf)
        .Field("_bear", &PlayerLevelSystem::_bear)
        .Field("_deer", &PlayerLevelSystem::_deer)
        .Field("_glukhar", &PlayerLevelSystem::_glukhar)
        .Field("_owl", &PlayerLevelSystem::_owl)
        .Field("_collectItems", &PlayerLevelSystem::_collectItems)
        .Field("_waterReceipt", &PlayerLevelSystem::_waterReceipt)
        .Field("_waterReceiptX4", &PlayerLevelSystem::_waterReceiptX4)
        .Field("_craftReceipts", &PlayerLevelSystem::_craftReceipts)
        .Field("_level", &PlayerLevelSystem::_level)
        .Field("_points", &PlayerLevelSystem::_points);
    t.Method("CheckPlaytime", &PlayerLevelSystem::CheckPlaytime);
}

int PlayerLevelSystem::TargetFor(int level) {
    // The target grows by about 2.7 percent a level and is cut to a whole number: level 1 gives
    // 653.02, so 653, and level 10 gives 828.
    return static_cast<int>(636.0f * std::exp(0.026409294f * static_cast<float>(level)));
}

void PlayerLevelSystem::AfterInit() {
    Load();
    Invoke("CheckPlaytime", PlaytimeTick);
}

void PlayerLevelSystem::Load() {
    _level = GameRecords::Load<PlayerLevelData>(LevelDataKey);
    _points = GameRecords::Load<PlayerLevelPointsData>(PointsDataKey);
    _actions = GameRecords::Load<PlayerActionsData>(ActionsDataKey, FreshActions());
    // A stored list of another length (an older build's) keeps what it has and counts the rest from 0.
    _actions.Counters.resize(CounterCount, 0);
    // A level record that fails this test is replaced whole, so its experience goes too, while
    // points and counters are kept. The target has to be positive because Fraction divides by it.
    if (_level.Level < 1 || _level.TargetExperience <= 0) {
        Log::Warning("PlayerLevelSystem: the stored level {} with target {} is not valid; level 1 is taken", _level.Level,
                     _level.TargetExperience);
        _level = PlayerLevelData{};
    }
    // The session total and the clock start together, because the experience rate divides one by
    // the other.
    _level.TotalExpPerSession = 0;
    _playingTime = Time::realtimeSinceStartup();
}

void PlayerLevelSystem::Save() {
    GameRecords::Save(LevelDataKey, _level);
    GameRecords::Save(PointsDataKey, _points);
    GameRecords::Save(ActionsDataKey, _actions);
}

void PlayerLevelSystem::Clear() {
    _level = PlayerLevelData{};
    _points = PlayerLevelPointsData{};
    // Extra points outlast a new game: they are read back from the preferences, with 0 when
    // nothing is stored there.
    _points.ExtraPoints = Services::Prefs().GetInt(ExtraPointsKey, 0);
    _actions = FreshActions();
    Save();
}

float PlayerLevelSystem::Fraction() const {
    // Not clamped: points gained after the target was reached push it above 1, as 700 of 653 gives
    // about 1.07.
    return _level.TargetExperience > 0 ? static_cast<float>(_level.Experience) / static_cast<float>(_level.TargetExperience) : 0.0f;
}

PlayerLevelReward PlayerLevelSystem::Reward() const {
    return _rewardsTable ? _rewardsTable->GetLevelReward(_level.Level) : PlayerLevelReward{};
}

bool PlayerLevelSystem::IsReadyToTakeExp() {
    GameController* game = GameController::Instance();
    // The tutorial gives no experience, and neither does a missing game controller.
    return game && game->Alive() && !game->IsTutorial;
}

void PlayerLevelSystem::AddExpPoints(int count) {
    _level.Experience += count;
    _level.TotalExpPerSession += count;
    // The test comes before the update event, so a level-up report goes out ahead of the new
    // fraction.
    CheckNextLevel();
    OnUpdateExperience.Raise(Fraction());
}

void PlayerLevelSystem::CheckNextLevel() {
    // Raised on every gain while the target stands reached, not just once; this gives a window
    // that was barred before another chance to open.
    if (IsAtTarget()) OnGetNewLevel.Raise();
}

void PlayerLevelSystem::AddAction(PlayerActionTypes action, int times) {
    if (!IsReadyToTakeExp()) return;
    // Without a table an action is worth 0. With 5 points in the table and 3 times, 15 are added.
    const int each = _expPerActionTable ? _expPerActionTable->GetActionExperience(action) : 0;
    AddExpPoints(each * times);
}

// --- Sources ----------------------------------------------------------------------------

void PlayerLevelSystem::OnSleep(bool, int recovery) {
    Log::Debug("{}:PlayerLevelSystem:OnSleep", Time::realtimeSinceStartup());
    // Whole division: a recovery of 480 counts 8 times, 150 twice, and 0 to 59 not at all.
    AddAction(PlayerActionTypes::Sleep, recovery / 60);
}

void PlayerLevelSystem::OnCollect(CollectableResource* resource) {
    // Asked here although AddAction asks again, because CountCollected has no test of its own;
    // things picked up in the tutorial are thus not counted there.
    if (!resource || !IsReadyToTakeExp()) return;
    AddAction(PlayerActionTypes::Collectable, resource->Quantity);
    CountCollected(resource->CollectableItem, resource->Quantity);
}

void PlayerLevelSystem::OnConsumeItem(Item* item) {
    if (!item || !IsReadyToTakeExp()) return;
    if (item->ExperienceOnUse > 0) AddExpPoints(item->ExperienceOnUse);
}

void PlayerLevelSystem::OnShotFromWeapon(Weapon* weapon) {
    if (!weapon) return;
    if (weapon->WeaponType == WeaponTypes::Bow) AddAction(PlayerActionTypes::ShotBow);
    else if (weapon->WeaponType == WeaponTypes::Rifle) AddAction(PlayerActionTypes::ShotRifle);
}

void PlayerLevelSystem::OnAnimalHit(AnimalConfig* animal) {
    // Both wolves share one action. The glukhar and the owl bring experience on death but not on a
    // hit.
    if (Is(animal, _rabbit)) AddAction(PlayerActionTypes::HitRabbit);
    else if (Is(animal, _wolf) || Is(animal, _easyWolf)) AddAction(PlayerActionTypes::HitWolf);
    else if (Is(animal, _deer)) AddAction(PlayerActionTypes::HitDeer);
    else if (Is(animal, _bear)) AddAction(PlayerActionTypes::HitBear);
}

void PlayerLevelSystem::OnAnimalDeath(AnimalConfig* animal) {
    if (Is(animal, _rabbit)) AddAction(PlayerActionTypes::KillRabbit);
    else if (Is(animal, _wolf) || Is(animal, _easyWolf)) AddAction(PlayerActionTypes::KillWolf);
    else if (Is(animal, _deer)) AddAction(PlayerActionTypes::KillDeer);
    else if (Is(animal, _bear)) AddAction(PlayerActionTypes::KillBear);
    else if (Is(animal, _glukhar)) AddAction(PlayerActionTypes::KillGlukhar);
    else if (Is(animal, _owl)) AddAction(PlayerActionTypes::KillOwl);
}

void PlayerLevelSystem::OnFinishCraftProcess(Receipt* receipt) {
    if (!receipt || !IsReadyToTakeExp()) return;
    AddExpPoints(receipt->ExperienceOnUse);
    // Counts the pieces made, not the crafts: a receipt that yields 4 adds 4.
    auto count = [&](PlayerCounter c) { _actions.Counters[static_cast<size_t>(c)] += receipt->CraftItemCount; };
    if (receipt == _waterReceipt || receipt == _waterReceiptX4) {
        count(PlayerCounter::CraftWater);
        return;
    }
    for (size_t i = 0; i < _craftReceipts.size(); ++i)
        if (_craftReceipts[i] && receipt == _craftReceipts[i]) {
            // The place in the list picks the counter: entry 0 is CraftArrow, entry 2 the second
            // after it. The list has to keep the enum's order and end within it, or the index
            // leaves Counters.
            count(static_cast<PlayerCounter>(static_cast<size_t>(PlayerCounter::CraftArrow) + i));
            return;
        }
}

void PlayerLevelSystem::OnCompleteQuest(Quest* quest, int) {
    if (quest && IsReadyToTakeExp()) AddExpPoints(quest->Experience);
}

void PlayerLevelSystem::OnCompleteTask(int taskNumber, std::string) {
    // The worth grows with every fourth number: 0 to 3 count once, 4 to 7 twice, and 9 gives 9 / 4
    // + 1 = 3.
    AddAction(PlayerActionTypes::CompleteTask, taskNumber / 4 + 1);
}

void PlayerLevelSystem::OnGetResources(Item* item, int count) {
    // Drops from hits are counted for the rates even in the tutorial; only the first four
    // resources come from hits.
    for (size_t i = 0; i < 4; ++i)
        if (item && item == _collectItems[i]) _actions.Counters[i] += count;
}

void PlayerLevelSystem::CountCollected(Item* item, int count) {
    // The first match ends the search and its index is the counter's, so _collectItems must follow
    // the order of the first counters.
    for (size_t i = 0; i < _collectItems.size(); ++i)
        if (item && item == _collectItems[i]) {
            _actions.Counters[i] += count;
            return;
        }
}

void PlayerLevelSystem::OnCloseLevelUpWindow() {
    // The level goes up first because the new target is computed from it: closing at level 1 gives
    // level 2 and a target of 670. Experience restarts at 0, so points above the old target are
    // not carried over.
    ++_level.Level;
    _level.Experience = 0;
    _level.TargetExperience = TargetFor(_level.Level);
    ++_points.Points;
    OnUpdateLevel.Raise(_level.Level);
    OnUpdateExperience.Raise(0.0f);
}

// --- Play time --------------------------------------------------------------------------

void PlayerLevelSystem::CheckPlaytime() {
    _actions.PlayTime += PlaytimeTick;
    // PlayTime belongs to the saved actions, so the period runs on across sessions until a send
    // resets it.
    if (_actions.PlayTime > static_cast<float>(_analyticMinutes * 60)) SendPlayRates();
    const double seconds = Time::realtimeSinceStartup() - _playingTime;
    // Experience per real second of this session: 300 points in 600 seconds give 0.5. The test
    // avoids dividing by 0 right after the clock is set.
    const float rate = seconds > 0 ? static_cast<float>(_level.TotalExpPerSession / seconds) : 0.0f;
    auto once = [&](float after, bool& sent) {
        if (_actions.PlayTime > after && !sent) {
            sent = true;
            OutsideServices::Analytics().DesignEvent("ExpSec", rate);
        }
    };
    once(600, _eventOn10Min);
    once(900, _eventOn15Min);
    once(1200, _eventOn20Min);
    // Each call schedules just the next one; leaving this out would stop the play-time count.
    Invoke("CheckPlaytime", PlaytimeTick);
}

void PlayerLevelSystem::SendPlayRates() {
    Log::Debug("ANALYTIC EVENTS SENDED!");
    // Rates are per minute of the nominal period, not of the measured time: 25 pieces with
    // _analyticMinutes at 10 go out as 2.5.
    for (size_t i = 0; i < CounterCount; ++i)
        OutsideServices::Analytics().DesignEvent(RateEvents[i], static_cast<float>(_actions.Counters[i]) / static_cast<float>(_analyticMinutes));
    // This also zeroes PlayTime, which starts the next period.
    _actions = FreshActions();
}

void PlayerLevelSystem::OnFinishTutorial() {
    // Both clocks restart, so time spent in the tutorial does not lower the experience rate; the
    // counters stay as they are.
    _playingTime = Time::realtimeSinceStartup();
    _actions.PlayTime = 0;
}

// --- Wiring -----------------------------------------------------------------------------

void PlayerLevelSystem::SetEvents() {
    _wiring.Reset();
    _wiring.Add(SleepHandler::OnSleep, this, &PlayerLevelSystem::OnSleep);
    _wiring.Add(Tree::OnHitTree, this, &PlayerLevelSystem::OnHitTree);
    _wiring.Add(Rock::OnHitRock, this, &PlayerLevelSystem::OnHitRock);
    _wiring.Add(DestroyableCrate::OnHitBox, this, &PlayerLevelSystem::OnHitBox);
    _wiring.Add(Vision::OnCollect, this, &PlayerLevelSystem::OnCollect);
    _wiring.Add(ItemUsageController::OnConsumeItem, this, &PlayerLevelSystem::OnConsumeItem);
    _wiring.Add(InteractionHandler::OnAddFuel, this, &PlayerLevelSystem::OnAddFuel);
    _wiring.Add(ShootHandler::OnShotFromWeapon, this, &PlayerLevelSystem::OnShotFromWeapon);
    _wiring.Add(AnimalController::OnAnimalHit, this, &PlayerLevelSystem::OnAnimalHit);
    _wiring.Add(AnimalController::OnAnimalDeath, this, &PlayerLevelSystem::OnAnimalDeath);
    _wiring.Add(AdsSystem::OnShowInterstitial, this, &PlayerLevelSystem::OnShowInterstitial);
    _wiring.Add(AdsSystem::OnShowRewarded, this, &PlayerLevelSystem::OnShowRewarded);
    _wiring.Add(NewDayInformer::OnDaysGone, this, &PlayerLevelSystem::OnDaysGone);
    _wiring.Add(InventoryDragHandler::OnRepair, this, &PlayerLevelSystem::OnRepair);
    _wiring.Add(DailyRewardWindow::OnClaimRewardClicked, this, &PlayerLevelSystem::OnClaimDailyReward);
    _wiring.Add(Shop::OnBuyGoodWithGameCurrency, this, &PlayerLevelSystem::OnBuyGoodWithGameCurrency);
    _wiring.Add(CraftWindow::OnFinishCraftProcess, this, &PlayerLevelSystem::OnFinishCraftProcess);
    _wiring.Add(QuestSystem::OnCompleteQuest, this, &PlayerLevelSystem::OnCompleteQuest);
    _wiring.Add(TaskSystem::OnQuestComplete, this, &PlayerLevelSystem::OnCompleteTask);
    _wiring.Add(BreakHandler::OnGetResources, this, &PlayerLevelSystem::OnGetResources);
    // This link is what raises the level; without it the window would close and the target would
    // stay reached.
    _wiring.Add(LevelUpWindow::OnCloseWindow, this, &PlayerLevelSystem::OnCloseLevelUpWindow);
}

void PlayerLevelSystem::ClearEvents() { _wiring.Reset(); }

} // namespace fp
