/*
 * Keeps the purchase records and stands between the sellers and the store. AfterInit delays
 * StartStore, which loads both records and then opens the store with the full product list; Update
 * drives the store from then on. Sellers call Buy, grant in their own answer handler, report a
 * special offer through OnBuyOffer and then call Save. Lasting bonuses take one path,
 * ApplyLastingBonus, both at loading and at purchase, and reach the rest of the game through two
 * static events.
 */
#include "economy/InAppSystem.h"

#include "economy/AdsSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/OutsideServices.h"
#include "foundation/GameRecords.h"
#include "foundation/Initializer.h"

namespace fp {

FP_REGISTER(InAppSystem);
FP_REGISTER(InAppSettings);

void InAppSettings::Describe(TypeBuilder<InAppSettings>& t) {
    t.Field("StartOfferShowMinutes", &InAppSettings::StartOfferShowMinutes)
        .Field("StartOfferMinDay", &InAppSettings::StartOfferMinDay)
        .Field("ShowOfferEveryNShopOpening", &InAppSettings::ShowOfferEveryNShopOpening)
        .Field("ProOfferShowMinutes", &InAppSettings::ProOfferShowMinutes)
        .Field("ProOfferMinDay", &InAppSettings::ProOfferMinDay)
        .Field("PermanentWeight", &InAppSettings::PermanentWeight)
        .Field("ClothesConditionSpeed", &InAppSettings::ClothesConditionSpeed)
        .Field("FoodNeedSpeed", &InAppSettings::FoodNeedSpeed);
}

void InAppData::Describe(TypeBuilder<InAppData>& t) {
    t.Field("IsStartOfferPopUp", &InAppData::IsStartOfferPopUp)
        .Field("IsStartOfferBuyed", &InAppData::IsStartOfferBuyed)
        .Field("IsStartOfferClosed", &InAppData::IsStartOfferClosed)
        .Field("StartOfferLifeTime", &InAppData::StartOfferLifeTime)
        .Field("StartOfferMinDay", &InAppData::StartOfferMinDay)
        .Field("IsProOfferPopUp", &InAppData::IsProOfferPopUp)
        .Field("IsProOfferBuyed", &InAppData::IsProOfferBuyed)
        .Field("IsProOfferClosed", &InAppData::IsProOfferClosed)
        .Field("ProOfferLifeTime", &InAppData::ProOfferLifeTime)
        .Field("ProOfferMinDay", &InAppData::ProOfferMinDay);
}

void SpecialOffersData::Describe(TypeBuilder<SpecialOffersData>& t) {
    t.Field("BuyingOffers", &SpecialOffersData::BuyingOffers)
        .Field("PermanentWeightSize", &SpecialOffersData::PermanentWeightSize)
        .Field("HungerSpeedKoef", &SpecialOffersData::HungerSpeedKoef)
        .Field("ClothesConditionKoef", &SpecialOffersData::ClothesConditionKoef);
}

void InAppSystem::Describe(TypeBuilder<InAppSystem>& t) {
    t.Field("_settings", &InAppSystem::_settings)
        .ReadOnly("RecordsLoaded", &InAppSystem::RecordsLoaded)
        .ReadOnly("IsPurchasePending", &InAppSystem::IsPurchasePending);
    // StartStore and InitialSave are started by Invoke through these names, so a rename must
    // change the strings as well.
    t.Method("StartStore", &InAppSystem::StartStore);
    t.Method("LoadRecords", &InAppSystem::LoadRecords);
    t.Method("InitialSave", &InAppSystem::InitialSave);
}

const InAppSettings& InAppSystem::Settings() const {
    // Without a settings asset the values written in the class apply, for example 12 minutes for a
    // kit offer.
    static const InAppSettings defaults;
    return _settings ? *_settings : defaults;
}

void InAppSystem::AfterInit() { Invoke("StartStore", Initializer::IAPStartTime); }

void InAppSystem::StartStore() {
    // The records come first: an answer the store gives must find them to grant into.
    LoadRecords();
    std::vector<std::string> products;
    // The product id is the enum value's own name. LocalizedPrice and Buy use the same name, so
    // renaming a value changes what the store is asked for. The loop also needs the values to run
    // from 0 without gaps.
    for (int i = 0; i < ShopProductCount; ++i) products.emplace_back(EnumName(static_cast<ShopProductNames>(i)));
    OutsideServices::Store().Initialize(products);
}

void InAppSystem::LoadRecords() {
    // A second load would put the saved records over changes made since the first.
    if (_recordsLoaded) return;
    _recordsLoaded = true;
    const InAppSettings& settings = Settings();
    bool created = false;
    if (GameRecords::Exists(InAppDataFilename)) {
        Data = GameRecords::Load<InAppData>(InAppDataFilename);
    } else {
        Data = InAppData{};
        // Minutes become seconds: 12 gives 720. The kit settings are copied only into a new
        // record; an existing one keeps its own remaining time and first day.
        Data->StartOfferLifeTime = static_cast<float>(settings.StartOfferShowMinutes) * 60.0f;
        Data->ProOfferLifeTime = static_cast<float>(settings.ProOfferShowMinutes) * 60.0f;
        Data->StartOfferMinDay = settings.StartOfferMinDay;
        Data->ProOfferMinDay = settings.ProOfferMinDay;
        created = true;
    }
    if (GameRecords::Exists(OffersDataFilename)) {
        OffersData = GameRecords::Load<SpecialOffersData>(OffersDataFilename);
        OffersData.BuyingOffers.resize(OfferCount, false); // a short record from an older version
        // Bought offers come back with today's settings, so a retuned bonus reaches earlier buyers.
        AdsSystem* ads = AdsSystem::Instance();
        if (ads && (OffersData.IsBought(SpecialOfferType::RemoveAds) || OffersData.IsBought(SpecialOfferType::Premium)))
            ads->RemoveAds();
        // The saved factors are overwritten from the settings and the events are raised again, so
        // listeners learn of the bonus in this run too.
        if (OffersData.IsBought(SpecialOfferType::Premium)) ApplyLastingBonus(SpecialOfferType::Premium);
        if (OffersData.IsBought(SpecialOfferType::Weight)) ApplyLastingBonus(SpecialOfferType::Weight);
    } else {
        OffersData = SpecialOffersData{};
        created = true;
    }
    // StartStore runs at IAPStartTime, so subtracting it puts the save at IAPInitialSaveTime on
    // the same clock. One missing record is enough to have both written.
    if (created) Invoke("InitialSave", Initializer::IAPInitialSaveTime - Initializer::IAPStartTime);
}

bool InAppSystem::IsStoreReady() const { return _recordsLoaded && OutsideServices::Store().IsInitialized(); }

std::string InAppSystem::LocalizedPrice(ShopProductNames product) const {
    return OutsideServices::Store().LocalizedPrice(EnumName(product));
}

// Only Premium and Weight have a lasting part; other types pass through unchanged. The factors are
// assigned, not added, so applying a weight bonus of 15 twice still gives 15. They are set before
// the event is raised, because the premium event carries no value and its listeners must find the
// new factors in OffersData.
void InAppSystem::ApplyLastingBonus(SpecialOfferType type) {
    const InAppSettings& settings = Settings();
    if (type == SpecialOfferType::Premium) {
        OffersData.ClothesConditionKoef = settings.ClothesConditionSpeed;
        OffersData.HungerSpeedKoef = settings.FoodNeedSpeed;
        OnPremiumBonus.Raise();
    } else if (type == SpecialOfferType::Weight) {
        OffersData.PermanentWeightSize = settings.PermanentWeight;
        OnPermanentWeightBonus.Raise(OffersData.PermanentWeightSize);
    }
}

void InAppSystem::OnBuyOffer(SpecialOfferType type) {
    const auto index = static_cast<size_t>(type);
    // A type outside the record is ignored entirely, with no bonus and no word to the adverts.
    if (index >= OffersData.BuyingOffers.size()) return;
    // The flag goes first, so a listener of the bonus events that asks IsBought already gets true.
    OffersData.BuyingOffers[index] = true;
    ApplyLastingBonus(type);
    if (AdsSystem* ads = AdsSystem::Instance()) {
        ads->OnPurchase(CoinsPurchaseFactor, false);
        if (type == SpecialOfferType::RemoveAds || type == SpecialOfferType::Premium) ads->RemoveAds();
    }
}

void InAppSystem::Save() { WriteRecords(false); }
void InAppSystem::InitialSave() { WriteRecords(true); }

void InAppSystem::WriteRecords(bool later) {
    auto save = [later](std::string_view key, const auto& record) {
        return later ? GameRecords::SaveLater(key, record) : GameRecords::Save(key, record);
    };
    // Before loading, Data is empty and _recordsLoaded is false, so an early Save writes nothing
    // and cannot replace stored purchases with defaults. The two records are saved independently:
    // a failure of one is logged and the other is still tried.
    if (Data && !save(InAppDataFilename, *Data)) Log::Error("InAppSystem: the kit offers record could not be saved");
    if (_recordsLoaded && !save(OffersDataFilename, OffersData)) Log::Error("InAppSystem: the offers record could not be saved");
}

// The returned true means only that the store was asked; whether the purchase succeeded comes
// through onAnswer.
bool InAppSystem::Buy(ShopProductNames product, std::function<void(bool)> onAnswer) {
    if (_purchasePending) {
        Log::Warning("InAppSystem: a purchase is already waiting for the store; {} is not asked for", EnumName(product));
        return false;
    }
    // Set before the store is asked: if the answer came inside the Purchase call, setting it
    // afterwards would leave the purchase pending for good.
    _purchasePending = true;
    // The answer may come after the system itself is gone (the end of the run).
    Handle<InAppSystem> self(this);
    OutsideServices::Store().Purchase(std::string(EnumName(product)),
                                      [self, onAnswer = std::move(onAnswer)](PurchaseOutcome outcome, const std::string& message) {
                                          // Cleared before the handler runs, so the handler may
                                          // start another purchase. If the system is gone, this
                                          // step is skipped but the handler still gets its answer.
                                          if (InAppSystem* system = self.Get()) system->_purchasePending = false;
                                          // Every outcome other than Success reaches the seller as
                                          // false.
                                          const bool success = outcome == PurchaseOutcome::Success;
                                          if (!success) Log::Info("Buy product failed: {}", message);
                                          if (onAnswer) onAnswer(success);
                                      });
    return true;
}

// Unscaled time keeps the store's clock running while the game's time is slowed or stopped.
void InAppSystem::Update() { OutsideServices::Store().Tick(Time::unscaledDeltaTime()); }

} // namespace fp
