// Frostpath: the purchase gateway. Connects to the store, keeps the bought special offers in
// "OffersSettings" and hands out their lasting bonuses (carry weight, slower hunger, clothes wear).
#pragma once

#include "engine/core/Event.h"
#include "engine/services/OutsideServices.h"
#include "foundation/SingletonBehaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace fp {

enum class SpecialOfferType { RemoveAds = 0, Weight = 1, Clothes = 2, Hunter = 3, Food = 4, Premium = 5 };

class InAppSystem : public SingletonBehaviour<InAppSystem> {
    FP_TYPE(InAppSystem, Component)
public:
    static constexpr std::string_view OffersDataFilename = "OffersSettings";
    static constexpr int OfferCount = 6;

    struct SpecialOffersData {
        FP_RECORD(SpecialOffersData)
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

    static inline Event<float> OnPermanentWeightBonus;
    static inline Event<> OnPremiumBonus;

    // Designer data: what the offers give.
    float _permanentWeightSize = 15;
    float _premiumHungerSpeedKoef = 0.8f;
    float _premiumClothesConditionKoef = 0.5f;

    SpecialOffersData OffersData;

    static std::string ProductId(SpecialOfferType type);
    void BuyOffer(SpecialOfferType type);
    bool HasAnyPurchase() const;
    void Save();

    void InitializeStore();
    void InitialSave() { Save(); }

    static void Describe(TypeBuilder<InAppSystem>& t);

protected:
    void AfterInit() override;

private:
    void Grant(SpecialOfferType type);
};

} // namespace fp

FP_ENUM_NAMES(fp::SpecialOfferType, RemoveAds, Weight, Clothes, Hunter, Food, Premium)
