/*
 * Decides whether the remove-ads button may be seen and runs its purchase. Game events flip one
 * flag per cover, each flip ends in Refresh, and Refresh alone sets the button's state from the
 * flags and the AdsSystem data. Update handles the one change that arrives without an event here,
 * adverts being switched off elsewhere. A click goes to InAppSystem, whose answer reaches
 * AdsSystem first and then raises OnBuyRemoveAds. The second component works out its two places
 * from the screen height.
 */
#include "economy/RemoveAdsOfferUI.h"

#include "economy/AdsSystem.h"
#include "economy/InAppSystem.h"
#include "economy/PaymentBlockerUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "foundation/VibrateSystem.h"
#include "items/InventoryView.h"
#include "player/InteractionHandler.h"
#include "player/ShootHandler.h"
#include "screens/SoundSystem.h"
#include "world/BuildingHandler.h"

namespace fp {

FP_REGISTER(RemoveAdsOfferUI);
FP_REGISTER(RemoveAdsInGameOffer);

void RemoveAdsOfferUI::Describe(TypeBuilder<RemoveAdsOfferUI>& t) {
    t.Field("_removeAdsButton", &RemoveAdsOfferUI::_removeAdsButton)
        .Field("_paymentBlockerTemplate", &RemoveAdsOfferUI::_paymentBlockerTemplate)
        .Field("_removeAdsButtonText", &RemoveAdsOfferUI::_removeAdsButtonText)
        .Field("_removeAdsButtonPrice", &RemoveAdsOfferUI::_removeAdsButtonPrice)
        .Field("_messageOffset", &RemoveAdsOfferUI::_messageOffset)
        .ReadOnly("IsButtonShown", &RemoveAdsOfferUI::IsButtonShown);
    t.Method("OnRemoveAdsButtonClick", &RemoveAdsOfferUI::OnRemoveAdsButtonClick);
}

namespace {
// A missing system or missing data counts as adverts off, so the button stays hidden until both
// are there.
bool AdvertsOn() {
    const AdsSystem* ads = AdsSystem::Instance();
    return ads && ads->Data && ads->Data->IsAdsEnabled;
}
} // namespace

void RemoveAdsOfferUI::Start() {
    if (GameObject* button = _removeAdsButton.Get()) {
        _removeAdsButtonPos = button->GetTransform().LocalPosition();
        button->GetTransform().SetLocalPosition(_removeAdsButtonPos + _messageOffset);
    }
    Refresh();
}

void RemoveAdsOfferUI::Update() {
    // Watches only the step from on to off. Refresh then clears _isButtonShown, so this costs one
    // call and not one per frame.
    if (_isButtonShown && !AdvertsOn()) Refresh();
}

void RemoveAdsOfferUI::Refresh() {
    // Nothing to remove once advertising is off.
    const bool shown = AdvertsOn() && !_isInventoryOpen && !_isBuilding && !_isAiming && !_isTutorial;
    _isButtonShown = shown;
    if (GameObject* button = _removeAdsButton.Get()) button->SetActive(shown);
}

void RemoveAdsOfferUI::OnStartTutorial() {
    _isTutorial = true;
    Refresh();
}

void RemoveAdsOfferUI::OnFinishTutorial() {
    _isTutorial = false;
    Refresh();
}

void RemoveAdsOfferUI::SetEvents() {
    _wiring.Reset();
    // Each cover is its own flag: closing the inventory must not bring the button back over an
    // aim or a placement still going on.
    const auto cover = [this](bool& flag, bool on) {
        // flag refers to a member, so capturing it by reference reaches the member itself and
        // stays valid after cover has returned, for as long as the component lives.
        return [this, &flag, on] {
            flag = on;
            Refresh();
        };
    };
    _wiring.Add(InventoryView::OnOpenInventory, cover(_isInventoryOpen, true));
    _wiring.Add(InventoryView::OnCloseInventory, cover(_isInventoryOpen, false));
    // The HUD brings its buttons back once a placement is approved, while the building is still
    // being made; this one follows it.
    _wiring.Add(BuildingHandler::OnStartBuilding, cover(_isBuilding, true));
    _wiring.Add(InteractionHandler::OnBuilding, cover(_isBuilding, false));
    _wiring.Add(BuildingHandler::OnCancelBuilding, cover(_isBuilding, false));
    _wiring.Add(ShootHandler::OnStartAim, cover(_isAiming, true));
    _wiring.Add(ShootHandler::OnFinishAim, cover(_isAiming, false));
}

void RemoveAdsOfferUI::OnRemoveAdsButtonClick() {
    InAppSystem* iap = InAppSystem::Instance();
    if (!iap) return;
    PaymentBlockerUI::Create(_paymentBlockerTemplate);
    // The removal alone: the purchase factor and mark stay, so the coin gifts remain offered.
    iap->Buy(ShopProductNames::RemomeAds, [](bool success) {
        // The answer can come late, so the callback captures nothing of this component and looks
        // AdsSystem up afresh.
        if (!success) return;
        if (AdsSystem* ads = AdsSystem::Instance()) ads->RemoveAds();
        OnBuyRemoveAds.Raise("USD", 3, "RemoveAds", "InGame", "cart");
    });
    // Sound and pulse answer the press itself, so they do not wait for the store or depend on its
    // result.
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}

void RemoveAdsInGameOffer::Describe(TypeBuilder<RemoveAdsInGameOffer>& t) {
    t.Field("_offerText", &RemoveAdsInGameOffer::_offerText);
    t.Method("OnShowIntersitial", &RemoveAdsInGameOffer::OnShowIntersitial);
    t.Method("OnRemoveAdsRVClick", &RemoveAdsInGameOffer::OnRemoveAdsRVClick);
}

void RemoveAdsInGameOffer::Start() {
    _showPos = GetTransform().LocalPosition();
    // Lower by 0.3 of the screen height: on a screen 1000 high the hidden place is 300 below the
    // shown one.
    _hidePos = _showPos - Vector3(0, 0.3f * Screen::Size().y, 0);
    GetTransform().SetLocalPosition(_hidePos);
}

} // namespace fp
