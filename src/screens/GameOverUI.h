// Frostpath: the game-over window the player hub opens on death. It offers a revive for coins
// (and coins from the store when the player has too few), a reload of the last save, or the way
// back to the menu. It never changes money itself: the revive's price and the coins bought here
// reach the money record through these events (the save system forwards them).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "foundation/Window.h"

#include <string>

namespace fp {

class Canvas;
class CanvasRaycaster;
class ConfirmationWindow;
class GameObject;
class GoodDataObject;
class Text;
class Transform;

class GameOverUI : public Window {
    FP_TYPE(GameOverUI, Window)
public:
    static constexpr int ContinueMoneyPrice = 10;
    static constexpr int RevivePrice = ContinueMoneyPrice;
    // How far the header, texts and buttons start off their homes when the window slides in.
    static constexpr float SlideDistance = 2000.0f;
    static constexpr float SlideTime = 0.4f;

    static inline Event<int> OnAddInAppMoney;
    // Raised only after the window checked the balance, through reviveCost.Spend in the .cpp,
    // so the revive follows only when the money record took the coins.
    static inline Event<int> OnRemoveMoney;
    // The player was revived and the window has closed; needs and health refill.
    static inline Event<> OnRevive;
    // For analytics: a revive for coins, coins bought here, and the store purchase itself.
    static inline Event<GoodDataObject*, int> OnBuyReviveWithGameCurrency;
    static inline Event<int, std::string, std::string> OnBuyCurrencyWithInApp;
    static inline Event<std::string, int, std::string, std::string, std::string> OnInApp;

    // Opens the window with fresh texts (every death).
    void Init() override;
    // Closes it and resumes the game; ignored while closed.
    void Hide() override;
    bool IsActive() const { return _isActive; }
    bool IsShown() const { return _isActive; }

    // Bound to the window's buttons.
    void ContinueMoneyButtonClick();
    void BuyCurrencyButtonClick();
    void LoadButtonClick();
    void MenuButtonClick();
    // Straight to the main menu: no question and no save.
    void ApproveExitToMenu();

    // "You survived: 03d 14h 05m", each unit in the current language.
    static std::string SurvivedText(int day, int hour, int minute);

    void Awake() override;
    static void Describe(TypeBuilder<GameOverUI>& t);

    Handle<Canvas> _canvas;
    Handle<CanvasRaycaster> _raycaster;
    Handle<ConfirmationWindow> _confirmationWindow;
    std::string _paymentBlockerTemplate = "Payment Blocker";
    Handle<Text> _gameOverLogo;
    Handle<Text> _survivedText;
    Handle<GameObject> _continueButton; // the advert variant, not offered
    Handle<GameObject> _continueMoneyButton;
    Handle<GameObject> _loadButton;
    Handle<GameObject> _menuButton;
    Handle<GameObject> _buyMoneyButton;
    Handle<Text> _continueMoneyPriceText;
    Handle<Text> _continueMoneyYouHaveText;
    Handle<Text> _buyMoneyText;
    Handle<Text> _moneyPriceText;
    // The good this window sells for real money when the coins run short.
    GoodDataObject* _currencyOffer = nullptr;

private:
    struct Slide {
        Handle<Transform> target;
        Vector3 home{0};
    };
    void ShowCanvas(bool shown);
    void ShowMoneyVariant();
    void ShowBalance();
    void Revive();
    void LoadLastSave();
    // Slides every element off screen; the revive and the closing share it.
    void SlideOut();
    void SlideTo(const Slide& slide, Vector3 offset, float delay);
    void Place(const Slide& slide, Vector3 offset);
    Slide& ContinueSlide();
    void GetABTestReviveAccess() { _useMoneyForContinue = true; }
    // Grants what the store sold for the good asked about, whether or not the window is still there.
    static void MoneyBoughtCallback(Handle<GameOverUI> window, GoodDataObject* good, bool success);

    Slide _gameOverHeaderPos;
    Slide _survivedTextPos;
    Slide _continueButtonPos;
    Slide _continueMoneyButtonPos;
    Slide _loadButtonPos;
    Slide _menuButtonPos;
    bool _isActive = false;
    bool _useMoneyForContinue = true;
    EventConnections _dialogWiring;
};

} // namespace fp
