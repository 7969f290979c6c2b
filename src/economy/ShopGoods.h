// Frostpath: what the shop sells. Goods and kit offers are designer assets; the rules that turn
// them into stacks and whole-coin prices are plain functions, shared by every seller.
#pragma once

#include "economy/ShopProductNames.h"
#include "engine/core/Asset.h"
#include "items/Slot.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

class Item;

enum class GoodTypes { Clothes = 0, Resources = 1, ToolsAndWeapons = 2, Food = 3, Currency = 4, Offers = 5 };
enum class GoodsCategories { Resources = 0, WeaponsAndTools = 1, Clothes = 2, Food = 3, Currency = 4 };
enum class PriceTypes { GameCurrency = 0, RealMoney = 1, Ads = 2 };

// The shop's text keys; a member's name is the key in the localization table.
#define FP_SHOP_LOCALIZATION_IDS(X) \
    X(Shop_Header) X(Shop_Filter_Resources) X(Shop_Filter_WeaponsTools) X(Shop_Filter_Clothes) X(Shop_Filter_Food) \
    X(Shop_Filter_Currency) X(Shop_OfferEndsWith) \
    X(Shop_Good_Resources1_Name) X(Shop_Good_Resources1_Desc) X(Shop_Good_Resources2_Name) X(Shop_Good_Resources2_Desc) \
    X(Shop_Good_Resources3_Name) X(Shop_Good_Resources3_Desc) X(Shop_Good_Resources4_Name) X(Shop_Good_Resources4_Desc) \
    X(Shop_Good_WeaponTools1_Name) X(Shop_Good_WeaponTools1_Desc) X(Shop_Good_WeaponTools2_Name) X(Shop_Good_WeaponTools2_Desc) \
    X(Shop_Good_WeaponTools3_Name) X(Shop_Good_WeaponTools3_Desc) X(Shop_Good_WeaponTools4_Name) X(Shop_Good_WeaponTools4_Desc) \
    X(Shop_Good_Food1_Name) X(Shop_Good_Food1_Desc) X(Shop_Good_Food2_Name) X(Shop_Good_Food2_Desc) \
    X(Shop_Good_Food3_Name) X(Shop_Good_Food3_Desc) X(Shop_Good_Food4_Name) X(Shop_Good_Food4_Desc) \
    X(Shop_Good_Clothes1_Name) X(Shop_Good_Clothes1_Desc) X(Shop_Good_Clothes2_Name) X(Shop_Good_Clothes2_Desc) \
    X(Shop_Good_Clothes3_Name) X(Shop_Good_Clothes3_Desc) X(Shop_Good_Clothes4_Name) X(Shop_Good_Clothes4_Desc) \
    X(Shop_Good_Currency1_Name) X(Shop_Good_Currency1_Desc) X(Shop_Good_Currency2_Name) X(Shop_Good_Currency2_Desc) \
    X(Shop_Good_Currency3_Name) X(Shop_Good_Currency3_Desc) X(Shop_Good_Currency4_Name) X(Shop_Good_Currency4_Desc) \
    X(Shop_NotEnoughCoins) X(Shop_GetCoins) X(Shop_StarterOffer_Name) X(Shop_ProOffer_Name) X(Shop_Money_Name) \
    X(Shop_Money_Desc) X(Shop_RemoveAds_Name) X(Shop_RemoveAds_Desc) \
    X(Shop_Count) X(Shop_Congratulations) X(Shop_YouBuyedSomething) X(Shop_GoToContainer) X(Shop_PickUp) \
    X(Shop_PriceNotLoaded) X(Shop_YouBuyedOffer) X(Shop_Claim) \
    X(DailyReward_Header) X(DailyReward_Desc) X(DailyReward_AlreadyCollected) X(DailyReward_RewardInContainer) \
    X(DailyReward_ComeAndGetFreeReward)

enum class ShopLocalizationIDs {
#define FP_SHOP_ID_MEMBER(name) name,
    FP_SHOP_LOCALIZATION_IDS(FP_SHOP_ID_MEMBER)
#undef FP_SHOP_ID_MEMBER
};
inline constexpr int ShopLocalizationIDsCount = 68;
std::span<const EnumMember<ShopLocalizationIDs>> ShopLocalizationIDMembers();

// One good of the shop.
class GoodDataObject : public Asset {
    FP_TYPE(GoodDataObject, Asset)
public:
    GoodTypes GoodType = GoodTypes::Resources; // "Type" in content
    ShopLocalizationIDs LocalName = ShopLocalizationIDs::Shop_Header;
    ShopLocalizationIDs LocalDesc = ShopLocalizationIDs::Shop_Header;
    std::string Icon;
    bool IsSellingGameCurrency = false;
    int CurrencyCount = 0;
    bool IsSellingRemoveAds = false;
    std::vector<Item*> Items;
    std::vector<int> Counts; // parallel to Items
    PriceTypes PriceType = PriceTypes::GameCurrency;
    float Price = 0;
    ShopProductNames InAppProductName = ShopProductNames::BunchofCoins;
    static void Describe(TypeBuilder<GoodDataObject>& t);
};

// One kit offer (the starter kit and the pro kit).
class OfferDataObject : public Asset {
    FP_TYPE(OfferDataObject, Asset)
public:
    GoodTypes GoodType = GoodTypes::Offers; // "Type" in content
    ShopLocalizationIDs LocalName = ShopLocalizationIDs::Shop_StarterOffer_Name;
    std::string Icon;
    std::string OfferButton; // the sprite of the shop's offer button
    bool IsSellingGameCurrency = false;
    int CurrencyCount = 0;
    bool IsSellingRemoveAds = false;
    std::vector<Item*> Items;
    std::vector<int> Counts;
    float Price = 0;
    bool HasSale = false;
    float OldPrice = 0;
    int SalePercent = 0;
    ShopProductNames InAppProductName = ShopProductNames::SURVIVORSTARTERKIT;
    static void Describe(TypeBuilder<OfferDataObject>& t);
};

// One category of the shop: list n is shown by category button n.
struct GoodsList {
    FP_RECORD(GoodsList)
    GoodsCategories Category = GoodsCategories::Resources;
    std::vector<GoodDataObject*> Goods;
    static void Describe(TypeBuilder<GoodsList>& t);
};

// Designer prices are decimals; the game charges and reports whole units, dropping the fraction.
int TruncatedPrice(float price);

// The stacks a purchase delivers: a stackable item as one stack of its count, any other as that
// many one-unit stacks, all as new. Missing items and counts below one give nothing.
std::vector<SlotPtr> GoodStacks(const std::vector<Item*>& items, const std::vector<int>& counts);

} // namespace fp

template <>
struct fp::EnumTraits<fp::ShopLocalizationIDs> {
    static constexpr bool Defined = true;
    static std::span<const ::fp::EnumMember<fp::ShopLocalizationIDs>> Members() { return ::fp::ShopLocalizationIDMembers(); }
};
FP_ENUM_NAMES(fp::GoodTypes, Clothes, Resources, ToolsAndWeapons, Food, Currency, Offers)
FP_ENUM_NAMES(fp::GoodsCategories, Resources, WeaponsAndTools, Clothes, Food, Currency)
FP_ENUM_NAMES(fp::PriceTypes, GameCurrency, RealMoney, Ads)
