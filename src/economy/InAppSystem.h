// Frostpath: the keeper of what the player bought with real money. Connects to the store, keeps
// the kit offers' state ("InAppSettings") and the bought special offers ("OffersSettings"), hands
// out their lasting bonuses (carry weight, slower hunger, clothes wear) and runs the one buy flow
// every seller goes through.
#pragma once

#include "economy/ShopProductNames.h"
#include "engine/core/Asset.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

enum class SpecialOfferType { RemoveAds = 0, Weight = 1, Clothes = 2, Hunter = 3, Food = 4, Premium = 5 };

// What the kit offers and the special offers grant; designer data.
class InAppSettings : public Asset {
    FP_TYPE(InAppSettings, Asset)
public:
    int StartOfferShowMinutes = 12;
    int StartOfferMinDay = 0;
    int ShowOfferEveryNShopOpening = 2;
    int ProOfferShowMinutes = 12;
    int ProOfferMinDay = 3;
    float PermanentWeight = 15;
    float ClothesConditionSpeed = 1;
    float FoodNeedSpeed = 1;
    static void Describe(TypeBuilder<InAppSettings>& t);
};

// The two kit offers' state, saved as "InAppSettings".
struct InAppData {
    FP_RECORD(InAppData)
    bool IsStartOfferPopUp = false;
    bool IsStartOfferBuyed = false;
    bool IsStartOfferClosed = false;
    float StartOfferLifeTime = 720; // running seconds left
    int StartOfferMinDay = 0;
    bool IsProOfferPopUp = false;
    bool IsProOfferBuyed = false;
    bool IsProOfferClosed = false;
    float ProOfferLifeTime = 720;
    int ProOfferMinDay = 3;
    static void Describe(TypeBuilder<InAppData>& t);
};

// The bought special offers and their lasting factors, saved as "OffersSettings".
struct SpecialOffersData {
    FP_RECORD(SpecialOffersData)
    static constexpr int OfferCount = 6;
    std::vector<bool> BuyingOffers = std::vector<bool>(OfferCount, false);
    float PermanentWeightSize = 0;
    float HungerSpeedKoef = 1;
    float ClothesConditionKoef = 1;
    bool IsBought(SpecialOfferType t) const {
        const auto i = static_cast<size_t>(t);
        return i < BuyingOffers.size() && BuyingOffers[i];
    }
    static void Describe(TypeBuilder<SpecialOffersData>& t);
};

class InAppSystem : public SingletonBehaviour<InAppSystem> {
    FP_TYPE(InAppSystem, Component)
public:
    static constexpr std::string_view InAppDataFilename = "InAppSettings";
    static constexpr std::string_view OffersDataFilename = "OffersSettings";
    static constexpr int OfferCount = SpecialOffersData::OfferCount;
    // Purchase factors of the advertising pacing written by the sellers.
    static constexpr float CoinsPurchaseFactor = 1.25f;
    static constexpr float KitPurchaseFactor = 1.5f;

    static inline Event<float> OnPermanentWeightBonus;
    static inline Event<> OnPremiumBonus;

    InAppSettings* _settings = nullptr;

    // Both records are read when the store starts, before it can answer anything; until then
    // nothing counts as bought and no kit is live.
    std::optional<InAppData> Data;
    SpecialOffersData OffersData;
    bool RecordsLoaded() const { return _recordsLoaded; }

    const InAppSettings& Settings() const;
    // The store answers purchases and prices, and the records it grants into are loaded.
    bool IsStoreReady() const;
    std::string LocalizedPrice(ShopProductNames product) const;

    // Applies a bought special offer; the caller saves.
    void OnBuyOffer(SpecialOfferType type);
    void Save();

    // The buy flow every seller follows: the store is asked for the product and `onAnswer` gets
    // true only for a success. The handler carries what the seller will grant, so a late answer
    // still grants what was asked for. While an answer is pending, another request is refused
    // (false) and its handler never runs.
    bool Buy(ShopProductNames product, std::function<void(bool success)> onAnswer);
    bool IsPurchasePending() const { return _purchasePending; }

    void StartStore();
    void LoadRecords();
    // The first records of a new player: nothing waits on them, so they are written beside the
    // frame rather than in it.
    void InitialSave();

    void Update() override;

    static void Describe(TypeBuilder<InAppSystem>& t);

protected:
    void AfterInit() override;

private:
    void ApplyLastingBonus(SpecialOfferType type);
    void WriteRecords(bool later);
    bool _recordsLoaded = false;
    bool _purchasePending = false;
};

} // namespace fp

FP_ENUM_NAMES(fp::SpecialOfferType, RemoveAds, Weight, Clothes, Hunter, Food, Premium)
