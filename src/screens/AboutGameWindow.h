// Frostpath: the main menu's about window: the game's words, a store review, the feedback mail and
// the developers' coffee. It slides in from the left over the hidden menu and gives it back when
// closed.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string>

namespace fp {

class Button;
class MainMenuUI;
class Text;

class AboutGameWindow : public Component {
    FP_TYPE(AboutGameWindow, Component)
public:
    static constexpr float SlideDistance = 2000.0f;
    static constexpr float SlideTime = 0.5f;
    static constexpr float SwitchOffDelay = 0.6f;
    static constexpr float CoffeePriceRetry = 1.0f;
    static constexpr float FirstCoffeePriceDelay = 2.0f;

    // The developers' coffee bought here: currency, price, type, place, cart.
    static inline Event<std::string, int, std::string, std::string, std::string> OnBuyCoffee;

    void ShowWindow(MainMenuUI* menuUI);
    void HideWindow();
    bool IsOpen() const { return _isOpen; }

    // Bound to the window's buttons.
    void OnRateButton();
    void OnFeedbackButton();
    void OnBuyCoffeeClick();

    void Awake() override;
    void Start() override;
    static void Describe(TypeBuilder<AboutGameWindow>& t);

    Handle<GameObject> _aboutWindow;
    Handle<Text> _coffeeText;
    Handle<Text> _coffeePrice;
    Handle<Button> _coffeeButton;
    std::string _paymentBlockerTemplate = "Payment Blocker";

private:
    // Puts the store's price on the coffee button once the store can name it.
    void TryToShowCoffee();
    static void CoffeeBought(Handle<AboutGameWindow> window, bool success);

    Vector3 _windowPos{0};
    MainMenuUI* _menuUI = nullptr;
    bool _isOpen = false;
    bool _donated = false;
};

} // namespace fp
