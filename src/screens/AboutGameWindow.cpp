/*
 * Moves a panel between its laid-out position and a parking spot to the left, and lets its buttons
 * work only while the window is open. Awake records the laid-out position that both slides are
 * measured from, so it has to run before ShowWindow. The coffee price is polled until the store is
 * ready, and a completed purchase swaps the price for thanks and stops further buying through this
 * component.
 */
#include "screens/AboutGameWindow.h"

#include "economy/InAppSystem.h"
#include "economy/PaymentBlockerUI.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/services/ExternalLink.h"
#include "engine/services/OutsideServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/VibrateSystem.h"
#include "screens/MainMenuUI.h"
#include "screens/PauseUI.h"
#include "screens/SoundSystem.h"

namespace fp {

FP_REGISTER(AboutGameWindow);

namespace {

const Vector3 Left{-AboutGameWindow::SlideDistance, 0.0f, 0.0f};

void ClickAndPulse() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (VibrateSystem* vibrate = VibrateSystem::Instance()) vibrate->TryToPulse(HapticPulseTypes::Light);
}

} // namespace

void AboutGameWindow::Describe(TypeBuilder<AboutGameWindow>& t) {
    t.Field("_aboutWindow", &AboutGameWindow::_aboutWindow)
        .Field("_coffeeText", &AboutGameWindow::_coffeeText)
        .Field("_coffeePrice", &AboutGameWindow::_coffeePrice)
        .Field("_coffeeButton", &AboutGameWindow::_coffeeButton)
        .Field("_paymentBlockerTemplate", &AboutGameWindow::_paymentBlockerTemplate)
        .ReadOnly("_isOpen", &AboutGameWindow::IsOpen);
    t.Method("HideWindow", &AboutGameWindow::HideWindow);
    t.Method("OnRateButton", &AboutGameWindow::OnRateButton);
    t.Method("OnFeedbackButton", &AboutGameWindow::OnFeedbackButton);
    t.Method("OnBuyCoffeeClick", &AboutGameWindow::OnBuyCoffeeClick);
    t.Method("TryToShowCoffee", &AboutGameWindow::TryToShowCoffee);
}

// Parks the panel out of view and inactive. With the panel laid out at x = 0, it waits at x =
// -2000 and ShowWindow slides it back to 0.
void AboutGameWindow::Awake() {
    if (GameObject* panel = _aboutWindow.Get()) {
        _windowPos = panel->GetTransform().LocalPosition();
        panel->GetTransform().SetLocalPosition(_windowPos + Left);
        panel->SetActive(false);
    }
}

void AboutGameWindow::Start() { Invoke("TryToShowCoffee", FirstCoffeePriceDelay); }

void AboutGameWindow::ShowWindow(MainMenuUI* menuUI) {
    GameObject* panel = _aboutWindow.Get();
    if (_isOpen || !panel) return;
    _menuUI = menuUI;
    _isOpen = true;
    panel->SetActive(true);
    // The panel must be active before this slide, or the movement would not be seen.
    StartRoutine(BraskLibrary::LocalSmoothMovement(&panel->GetTransform(), _windowPos, SlideTime));
    TryToShowCoffee();
}

void AboutGameWindow::HideWindow() {
    GameObject* panel = _aboutWindow.Get();
    if (!_isOpen || !panel) return;
    _isOpen = false;
    StartRoutine(BraskLibrary::LocalSmoothMovement(&panel->GetTransform(), _windowPos + Left, SlideTime));
    // The 0.6 s delay outlasts the 0.5 s slide, so the panel does not vanish while still moving.
    StartRoutine(BraskLibrary::Deactivate(panel, SwitchOffDelay));
    ClickAndPulse();
    if (_menuUI) _menuUI->Show();
}

void AboutGameWindow::TryToShowCoffee() {
    const InAppSystem* store = InAppSystem::Instance();
    if (!store || !store->IsStoreReady()) {
        // Both Start and ShowWindow lead here, so a retry is queued only when none is pending;
        // otherwise each opening would add another polling chain.
        if (!IsInvoking("TryToShowCoffee")) Invoke("TryToShowCoffee", CoffeePriceRetry);
        return;
    }
    // Keeps the price blank after a purchase, because reopening the window calls this method
    // again.
    if (_donated) return;
    if (Text* price = _coffeePrice.Get()) price->SetText(store->LocalizedPrice(ShopProductNames::DevelopersCoffee));
}

void AboutGameWindow::OnRateButton() {
    if (!_isOpen) return;
    IAppStoreFlows& store = OutsideServices::AppStore();
    store.RequestReview([&store](bool ok) {
        if (ok) store.LaunchReview({});
    });
    ClickAndPulse();
}

void AboutGameWindow::OnFeedbackButton() {
    if (!_isOpen) return;
    ExternalLink::Open(PauseUI::FeedbackLink());
    ClickAndPulse();
}

void AboutGameWindow::OnBuyCoffeeClick() {
    InAppSystem* store = InAppSystem::Instance();
    if (!_isOpen || _donated || !store) return;
    PaymentBlockerUI::Create(_paymentBlockerTemplate);
    // The purchase result may arrive after the window is destroyed, so the callback carries a
    // handle instead of this.
    Handle<AboutGameWindow> self(this);
    store->Buy(ShopProductNames::DevelopersCoffee, [self](bool success) { CoffeeBought(self, success); });
    ClickAndPulse();
}

// A failed purchase changes nothing, leaving the button ready for another try. On success the
// event is raised even if the window is gone, since only the visual updates need it. The event
// reports a fixed 1 USD, not the localized price shown on the button.
void AboutGameWindow::CoffeeBought(Handle<AboutGameWindow> window, bool success) {
    if (!success) return;
    if (AboutGameWindow* about = window.Get()) {
        about->_donated = true;
        if (Text* text = about->_coffeeText.Get()) text->SetText(Services::Localization().Get("Menu_Main_About_Thanks"));
        if (Text* price = about->_coffeePrice.Get()) price->SetText("");
        if (Button* button = about->_coffeeButton.Get()) button->interactable = false;
    }
    OnBuyCoffee.Raise("USD", 1, "Coffee", "MainMenu", "cart");
}

} // namespace fp
