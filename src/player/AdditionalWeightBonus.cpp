/*
 * Restores, grants and ends the timed bonus from two values, the start hour and the length in game
 * hours; the time left is worked out from them on demand instead of being counted down. Start
 * takes the length, the size and a bonus still running from AdsSystem. A rewarded advert leads
 * through OnRVAddWeight to a new grant, and each NewHour signal refreshes the timer and the record
 * until the bonus ends. SetEvents connects the signals that drive this, and _isBonusActive gates
 * both the hourly work and the offer button.
 */
#include "player/AdditionalWeightBonus.h"

#include "economy/AdsSystem.h"
#include "economy/InAppSystem.h"
#include "engine/core/GameObject.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "foundation/LocalizationIDs.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryManager.h"
#include "screens/WeightView.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(AdditionalWeightBonus);

// _bonusHoursLength and _weightBonus are described here, but Start overwrites both from the ads
// settings or their defaults.
void AdditionalWeightBonus::Describe(TypeBuilder<AdditionalWeightBonus>& t) {
    t.Field("_additionalWeightBonusRVButton", &AdditionalWeightBonus::_additionalWeightBonusRVButton)
        .Field("_additionalWeightButtonText", &AdditionalWeightBonus::_additionalWeightButtonText)
        .Field("_weightBonusInfoPanel", &AdditionalWeightBonus::_weightBonusInfoPanel)
        .Field("_weightBonusTimeText", &AdditionalWeightBonus::_weightBonusTimeText)
        .Field("_weightText", &AdditionalWeightBonus::_weightText)
        .Field("_weightOfferColor", &AdditionalWeightBonus::_weightOfferColor)
        .Field("_currentWeightBonus", &AdditionalWeightBonus::_currentWeightBonus)
        .Field("_startBonusHour", &AdditionalWeightBonus::_startBonusHour)
        .Field("_bonusHoursLength", &AdditionalWeightBonus::_bonusHoursLength)
        .Field("_weightBonus", &AdditionalWeightBonus::_weightBonus)
        .Field("_isBonusActive", &AdditionalWeightBonus::_isBonusActive);
    t.Method("OnRVAddWeightButtonClick", &AdditionalWeightBonus::OnRVAddWeightButtonClick);
}

int AdditionalWeightBonus::HoursSinceStart() {
    const TimeSystem* clock = TimeSystem::Instance();
    return clock ? clock->GetHoursSinceStart() : 0;
}

// For 24 hours started at hour 100 this gives 14 at hour 110, 0 at hour 124 and -1 at hour 125,
// the tick on which OnNewHour ends the bonus. The start hour is not reset at the end, so the
// result means something just while a bonus runs.
int AdditionalWeightBonus::TimeToEndBonus() const { return _bonusHoursLength + _startBonusHour - HoursSinceStart(); }

void AdditionalWeightBonus::SetVisible(const Handle<GameObject>& object, bool visible) {
    if (GameObject* g = object.Get()) g->SetActive(visible);
}

void AdditionalWeightBonus::Start() {
    const AdsSystem* ads = AdsSystem::Instance();
    const AdsSettings defaults;
    const AdsSettings& settings = ads && ads->_settings ? *ads->_settings : defaults;
    _bonusHoursLength = settings.InventoryAdditionalWeightTime;
    _weightBonus = settings.InventoryAdditionalWeightSize;
    ShowCaption();
    // The caption needs settings alone and is already set; without a record nothing is restored
    // and no signal is raised.
    if (!ads || !ads->Data) return;
    const AdsData& record = *ads->Data;
    if (record.IsExtraWeightBonusEnabled) {
        _isBonusActive = true;
        // Works the start hour back from the hours left, so that TimeToEndBonus returns the saved
        // value. With 24 hours in the settings, 5 left and the clock at 100, the start becomes 81,
        // and 24 + 81 - 100 is 5 again. A changed length setting therefore does not alter the time
        // left.
        _startBonusHour = HoursSinceStart() + record.ExtraWeightBonusTimeLeft - settings.InventoryAdditionalWeightTime;
        _currentWeightBonus = record.ExtraWeightBonusSize;
        UpdateTimer();
        SetVisible(_weightBonusInfoPanel, true);
        // A restored bonus goes straight to the inventory on the same object, while a new grant is
        // announced through OnAddAdditionalWeight.
        if (auto* inventory = GetComponent<InventoryManager>())
            inventory->Weight().OnRVWeightBonus(static_cast<float>(_currentWeightBonus));
    } else {
        OnRemoveAdditionalWeight.Raise();
    }
}

void AdditionalWeightBonus::ShowCaption() {
    if (Text* caption = _additionalWeightButtonText.Get())
        caption->SetText(fmt::format("+{} {}\n{} {}{}", _weightBonus, Localize(LocalizationIDs::Menu_AddWeightKg),
                                     Localize(LocalizationIDs::Menu_AddWeightFor), _bonusHoursLength,
                                     Localize(LocalizationIDs::Menu_Hoursh)));
}

void AdditionalWeightBonus::OnLanguageChanged() {
    ShowCaption();
    if (_isBonusActive) UpdateTimer();
}

void AdditionalWeightBonus::OnRVAddWeightButtonClick() {
    AdsSystem* ads = AdsSystem::Instance();
    if (!ads) return;
    // The reward callback can run after this component is gone, so it captures a handle and looks
    // the component up again instead of keeping this.
    Handle<AdditionalWeightBonus> self(this);
    ads->TryToShowRewarded(RewardedPlacementTypes::AddWeightForTime, [self] {
        if (AdditionalWeightBonus* bonus = self.Get()) bonus->OnRVAddWeight();
    });
}

void AdditionalWeightBonus::OnRVAddWeight() {
    SetVisible(_additionalWeightBonusRVButton, false);
    AddAdditionalRVWeightBonus();
    SetVisible(_weightBonusInfoPanel, true);
}

void AdditionalWeightBonus::AddAdditionalRVWeightBonus() {
    // A grant during a running bonus adds up: 10 running plus 10 granted gives 20. Without a
    // running bonus the size starts over.
    _currentWeightBonus = _isBonusActive ? _currentWeightBonus + _weightBonus : _weightBonus;
    _isBonusActive = true;
    _startBonusHour = HoursSinceStart(); // a new grant restarts the full duration
    WriteRecord(true, _currentWeightBonus, _bonusHoursLength);
    // WriteRecord changes the record in memory, so a grant saves at once to keep the reward; the
    // hourly updates do not call Save themselves.
    if (AdsSystem* ads = AdsSystem::Instance()) ads->Save();
    UpdateTimer();
    // Listeners receive the total, not the amount just added.
    OnAddAdditionalWeight.Raise(static_cast<float>(_currentWeightBonus));
}

void AdditionalWeightBonus::OnNewHour(int) {
    if (!_isBonusActive) return;
    UpdateTimer();
    // On the ending tick this writes -1 hours left; the block below then replaces the record with
    // a disabled one and hides the timer.
    WriteRecord(true, _currentWeightBonus, TimeToEndBonus());
    // A bonus of L hours still counts at L elapsed hours and ends at the first tick after.
    if (_bonusHoursLength < HoursSinceStart() - _startBonusHour) {
        // State is cleared before the signal, so a listener reading IsActive or CurrentWeightBonus
        // already sees no bonus.
        _isBonusActive = false;
        _currentWeightBonus = 0;
        SetVisible(_weightBonusInfoPanel, false);
        OnRemoveAdditionalWeight.Raise();
        WriteRecord(false, 0, 0);
    }
}

void AdditionalWeightBonus::WriteRecord(bool enabled, int size, int timeLeft) {
    AdsSystem* ads = AdsSystem::Instance();
    if (!ads || !ads->Data) return;
    ads->Data->IsExtraWeightBonusEnabled = enabled;
    ads->Data->ExtraWeightBonusSize = size;
    ads->Data->ExtraWeightBonusTimeLeft = timeLeft;
}

void AdditionalWeightBonus::UpdateTimer() {
    if (Text* timer = _weightBonusTimeText.Get())
        timer->SetText(fmt::format("{:02}{} {}", TimeToEndBonus(), Localize(LocalizationIDs::Menu_Hoursh),
                                   Localize(LocalizationIDs::Menu_AddWeightLeft)));
}

void AdditionalWeightBonus::ShowRVButton() {
    const AdsSystem* ads = AdsSystem::Instance();
    const bool blockedForTutorial = ads && ads->Data && ads->Data->IsAdsDisabledOnTutorial;
    // Returning here leaves the button as it is; it does not hide one already shown.
    if (blockedForTutorial || _isBonusActive) return;
    SetVisible(_additionalWeightBonusRVButton, true);
}

void AdditionalWeightBonus::HideRVButton() { SetVisible(_additionalWeightBonusRVButton, false); }

// The amount is ignored here, as this class just recolours the weight text.
void AdditionalWeightBonus::OnPermanentWeightBonus(float) {
    if (Text* weight = _weightText.Get()) weight->color = _weightOfferColor;
}

void AdditionalWeightBonus::SetEvents() {
    // Dropping old connections first keeps a repeated call from handling each signal twice.
    _wiring.Reset();
    _wiring.Add(WeightView::OnNormalWeight, this, &AdditionalWeightBonus::HideRVButton);
    _wiring.Add(WeightView::OnOverheadWeight, this, &AdditionalWeightBonus::ShowRVButton);
    _wiring.Add(TimeSystem::NewHour, this, &AdditionalWeightBonus::OnNewHour);
    _wiring.Add(InAppSystem::OnPermanentWeightBonus, this, &AdditionalWeightBonus::OnPermanentWeightBonus);
    if (Services::Installed()) _wiring.Add(Services::Localization().LanguageChanged, this, &AdditionalWeightBonus::OnLanguageChanged);
    // A purchase made before this wiring will not be signalled again for it, so the stored offer
    // is applied by hand.
    if (const InAppSystem* store = InAppSystem::Instance(); store && store->OffersData.IsBought(SpecialOfferType::Weight))
        OnPermanentWeightBonus(store->OffersData.PermanentWeightSize);
}

void AdditionalWeightBonus::ClearEvents() { _wiring.Reset(); }

void AdditionalWeightBonus::OnDestroy() { _wiring.Reset(); }

} // namespace fp
