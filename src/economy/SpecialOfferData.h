// Frostpath: the special offers' designer data and the rules that decide when one may pop up.
// The rules read a snapshot of the player's situation, so they hold no scene and test as tables.
#pragma once

#include "economy/ShopProductNames.h"
#include "engine/core/Asset.h"

#include <string>
#include <vector>

namespace fp {

class Item;
enum class SpecialOfferType;

// One special offer: what it sells, its price for analytics and how soon it may come back.
class SpecialOfferDataObject : public Asset {
    FP_TYPE(SpecialOfferDataObject, Asset)
public:
    SpecialOfferType OfferType{}; // "Type" in content
    std::string NameCode;
    std::string DescCode;
    ShopProductNames InAppProductName = ShopProductNames::RemoveAdsOffer;
    int Price = 0;
    int DelayBetweenOffer = 0; // seconds before this offer may show again
    std::vector<Item*> Items;
    std::vector<int> Counts; // parallel to Items
    int GameCurrencyBonus = 0;
    std::vector<std::string> BonusesDescriptionsCode;
    static void Describe(TypeBuilder<SpecialOfferDataObject>& t);
};

// The thresholds of the offers' own checks and the pacing until remote configuration answers.
class SpecialOfferSettings : public Asset {
    FP_TYPE(SpecialOfferSettings, Asset)
public:
    int MinDelayBetweenOffers = 240;
    int SaleTimerMinutes = 15;
    float MinOverweightSize = 1.1f;
    float TemperatureKoef = 0.25f;
    int TemperatureMinDay = 3;
    int HunterEveryNDay = 2;
    int MinBulletsCount = 3;
    float MinFoodNeedValue = 0.25f;
    float MinHealthValue = 0.5f;
    float InventoryHungerValue = 1;
    float InventoryThirstValue = 1;
    int MinGameHourSinceStartToShowPremium = 8;
    int PremiumEveryNSceneLoading = 4;
    int HunterMinDay = 4;
    static void Describe(TypeBuilder<SpecialOfferSettings>& t);
};

// What the offers look at, gathered from the scene when a trigger fires.
struct OfferSituation {
    // The general check.
    bool russianDevice = false;
    bool monetizationBuild = false;
    bool offerActive = false;
    bool hasGameController = true;
    bool tutorialScene = false;
    bool timeSkipping = false;
    bool inventoryOpen = false;
    bool questCompletedRecently = false;
    bool shopOpen = false;
    bool underAttack = false;
    bool online = true;
    bool storeReady = true;
    bool bought = false;
    float now = 0;
    float lastAnyOfferShown = 0;  // any offer
    float lastThisOfferShown = 0; // this offer
    float gapBetweenOffers = 0;
    float ownDelay = 0;
    // The offers' own checks.
    float weightLoad = 0; // carried weight / carrying capacity
    float temperatureFill = 1;
    int day = 0;
    int arrows = 0;
    int bullets = 0;
    bool lastLocation = false; // "SCENE_05"
    std::vector<float> hungerFills;
    float relativeHealth = 1;
    float foodHunger = 0; // what the carried food restores
    float foodThirst = 0;
    bool fromMainMenu = false;
    int loadSceneCounter = 0;
    int hoursSinceStart = 0;
};

// A count tested as every N-th: 0 passes only a count of 0 (never a division by zero), −1 and 1
// pass every count.
bool IsEveryNth(int count, int n);

// Everything every offer needs: no other offer on screen, a real game moment, a connection, a
// ready store, not bought yet, and the pacing gaps over (RemoveAds ignores the gap between
// different offers).
bool PassesGeneralCheck(SpecialOfferType type, const OfferSituation& s);
// The offer's own reason to show.
bool PassesOwnCheck(SpecialOfferType type, const OfferSituation& s, const SpecialOfferSettings& settings);

} // namespace fp
