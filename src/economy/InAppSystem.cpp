#include "economy/InAppSystem.h"

#include "engine/core/Log.h"
#include "engine/runner/Services.h"
#include "foundation/GameRecords.h"
#include "foundation/Initializer.h"

namespace fp {

FP_REGISTER(InAppSystem);

void InAppSystem::SpecialOffersData::Describe(TypeBuilder<SpecialOffersData>& t) {
    t.Field("BuyingOffers", &SpecialOffersData::BuyingOffers)
        .Field("PermanentWeightSize", &SpecialOffersData::PermanentWeightSize)
        .Field("HungerSpeedKoef", &SpecialOffersData::HungerSpeedKoef)
        .Field("ClothesConditionKoef", &SpecialOffersData::ClothesConditionKoef);
}

void InAppSystem::Describe(TypeBuilder<InAppSystem>& t) {
    t.Field("_permanentWeightSize", &InAppSystem::_permanentWeightSize)
        .Field("_premiumHungerSpeedKoef", &InAppSystem::_premiumHungerSpeedKoef)
        .Field("_premiumClothesConditionKoef", &InAppSystem::_premiumClothesConditionKoef);
    t.Method("InitializeStore", &InAppSystem::InitializeStore);
    t.Method("InitialSave", &InAppSystem::InitialSave);
}

std::string InAppSystem::ProductId(SpecialOfferType type) { return "offer_" + std::string(EnumName(type)); }

void InAppSystem::AfterInit() {
    OffersData = GameRecords::Load<SpecialOffersData>(OffersDataFilename);
    OffersData.BuyingOffers.resize(OfferCount, false); // a short record from an older version
    if (OffersData.IsBought(SpecialOfferType::Weight)) OnPermanentWeightBonus.Raise(OffersData.PermanentWeightSize);
    if (OffersData.IsBought(SpecialOfferType::Premium)) OnPremiumBonus.Raise();
    Invoke("InitializeStore", Initializer::IAPStartTime);
    Invoke("InitialSave", Initializer::IAPInitialSaveTime);
}

void InAppSystem::InitializeStore() {
    IStore& store = OutsideServices::Store();
    std::vector<std::string> ids;
    for (int i = 0; i < OfferCount; ++i) ids.push_back(ProductId(static_cast<SpecialOfferType>(i)));
    store.Initialize(ids);
    for (int i = 0; i < OfferCount; ++i) {
        const auto type = static_cast<SpecialOfferType>(i);
        if (store.IsOwned(ProductId(type)) && !OffersData.IsBought(type)) Grant(type);
    }
}

void InAppSystem::BuyOffer(SpecialOfferType type) {
    if (OffersData.IsBought(type)) return;
    Handle<InAppSystem> self(this);
    OutsideServices::Store().Purchase(ProductId(type), [self, type](PurchaseOutcome outcome) {
        if (outcome != PurchaseOutcome::Success || !self) return;
        self->Grant(type);
        self->Save();
    });
}

void InAppSystem::Grant(SpecialOfferType type) {
    OffersData.BuyingOffers[static_cast<size_t>(type)] = true;
    if (type == SpecialOfferType::Weight) {
        OffersData.PermanentWeightSize = _permanentWeightSize;
        OnPermanentWeightBonus.Raise(OffersData.PermanentWeightSize);
    } else if (type == SpecialOfferType::Premium) {
        OffersData.HungerSpeedKoef = _premiumHungerSpeedKoef;
        OffersData.ClothesConditionKoef = _premiumClothesConditionKoef;
        OnPremiumBonus.Raise();
    }
}

bool InAppSystem::HasAnyPurchase() const {
    for (bool b : OffersData.BuyingOffers)
        if (b) return true;
    return false;
}

void InAppSystem::Save() {
    if (!GameRecords::Save(OffersDataFilename, OffersData)) Log::Error("InAppSystem: the offers record could not be saved");
}

} // namespace fp
