// Frostpath: the player's level and experience, a persistent system created at boot. It pays
// experience for what the player does outside the tutorial, tells the level-up window when the
// target is reached, raises the level when that window closes, and keeps the play-time counters
// of gathered and crafted resources for analytics.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/ITutoriable.h"
#include "progression/PlayerLevelTables.h"

#include <array>
#include <string>
#include <vector>

namespace fp {

class AnimalConfig;
class CollectableResource;
class GoodDataObject;
class Item;
class Quest;
class Receipt;
class Weapon;
enum class InterstitialPlacementTypes;
enum class RewardedPlacementTypes;
enum class ItemFilterType : int;

// The stored names predate the current vocabulary: Experience is the experience gathered toward
// the next level, TargetExperience what that level needs.
struct PlayerLevelData {
    FP_RECORD(PlayerLevelData)
    int Level = 1;
    int Experience = 0;
    int TargetExperience = 653;
    int TotalExpPerSession = 0; // since the last load, for the experience-rate analytics
    static void Describe(TypeBuilder<PlayerLevelData>& t) {
        t.Field("Level", &PlayerLevelData::Level).Field("Experience", &PlayerLevelData::Experience)
            .Field("TargetExperience", &PlayerLevelData::TargetExperience)
            .Field("TotalExpPerSession", &PlayerLevelData::TotalExpPerSession);
    }
};

// Points is one per level gained; ExtraPoints come from the "ExtraPoints" preference at a new game.
struct PlayerLevelPointsData {
    FP_RECORD(PlayerLevelPointsData)
    int Points = 0;
    int ExtraPoints = 0;
    int UsedPoints = 0;
    static void Describe(TypeBuilder<PlayerLevelPointsData>& t) {
        t.Field("Points", &PlayerLevelPointsData::Points).Field("ExtraPoints", &PlayerLevelPointsData::ExtraPoints)
            .Field("UsedPoints", &PlayerLevelPointsData::UsedPoints);
    }
};

// The gathered and crafted resources the play-rate analytics report, in the order of their events.
enum class PlayerCounter : int {
    CollectWood, CollectBranch, CollectStone, CollectIron, CollectArrow, CollectWater, CollectRawMeat, CollectSkin,
    CollectFeather, CollectBerries, CollectTinderFungus,
    CraftWater, CraftArrow, CraftBullet, CraftMeat, CraftSoup, CraftAxe, CraftPickaxe, CraftKnife, CraftForestTea,
    Count
};

struct PlayerActionsData {
    FP_RECORD(PlayerActionsData)
    std::vector<int> Counters; // one per PlayerCounter
    float PlayTime = 0;        // seconds of play, counted in 30 s ticks
    static void Describe(TypeBuilder<PlayerActionsData>& t) {
        t.Field("Counters", &PlayerActionsData::Counters).Field("PlayTime", &PlayerActionsData::PlayTime);
    }
};

class PlayerLevelSystem : public SingletonBehaviour<PlayerLevelSystem>, public IEventable, public ITutoriable {
    FP_TYPE(PlayerLevelSystem, Component)
public:
    static constexpr const char* LevelDataKey = "PlayerLevelData";
    static constexpr const char* PointsDataKey = "PlayerLevelPointsData";
    static constexpr const char* ActionsDataKey = "PlayerActionsData";
    static constexpr const char* ExtraPointsKey = "ExtraPoints";
    static constexpr float PlaytimeTick = 30.0f;
    static constexpr int FirstTarget = 653;

    // CurrentExp / TargetExp after every gain and after a level rise.
    static inline Event<float> OnUpdateExperience;
    // After every gain that leaves the experience at or above the target.
    static inline Event<> OnGetNewLevel;
    // The level rose, with the new level.
    static inline Event<int> OnUpdateLevel;

    // The experience needed to leave `level`: 636 e^(0.026409294 level) in single precision,
    // truncated.
    static int TargetFor(int level);

    void Load();
    void Save();
    // New game: level 1, no experience, target 653, points and action counters reset; saved.
    void Clear();
    void AddExpPoints(int count);
    void CheckNextLevel();
    void CheckPlaytime();

    int CurrentLevel() const { return _level.Level; }
    int AvailablePoints() const { return _points.Points + _points.ExtraPoints - _points.UsedPoints; }
    bool IsAtTarget() const { return _level.Experience >= _level.TargetExperience; }
    float Fraction() const;
    // What reaching the next level pays.
    PlayerLevelReward Reward() const;
    // Experience is earned only in a game scene outside the tutorial.
    static bool IsReadyToTakeExp();

    const PlayerLevelData& Level() const { return _level; }
    const PlayerLevelPointsData& Points() const { return _points; }
    const PlayerActionsData& Actions() const { return _actions; }
    int Counter(PlayerCounter counter) const { return _actions.Counters[static_cast<size_t>(counter)]; }

    // The events the system pays for.
    void OnSleep(bool startSleep, int recovery);
    void OnHitTree() { AddAction(PlayerActionTypes::HitTree); }
    void OnHitRock() { AddAction(PlayerActionTypes::HitRock); }
    void OnHitBox() { AddAction(PlayerActionTypes::HitBox); }
    void OnCollect(CollectableResource* resource);
    void OnConsumeItem(Item* item);
    void OnAddFuel() { AddAction(PlayerActionTypes::FeedBonfire); }
    void OnShotFromWeapon(Weapon* weapon);
    void OnAnimalHit(AnimalConfig* animal);
    void OnAnimalDeath(AnimalConfig* animal);
    void OnShowInterstitial(InterstitialPlacementTypes) { AddAction(PlayerActionTypes::WatchInter); }
    void OnShowRewarded(RewardedPlacementTypes) { AddAction(PlayerActionTypes::WatchRV); }
    void OnDaysGone(int day) { AddAction(PlayerActionTypes::LiveDay, day / 4 + 1); }
    void OnRepair(ItemFilterType) { AddAction(PlayerActionTypes::FixItem); }
    void OnClaimDailyReward(int day) { AddAction(PlayerActionTypes::GetDailyReward, day + 1); }
    void OnBuyGoodWithGameCurrency(GoodDataObject*, int) { AddAction(PlayerActionTypes::Buy); }
    void OnFinishCraftProcess(Receipt* receipt);
    void OnCompleteQuest(Quest* quest, int number);
    void OnCompleteTask(int taskNumber, std::string kind);
    void OnGetResources(Item* item, int count);
    void OnCloseLevelUpWindow();

    void SetEvents() override;
    void ClearEvents() override;
    void OnStartTutorial() override {}
    void OnUpdateTutorialState(const TutorialStateSetting&) override {}
    void OnFinishTutorial() override;

    static void Describe(TypeBuilder<PlayerLevelSystem>& t);

    // Designer data: the tables, and the species, items and recipes the counters compare with.
    PlayerExpPerActionSettings* _expPerActionTable = nullptr;
    PlayerLevelRewardSettings* _rewardsTable = nullptr;
    AnimalConfig* _rabbit = nullptr;
    AnimalConfig* _wolf = nullptr;
    AnimalConfig* _easyWolf = nullptr;
    AnimalConfig* _bear = nullptr;
    AnimalConfig* _deer = nullptr;
    AnimalConfig* _glukhar = nullptr;
    AnimalConfig* _owl = nullptr;
    std::array<Item*, 11> _collectItems{}; // wood, branch, stone, iron, arrow, water, raw meat, skin, feather, berries, tinder fungus
    Receipt* _waterReceipt = nullptr;
    Receipt* _waterReceiptX4 = nullptr;
    std::array<Receipt*, 8> _craftReceipts{}; // arrow, bullet, meat, soup, axe, pickaxe, knife, forest tea

protected:
    void AfterInit() override;

private:
    void AddAction(PlayerActionTypes action, int times = 1);
    void CountCollected(Item* item, int count);
    void SendPlayRates();
    static bool Is(const AnimalConfig* animal, const AnimalConfig* kind) { return kind && animal == kind; }

    PlayerLevelData _level;
    PlayerLevelPointsData _points;
    PlayerActionsData _actions;
    double _playingTime = 0;
    int _analyticMinutes = 40;
    bool _eventOn10Min = false;
    bool _eventOn15Min = false;
    bool _eventOn20Min = false;
    EventConnections _wiring;
};

} // namespace fp
