/*
 * Runs the container panel's take-all button and its one-time offer of extra coins for an advert.
 * Three coin events lead to ShowExtraMoneyRVButton, which stores the amount and shows the button;
 * a press asks AdsSystem for a rewarded advert, and its callback, GetExtraMoney, raises
 * OnGettingRVMoney with the stored amount. _extraMoneyCount is the state of the offer: above zero
 * it can be claimed, at zero both the press and the payment do nothing.
 */
#include "items/ContainerItemsView.h"

#include "economy/AdsSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/MoneySource.h"
#include "items/ContainerItemsManager.h"
#include "items/ContextMenuView.h"
#include "items/InventoryDragHandler.h"
#include "items/InventoryManager.h"
#include "screens/SoundSystem.h"
#include "screens/WeightView.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(ContainerItemsView);

// The money record takes the advert's extra coins into its rewarded-advert bucket.
static const MoneySource containerAdvertCoins{ContainerItemsView::OnGettingRVMoney, MoneyKind::RewardedVideo};

void ContainerItemsView::Describe(TypeBuilder<ContainerItemsView>& t) {
    t.Field("_containerWeightView", &ContainerItemsView::_containerWeightView)
        .Field("_takeAllButton", &ContainerItemsView::_takeAllButton)
        .Field("_extraMoneyButton", &ContainerItemsView::_extraMoneyButton)
        .Field("_extraMoneyCount", &ContainerItemsView::_extraMoneyCount);
    t.Method("OnExtraMoneyButtonClick", &ContainerItemsView::OnExtraMoneyButtonClick);
    t.Method("TakeAllClick", &ContainerItemsView::TakeAllClick);
}

WeightView* ContainerItemsView::ContainerWeightView() const { return _containerWeightView.Get(); }

void ContainerItemsView::Awake() { HideExtraMoneyRVButton(); }

void ContainerItemsView::SetEvents() {
    // Dropping the old connections first lets this be called again without one coin event running
    // the handler twice.
    _wiring.Reset();
    _wiring.Add(InventoryDragHandler::OnGettingMoney, this, &ContainerItemsView::ShowExtraMoneyRVButton);
    _wiring.Add(ContextMenuView::OnGettingMoney, this, &ContainerItemsView::ShowExtraMoneyRVButton);
    _wiring.Add(InventoryManager::OnGettingMoney, this, &ContainerItemsView::ShowExtraMoneyRVButton);
}

void ContainerItemsView::ShowExtraMoneyRVButton(int count) {
    const AdsSystem* ads = AdsSystem::Instance();
    // Returning here leaves an offer that is already showing untouched, amount included.
    if (!ads || !ads->IsReadyToShowMoneyRewarded() || count <= 0) return;
    GameObject* button = _extraMoneyButton.Get();
    if (!button) return;
    // Set after the checks, so an amount is not stored without a button to claim it. Coins of 30
    // and then 20 leave an offer of 20.
    _extraMoneyCount = count;
    if (Text* label = button->GetComponentInChildren<Text>(true)) label->SetText(fmt::format("+{}$", count));
    button->SetActive(true);
    // GetExtraMoney leaves the button disabled, so each new offer has to enable it again.
    SetButtonInteractable(true);
}

void ContainerItemsView::Init(ContainerItemsManager* manager) { _containerManager = Handle<ContainerItemsManager>(manager); }

void ContainerItemsView::TakeAllClick() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (ContainerItemsManager* manager = _containerManager.Get()) manager->TakeAllClick();
}

void ContainerItemsView::ShowTakeAllButton(bool shown) {
    if (GameObject* button = _takeAllButton.Get()) button->SetActive(shown);
}

void ContainerItemsView::OnExtraMoneyButtonClick() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    AdsSystem* ads = AdsSystem::Instance();
    if (!ads || _extraMoneyCount <= 0) return;
    // The callback carries no amount: GetExtraMoney reads the field when it runs, so an offer
    // withdrawn in the meantime pays nothing.
    ads->TryToShowRewarded(RewardedPlacementTypes::ExtraMoneyFromContainer, [this] { GetExtraMoney(); }, this);
}

void ContainerItemsView::GetExtraMoney() {
    SetButtonInteractable(false);
    // Copied first because hiding the button resets the field to 0; an offer of 25 would otherwise
    // raise nothing.
    const int paid = _extraMoneyCount;
    HideExtraMoneyRVButton(); // before the payment, so nothing it sets off can claim the offer again
    if (paid > 0) OnGettingRVMoney.Raise(paid);
}

void ContainerItemsView::HideExtraMoneyRVButton() {
    _extraMoneyCount = 0;
    if (GameObject* button = _extraMoneyButton.Get()) button->SetActive(false);
}

void ContainerItemsView::SetButtonInteractable(bool interactable) {
    if (GameObject* button = _extraMoneyButton.Get())
        if (Button* b = button->GetComponent<Button>()) b->interactable = interactable;
}

} // namespace fp
