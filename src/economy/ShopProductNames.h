// Frostpath: what the purchase store sells. A member's name is the product's name in the store's
// settings and must stay exactly as written (the fourth begins with a Cyrillic capital Es).
#pragma once

#include "engine/core/Enum.h"

namespace fp {

enum class ShopProductNames {
    RemomeAds = 0,
    BunchofCoins = 1,
    StackofCoins = 2,
    СhestwithMoney = 3,
    SURVIVORSTARTERKIT = 4,
    PROSURVIVORKIT = 5,
    SmallPackOfCoins = 6,
    DevelopersCoffee = 7,
    RemoveAdsOffer = 8,
    WeightOffer = 9,
    ClothesOffer = 10,
    HunterOffer = 11,
    FoodOffer = 12,
    PremiumOffer = 13
};
inline constexpr int ShopProductCount = 14;

} // namespace fp

FP_ENUM_NAMES(fp::ShopProductNames, RemomeAds, BunchofCoins, StackofCoins, СhestwithMoney, SURVIVORSTARTERKIT, PROSURVIVORKIT,
              SmallPackOfCoins, DevelopersCoffee, RemoveAdsOffer, WeightOffer, ClothesOffer, HunterOffer, FoodOffer, PremiumOffer)
