/*
 * Registers the shop's good and offer assets with the engine's type system and supplies the two
 * rules that turn designer data into what is charged and delivered. The Describe functions bind
 * content names to fields, while TruncatedPrice and GoodStacks hold no state and depend only on
 * their arguments. GoodStacks builds new slots on each call and leaves placing them to its caller.
 */
#include "economy/ShopGoods.h"

#include "items/Item.h"

#include <cmath>

namespace fp {

FP_REGISTER(GoodDataObject);
FP_REGISTER(OfferDataObject);

std::span<const EnumMember<ShopLocalizationIDs>> ShopLocalizationIDMembers() {
    // The table is expanded from the same macro list as the enum, so a name and its value cannot
    // drift apart. It is static, so the returned span stays valid after the call.
    static constexpr EnumMember<ShopLocalizationIDs> members[] = {
#define FP_SHOP_ID_ENTRY(name) {ShopLocalizationIDs::name, #name},
        FP_SHOP_LOCALIZATION_IDS(FP_SHOP_ID_ENTRY)
#undef FP_SHOP_ID_ENTRY
    };
    // Adding a text key to the list without raising ShopLocalizationIDsCount stops the build here.
    static_assert(std::size(members) == ShopLocalizationIDsCount);
    return members;
}

void GoodDataObject::Describe(TypeBuilder<GoodDataObject>& t) {
    t.Field("Type", &GoodDataObject::GoodType)
        .Field("LocalName", &GoodDataObject::LocalName)
        .Field("LocalDesc", &GoodDataObject::LocalDesc)
        .Field("Icon", &GoodDataObject::Icon)
        .Field("IsSellingGameCurrency", &GoodDataObject::IsSellingGameCurrency)
        .Field("CurrencyCount", &GoodDataObject::CurrencyCount)
        .Field("IsSellingRemoveAds", &GoodDataObject::IsSellingRemoveAds)
        .Field("Items", &GoodDataObject::Items)
        .Field("Counts", &GoodDataObject::Counts)
        .Field("PriceType", &GoodDataObject::PriceType)
        .Field("Price", &GoodDataObject::Price)
        .Field("InAppProductName", &GoodDataObject::InAppProductName);
}

void OfferDataObject::Describe(TypeBuilder<OfferDataObject>& t) {
    t.Field("Type", &OfferDataObject::GoodType)
        .Field("LocalName", &OfferDataObject::LocalName)
        .Field("Icon", &OfferDataObject::Icon)
        .Field("OfferButton", &OfferDataObject::OfferButton)
        .Field("IsSellingGameCurrency", &OfferDataObject::IsSellingGameCurrency)
        .Field("CurrencyCount", &OfferDataObject::CurrencyCount)
        .Field("IsSellingRemoveAds", &OfferDataObject::IsSellingRemoveAds)
        .Field("Items", &OfferDataObject::Items)
        .Field("Counts", &OfferDataObject::Counts)
        .Field("Price", &OfferDataObject::Price)
        .Field("HasSale", &OfferDataObject::HasSale)
        .Field("OldPrice", &OfferDataObject::OldPrice)
        .Field("SalePercent", &OfferDataObject::SalePercent)
        .Field("InAppProductName", &OfferDataObject::InAppProductName);
}

void GoodsList::Describe(TypeBuilder<GoodsList>& t) {
    t.Field("Category", &GoodsList::Category).Field("Goods", &GoodsList::Goods);
}

int TruncatedPrice(float price) {
    // NaN and infinities become 0, since converting them to int is undefined. Truncation goes
    // towards zero, so 4.99 gives 4.
    if (!std::isfinite(price)) return 0;
    return static_cast<int>(std::trunc(price));
}

std::vector<SlotPtr> GoodStacks(const std::vector<Item*>& items, const std::vector<int>& counts) {
    std::vector<SlotPtr> stacks;
    // The lists are paired by index and the shorter one ends the loop: three items with two counts
    // deliver at most the first two pairs.
    for (size_t i = 0; i < items.size() && i < counts.size(); ++i) {
        Item* item = items[i];
        const int count = counts[i];
        if (!item || count < 1) continue;
        if (item->IsStackable) stacks.push_back(std::make_shared<ContainerSlot>(item, count, Slot::FullCondition));
        else
            for (int n = 0; n < count; ++n) stacks.push_back(std::make_shared<ContainerSlot>(item, 1, Slot::FullCondition));
    }
    return stacks;
}

} // namespace fp
