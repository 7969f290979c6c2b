/*
 * Registers the two offer assets with their content field names and decides, from plain values
 * alone, whether an offer may open now. An offer has to pass twice: PassesGeneralCheck judges the
 * moment and the pacing, PassesOwnCheck the player's need against SpecialOfferSettings. Both only
 * read their arguments and keep no state, so asking again with the same snapshot gives the same
 * answer.
 */
#include "economy/SpecialOfferData.h"

#include "economy/InAppSystem.h"
#include "items/Item.h"

#include <algorithm>

namespace fp {

FP_REGISTER(SpecialOfferDataObject);
FP_REGISTER(SpecialOfferSettings);

void SpecialOfferDataObject::Describe(TypeBuilder<SpecialOfferDataObject>& t) {
    t.Field("Type", &SpecialOfferDataObject::OfferType)
        .Field("NameCode", &SpecialOfferDataObject::NameCode)
        .Field("DescCode", &SpecialOfferDataObject::DescCode)
        .Field("InAppProductName", &SpecialOfferDataObject::InAppProductName)
        .Field("Price", &SpecialOfferDataObject::Price)
        .Field("DelayBetweenOffer", &SpecialOfferDataObject::DelayBetweenOffer)
        .Field("Items", &SpecialOfferDataObject::Items)
        .Field("Counts", &SpecialOfferDataObject::Counts)
        .Field("GameCurrencyBonus", &SpecialOfferDataObject::GameCurrencyBonus)
        .Field("BonusesDescriptionsCode", &SpecialOfferDataObject::BonusesDescriptionsCode);
}

void SpecialOfferSettings::Describe(TypeBuilder<SpecialOfferSettings>& t) {
    t.Field("MinDelayBetweenOffers", &SpecialOfferSettings::MinDelayBetweenOffers)
        .Field("SaleTimerMinutes", &SpecialOfferSettings::SaleTimerMinutes)
        .Field("MinOverweightSize", &SpecialOfferSettings::MinOverweightSize)
        .Field("TemperatureKoef", &SpecialOfferSettings::TemperatureKoef)
        .Field("TemperatureMinDay", &SpecialOfferSettings::TemperatureMinDay)
        .Field("HunterEveryNDay", &SpecialOfferSettings::HunterEveryNDay)
        .Field("MinBulletsCount", &SpecialOfferSettings::MinBulletsCount)
        .Field("MinFoodNeedValue", &SpecialOfferSettings::MinFoodNeedValue)
        .Field("MinHealthValue", &SpecialOfferSettings::MinHealthValue)
        .Field("InventoryHungerValue", &SpecialOfferSettings::InventoryHungerValue)
        .Field("InventoryThirstValue", &SpecialOfferSettings::InventoryThirstValue)
        .Field("MinGameHourSinceStartToShowPremium", &SpecialOfferSettings::MinGameHourSinceStartToShowPremium)
        .Field("PremiumEveryNSceneLoading", &SpecialOfferSettings::PremiumEveryNSceneLoading)
        .Field("HunterMinDay", &SpecialOfferSettings::HunterMinDay);
}

// A count of 0 passes whatever n is, so day 0 counts as a hunter day. With n = 2, days 0, 2 and 4
// pass and day 3 fails.
bool IsEveryNth(int count, int n) {
    if (n == 0) return count == 0;
    return count % n == 0;
}

bool PassesGeneralCheck(SpecialOfferType type, const OfferSituation& s) {
    // Offers are not sold to Russian-language devices outside the monetization build.
    if (s.russianDevice && !s.monetizationBuild) return false;
    // Stays true after a purchase as well, until the bought offer's window is closed.
    if (s.offerActive) return false;
    if (!s.hasGameController || s.tutorialScene) return false;
    if (s.timeSkipping || s.inventoryOpen || s.questCompletedRecently || s.shopOpen) return false;
    if (s.underAttack || !s.online || !s.storeReady || s.bought) return false;
    // The comparison is strict: with a gap of 240 and the last offer closed at 1000, 1240 still
    // fails and 1241 passes.
    if (type != SpecialOfferType::RemoveAds && !(s.now - s.lastAnyOfferShown > s.gapBetweenOffers)) return false;
    // RemoveAds skips the shared gap above but still waits out its own delay here.
    return s.now - s.lastThisOfferShown > s.ownDelay;
}

bool PassesOwnCheck(SpecialOfferType type, const OfferSituation& s, const SpecialOfferSettings& settings) {
    switch (type) {
    case SpecialOfferType::RemoveAds:
        return true;
    case SpecialOfferType::Weight:
        return s.weightLoad > settings.MinOverweightSize;
    case SpecialOfferType::Clothes:
        return s.temperatureFill < settings.TemperatureKoef && s.day >= settings.TemperatureMinDay;
    case SpecialOfferType::Hunter: {
        const bool shortOfAmmo = s.arrows <= settings.MinBulletsCount || s.bullets <= settings.MinBulletsCount;
        // By default either count at 3 or less is enough, so 20 arrows and 2 bullets pass. Outside
        // the last location the first day that fits is 6: above 4 and even.
        return shortOfAmmo && IsEveryNth(s.day, settings.HunterEveryNDay) && (s.lastLocation || s.day > settings.HunterMinDay);
    }
    case SpecialOfferType::Food: {
        // With no hunger needs in the list this is false, and only low health can make the player
        // weak.
        const bool hungry = std::any_of(s.hungerFills.begin(), s.hungerFills.end(),
                                        [&](float fill) { return fill < settings.MinFoodNeedValue; });
        const bool weak = hungry || s.relativeHealth < settings.MinHealthValue;
        return weak && (s.foodHunger <= settings.InventoryHungerValue || s.foodThirst <= settings.InventoryThirstValue);
    }
    case SpecialOfferType::Premium:
        // Coming from the main menu replaces the every-N-th test but not the minimum of played
        // hours.
        return (s.fromMainMenu || IsEveryNth(s.loadSceneCounter, settings.PremiumEveryNSceneLoading)) &&
               s.hoursSinceStart >= settings.MinGameHourSinceStartToShowPremium;
    }
    return false;
}

} // namespace fp
