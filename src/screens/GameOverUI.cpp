/*
 * Runs the window shown after a death, from the slide-in through the revive, the coin purchase,
 * the reload or the trip to the menu. Awake records where each element rests, and Init and
 * SlideOut move elements relative to those homes, so Awake has to come first. The _isActive flag
 * is the gate: Init sets it last, Hide and Revive clear it, and the button handlers do nothing
 * without it. A store purchase is answered later through a static callback that holds only a
 * handle to the window, so the answer does not depend on the window still being there.
 */
#include "screens/GameOverUI.h"

#include "economy/AdsSystem.h"
#include "economy/InAppSystem.h"
#include "economy/PaymentBlockerUI.h"
#include "economy/ShopGoods.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/InternetConnectionSystem.h"
#include "foundation/MoneySource.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "foundation/VibrateSystem.h"
#include "player/PlayerManager.h"
#include "screens/ConfirmationWindow.h"
#include "screens/PauseUI.h"
#include "screens/SoundSystem.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(GameOverUI);
// The revive is paid through this object and not by a bare Raise, because the result of Spend
// tells ContinueMoneyButtonClick whether the coins were taken.
static const MoneySource reviveCost{GameOverUI::OnRemoveMoney, MoneyKind::Spent};
static const MoneySource boughtCoins{GameOverUI::OnAddInAppMoney, MoneyKind::InApp};

namespace {

constexpr float ABTestDelay = 3.0f;
constexpr float BuyHintPopTime = 0.3f;
// The elements leave in this order when the window closes: the menu button first, the
// continue button last.
constexpr float LoadOutDelay = 0.15f;
constexpr float MenuOutDelay = 0.1f;
constexpr float ContinueOutDelay = 0.2f;
constexpr float LoadInDelay = 0.2f;
constexpr float MenuInDelay = 0.4f;

// Offsets from an element's home, not positions: with SlideDistance at 2000, a home at y = 300
// becomes y = 2300 with Up and y = -1700 with Down.
const Vector3 Up{0.0f, GameOverUI::SlideDistance, 0.0f};
const Vector3 Down{0.0f, -GameOverUI::SlideDistance, 0.0f};

// Falls back to the key itself while the services are not installed, so the texts can still be
// built.
std::string Localized(const char* key) { return Services::Installed() ? Services::Localization().Get(key) : key; }

void ClickAndPulse() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (VibrateSystem* vibrate = VibrateSystem::Instance()) vibrate->TryToPulse(HapticPulseTypes::Light);
}

// Without a save system the balance counts as 0, which is below the revive price, so the window
// then takes its too-few-coins path.
int CurrentMoney() {
    const SaveSystem* save = SaveSystem::Instance();
    return save ? save->GetMoney() : 0;
}

// A missing service or an advert that is not ready is skipped, so the reload and the trip to the
// menu go on without one.
void TryInterstitial(InterstitialPlacementTypes placement) {
    AdsSystem* ads = AdsSystem::Instance();
    if (ads && ads->IsReadyToShowInterstitial()) ads->TryToShowInterstitial(placement);
}

} // namespace

void GameOverUI::Describe(TypeBuilder<GameOverUI>& t) {
    t.Field("_canvas", &GameOverUI::_canvas)
        .Field("_raycaster", &GameOverUI::_raycaster)
        .Field("_confirmationWindow", &GameOverUI::_confirmationWindow)
        .Field("_paymentBlockerTemplate", &GameOverUI::_paymentBlockerTemplate)
        .Field("_gameOverLogo", &GameOverUI::_gameOverLogo)
        .Field("_survivedText", &GameOverUI::_survivedText)
        .Field("_continueButton", &GameOverUI::_continueButton)
        .Field("_continueMoneyButton", &GameOverUI::_continueMoneyButton)
        .Field("_loadButton", &GameOverUI::_loadButton)
        .Field("_menuButton", &GameOverUI::_menuButton)
        .Field("_buyMoneyButton", &GameOverUI::_buyMoneyButton)
        .Field("_continueMoneyPriceText", &GameOverUI::_continueMoneyPriceText)
        .Field("_continueMoneyYouHaveText", &GameOverUI::_continueMoneyYouHaveText)
        .Field("_buyMoneyText", &GameOverUI::_buyMoneyText)
        .Field("_moneyPriceText", &GameOverUI::_moneyPriceText)
        .Field("_currencyOffer", &GameOverUI::_currencyOffer)
        .ReadOnly("_isShown", &GameOverUI::IsShown)
        .ReadOnly("_isActive", &GameOverUI::IsActive);
    t.Method("ContinueMoneyButtonClick", &GameOverUI::ContinueMoneyButtonClick);
    t.Method("BuyCurrencyButtonClick", &GameOverUI::BuyCurrencyButtonClick);
    t.Method("LoadButtonClick", &GameOverUI::LoadButtonClick);
    t.Method("MenuButtonClick", &GameOverUI::MenuButtonClick);
    // Awake's Invoke names this method by the same string, so the two spellings must stay equal.
    t.Method("GetABTestReviveAccess", &GameOverUI::GetABTestReviveAccess);
}

void GameOverUI::Awake() {
    // Generic because the header and the survived text are Text handles while the buttons are
    // GameObject handles. An unset handle gives a Slide without a target, which Place and SlideTo
    // skip.
    auto home = [](auto& handle) {
        Slide slide;
        if (handle) {
            // The panel starts switched off, so its widgets have not been placed yet.
            if (auto* rect = handle->GetTransform().GetGameObject().template GetComponent<RectTransform>()) rect->Sync();
            slide.target = Handle<Transform>(&handle->GetTransform());
            // Must be read after the Sync above: a position taken earlier would become the home
            // that every later slide returns to.
            slide.home = handle->GetTransform().LocalPosition();
        }
        return slide;
    };
    _gameOverHeaderPos = home(_gameOverLogo);
    _survivedTextPos = home(_survivedText);
    _continueButtonPos = home(_continueButton);
    _continueMoneyButtonPos = home(_continueMoneyButton);
    _loadButtonPos = home(_loadButton);
    _menuButtonPos = home(_menuButton);
    ShowCanvas(false);
    Invoke("GetABTestReviveAccess", ABTestDelay);
}

// The canvas and its raycaster are switched together, so what is drawn and what takes input stay
// in step. The window's object itself is not touched.
void GameOverUI::ShowCanvas(bool shown) {
    if (_canvas) _canvas->SetEnabled(shown);
    if (_raycaster) _raycaster->SetEnabled(shown);
}

std::string GameOverUI::SurvivedText(int day, int hour, int minute) {
    // The width of 2 pads but does not cut: day 3 prints as 03, while day 120 prints in full as
    // 120.
    return fmt::format("{} {:02}{} {:02}{} {:02}{}", Localized("Menu_SurvivedTime"), day, Localized("Menu_Daysd"), hour,
                       Localized("Menu_Hoursh"), minute, Localized("Menu_Minutes"));
}

// --- Opening and closing ----------------------------------------------------------------------

void GameOverUI::Init() {
    ShowCanvas(true);
    Window::Init();
    if (_survivedText) {
        const TimeSystem* clock = TimeSystem::Instance();
        _survivedText->SetText(clock ? SurvivedText(clock->ActiveDay(), clock->ActiveHour(), clock->ActiveMinute())
                                     : SurvivedText(0, 0, 0));
    }
    // Elements jump off screen before their slides start, so an opening begins from the same
    // layout whatever the last closing left behind.
    Place(_gameOverHeaderPos, Up);
    Place(_survivedTextPos, Up);
    Place(_loadButtonPos, Down);
    Place(_menuButtonPos, Down);
    // Both buttons follow the one flag, so only one of them is active. ContinueSlide chooses by
    // the same flag and has to agree with this.
    if (_continueMoneyButton) _continueMoneyButton->SetActive(_useMoneyForContinue);
    if (_continueButton) _continueButton->SetActive(!_useMoneyForContinue);
    SlideTo(_gameOverHeaderPos, Vector3(0), 0.0f);
    SlideTo(_survivedTextPos, Vector3(0), 0.0f);
    // The entrance is staggered: header and text start at once, the load button after 0.2 s and
    // the menu button after 0.4 s. With a SlideTime of 0.4 s the menu button settles about 0.8 s
    // after the opening.
    SlideTo(_loadButtonPos, Vector3(0), LoadInDelay);
    SlideTo(_menuButtonPos, Vector3(0), MenuInDelay);
    if (_useMoneyForContinue) ShowMoneyVariant();
    else {
        Place(_continueButtonPos, Down);
        SlideTo(_continueButtonPos, Vector3(0), 0.0f);
    }
    // Dropping the old connection first keeps a second opening from stacking another one, which
    // would run LoadLastSave twice for one approval.
    _dialogWiring.Reset();
    if (_confirmationWindow) _dialogWiring.Add(_confirmationWindow->OnApprove, this, &GameOverUI::LoadLastSave);
    _isActive = true;
}

void GameOverUI::ShowMoneyVariant() {
    Place(_continueMoneyButtonPos, Down);
    SlideTo(_continueMoneyButtonPos, Vector3(0), 0.0f);
    if (_continueMoneyPriceText) _continueMoneyPriceText->SetText(std::to_string(ContinueMoneyPrice));
    ShowBalance();
    // An equal balance is enough: with a price of 10, holding 10 coins hides the buy button, while
    // 9 goes on to the store offer.
    if (CurrentMoney() >= ContinueMoneyPrice) {
        Log::Info("Денег на ревайв хватает");
        if (_buyMoneyButton) _buyMoneyButton->SetActive(false);
        return;
    }
    Log::Info("Денег на ревайв не хватает");
    const InternetConnectionSystem* net = InternetConnectionSystem::Instance();
    // Offline the store could not sell anything: the buy button keeps the state it had.
    if (!net || !net->ConnectionStatus()) return;
    if (_buyMoneyButton) _buyMoneyButton->SetActive(true);
    if (!_currencyOffer) {
        Log::Warning("The game-over window has no coin good to sell; its buy button shows no offer");
        return;
    }
    if (_buyMoneyText) _buyMoneyText->SetText(Localized("Menu_Buy") + " " + std::to_string(_currencyOffer->CurrencyCount));
    const InAppSystem* iap = InAppSystem::Instance();
    // Without a store the price is blanked, so no price from an earlier opening stays on show.
    if (_moneyPriceText) _moneyPriceText->SetText(iap ? iap->LocalizedPrice(_currencyOffer->InAppProductName) : "");
}

// Reads the balance anew on each call, since both the opening and a finished purchase use it.
void GameOverUI::ShowBalance() {
    if (_continueMoneyYouHaveText)
        _continueMoneyYouHaveText->SetText(Localized("Menu_GameOver_YouHave") + " " + std::to_string(CurrentMoney()));
}

void GameOverUI::Hide() {
    // A closed window stops here, so a repeated call does not run Window::Hide a second time.
    if (!_isActive) return;
    Window::Hide();
    SlideOut();
    _dialogWiring.Reset();
    _isActive = false;
    ShowCanvas(false);
}

GameOverUI::Slide& GameOverUI::ContinueSlide() { return _useMoneyForContinue ? _continueMoneyButtonPos : _continueButtonPos; }

void GameOverUI::SlideOut() {
    SlideTo(_gameOverHeaderPos, Up, 0.0f);
    SlideTo(_survivedTextPos, Up, 0.0f);
    SlideTo(_loadButtonPos, Down, LoadOutDelay);
    SlideTo(_menuButtonPos, Down, MenuOutDelay);
    SlideTo(ContinueSlide(), Down, ContinueOutDelay);
}

void GameOverUI::Place(const Slide& slide, Vector3 offset) {
    if (slide.target) slide.target->SetLocalPosition(slide.home + offset);
}

// The end point is always the home plus the offset, so a zero offset brings an element home, and
// Up or Down sends it away. The movement takes SlideTime on top of the delay.
void GameOverUI::SlideTo(const Slide& slide, Vector3 offset, float delay) {
    if (slide.target)
        StartRoutine(BraskLibrary::LocalSmoothMovementWithDelay(delay, slide.target, slide.home + offset, SlideTime));
}

// --- The revive -------------------------------------------------------------------------------

void GameOverUI::ContinueMoneyButtonClick() {
    if (!_isActive) return;
    ClickAndPulse();
    // This test is for the player's benefit: a short balance pops the buy button as a hint and
    // spends nothing. Spend below still has the last word on the payment.
    if (CurrentMoney() < ContinueMoneyPrice) {
        Log::Info("Денег на ревайв не хватает");
        if (_buyMoneyButton) StartRoutine(BraskLibrary::PopScale(&_buyMoneyButton->GetTransform(), BuyHintPopTime, true));
        return;
    }
    Log::Info("Денег на ревайв хватает");
    // The revive follows only coins the money record really took.
    if (!reviveCost.Spend(ContinueMoneyPrice)) return;
    // Raised only once the payment went through, so a refused one leaves no analytics row.
    OnBuyReviveWithGameCurrency.Raise(_currencyOffer, ContinueMoneyPrice);
    Revive();
}

// Repeats the closing steps instead of calling Hide, because Hide always runs Window::Hide, and
// here that must wait until it is known whether the pause window opened.
void GameOverUI::Revive() {
    SlideOut();
    _dialogWiring.Reset();
    _isActive = false;
    ShowCanvas(false);
    // Play goes on through the pause window's continue. Where that window cannot open (a tutorial
    // scene), nothing would ever resume the game, so the revive resumes it at once.
    PlayerManager* player = PlayerManager::Instance();
    PauseUI* pause = player ? player->PauseUI() : nullptr;
    if (pause) pause->Init();
    if (!pause || !pause->IsActive()) Window::Hide();
    // Raised last, so listeners find this window closed and the choice between pausing and
    // resuming already made.
    OnRevive.Raise();
}

// --- Coins from the store ---------------------------------------------------------------------

void GameOverUI::BuyCurrencyButtonClick() {
    if (!_isActive) return;
    InAppSystem* iap = InAppSystem::Instance();
    if (!iap || !_currencyOffer) {
        Log::Warning("The game-over window cannot sell coins: {}", iap ? "it has no coin good" : "there is no store");
        return;
    }
    // Created before Buy is called, so the blocker already exists when the store starts its work.
    PaymentBlockerUI::Create(_paymentBlockerTemplate);
    // The callback gets a handle and not the bare window, since the answer may come after the
    // window is gone. The good is captured as well, so the answer credits the one that was asked
    // for even if _currencyOffer changes meanwhile.
    Handle<GameOverUI> self(this);
    GoodDataObject* good = _currencyOffer;
    iap->Buy(good->InAppProductName, [self, good](bool success) { MoneyBoughtCallback(self, good, success); });
    ClickAndPulse();
}

void GameOverUI::MoneyBoughtCallback(Handle<GameOverUI> window, GoodDataObject* good, bool success) {
    // A failed purchase ends here: nothing is granted, reported or saved.
    if (!success || !good) return;
    const std::string name(EnumName(good->LocalName));
    // Has to come before the save and ShowBalance below: this event carries the coins to the money
    // record, and an earlier save would write the old balance.
    OnAddInAppMoney.Raise(good->CurrencyCount);
    OnBuyCurrencyWithInApp.Raise(good->CurrencyCount, "InApp", name);
    OnInApp.Raise("USD", TruncatedPrice(good->Price), std::string(EnumName(good->GoodType)), name, "cart");
    if (AdsSystem* ads = AdsSystem::Instance()) ads->OnPurchase(InAppSystem::CoinsPurchaseFactor, false);
    // Bought coins are written at once, as every purchase is.
    if (SaveSystem* save = SaveSystem::Instance()) save->PlayerProgressSave();
    if (GameOverUI* open = window.Get()) open->ShowBalance();
}

// --- Reload and the menu ----------------------------------------------------------------------

void GameOverUI::LoadButtonClick() {
    if (!_isActive || !_confirmationWindow) return;
    // Only asks the question. The reload itself happens in LoadLastSave, which Init connected to
    // the window's OnApprove.
    _confirmationWindow->Init(ConfirmationTypes::LoadAfterGameOver, "", false);
    ClickAndPulse();
}

void GameOverUI::LoadLastSave() {
    if (!_isActive) return;
    TryInterstitial(InterstitialPlacementTypes::OnReloadSaveOnGameOver);
    // This runs inside the question's OnApprove raise, so Hide drops the very connection that made
    // the call, and a further approval would also fail the _isActive check above.
    Hide();
    if (SaveSystem* save = SaveSystem::Instance()) save->TryToLoadScene();
}

void GameOverUI::MenuButtonClick() {
    if (!_isActive) return;
    // Hiding first clears _isActive, so a second click on the way out is ignored.
    Hide();
    ClickAndPulse();
    ApproveExitToMenu();
}

void GameOverUI::ApproveExitToMenu() {
    TryInterstitial(InterstitialPlacementTypes::OnExitToMenuFromGameOver);
    GameController::DeinitializeEvents();
    // The scene's singletons go with it, as on every trip, so the menu's own controller registers.
    if (SaveSystem* save = SaveSystem::Instance()) save->ClearInstances();
    SceneManager::LoadScene("Main_Menu");
}

} // namespace fp
