/*
 * Switches the in-game HUD on and off and passes its button presses to the player hub, the pause
 * window and event listeners. SetEvents subscribes the handlers, which work on two levels:
 * SetInteractive turns the whole canvas, while SetButtons, ShowCookButton and ShowContextButton
 * act on single objects. Init has to supply the player and the child views before presses and
 * context-button changes can reach them. The flags remember the state last asked for, and the
 * tutorial flag keeps Resume from bringing buttons back. Skipping the tutorial takes a path of its
 * own, which wipes the save and leaves the scene.
 */
#include "screens/GameUI.h"

#include "economy/AdsSystem.h"
#include "economy/ShopUI.h"
#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/OutsideServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/InternetConnectionSystem.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "foundation/VibrateSystem.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "player/InteractionView.h"
#include "player/PickupView.h"
#include "player/PlayerManager.h"
#include "player/Vision.h"
#include "progression/DailyReward.h"
#include "progression/DailyRewardWindow.h"
#include "progression/TutorialUI.h"
#include "screens/PauseUI.h"
#include "screens/SoundSystem.h"

namespace fp {
FP_REGISTER(GameUI);

void GameUI::Describe(TypeBuilder<GameUI>& t) {
    t.Field("_canvas", &GameUI::_canvas)
        .Field("_raycaster", &GameUI::_raycaster)
        .Field("_cookButton", &GameUI::_cookButton)
        .Field("_inventoryButton", &GameUI::_inventoryButton)
        .Field("_shopButton", &GameUI::_shopButton)
        .Field("_pauseButton", &GameUI::_pauseButton)
        .Field("_shopDailyRewardSign", &GameUI::_shopDailyRewardSign)
        .Field("_shopDailyRewardText", &GameUI::_shopDailyRewardText)
        .Field("_skipTutorialButton", &GameUI::_skipTutorialButton)
        .Field("_skipTutorialButtonText", &GameUI::_skipTutorialButtonText)
        .Field("_inventoryOverWeightIcon", &GameUI::_inventoryOverWeightIcon)
        .Field("_closeToOverWeightColor", &GameUI::_closeToOverWeightColor)
        .Field("_overWeightColor", &GameUI::_overWeightColor)
        .Field("_isTutorialState", &GameUI::_isTutorialState)
        .Field("_isInventoryOpen", &GameUI::_isInventoryOpen)
        .Field("_isInteractive", &GameUI::_isInteractive)
        .Field("_isShopPulsing", &GameUI::_isShopPulsing);
    // StartSceneTransition invokes LoadSceneDelay by this string, so the two must match.
    // HideShopButtonAnimation is handed to Invoke as a lambda and has no entry here.
    t.Method("OnInventoryButtonPressed", &GameUI::OnInventoryButtonPressed)
        .Method("OnShopButtonPressed", &GameUI::OnShopButtonPressed)
        .Method("OnPauseButtonPressed", &GameUI::OnPauseButtonPressed)
        .Method("OnHudShopButtonClick", &GameUI::OnHudShopButtonClick)
        .Method("OnHudPauseButtonClick", &GameUI::OnHudPauseButtonClick)
        .Method("OnCookClicked", &GameUI::OnCookClicked)
        .Method("OnSkipTutorialClick", &GameUI::OnSkipTutorialClick)
        .Method("LoadSceneDelay", &GameUI::LoadSceneDelay);
}

void GameUI::Init(PlayerManager* player) {
    _player = player;
    // Both views are looked up once and kept as handles. Where one is not found, the methods that
    // use it skip that step.
    _interactionButton = Handle<InteractionView>(GetGameObject().GetComponentInChildren<InteractionView>(true));
    _pickupView = Handle<PickupView>(GetGameObject().GetComponentInChildren<PickupView>(true));
    ShowDailyRewardSignIfDue();
}

// A sign already shown stays until the claim; the scene's own check of the calendar runs as its
// restore begins, after the HUD is made, so the end of that restore asks again.
void GameUI::ShowDailyRewardSignIfDue() {
    if (DailyReward::Collected()) return;
    if (_shopDailyRewardSign) _shopDailyRewardSign->SetActive(true);
    if (_shopDailyRewardText) _shopDailyRewardText->SetKey("DailyReward_ComeAndGetFreeReward");
}

void GameUI::OnClaimDailyReward(int) {
    // Hides only the sign object; its text key is set again the next time a gift is due. The day
    // passed in is not used.
    if (_shopDailyRewardSign) _shopDailyRewardSign->SetActive(false);
}

// --- Buttons ------------------------------------------------------------------------------

void GameUI::Pop(const Handle<GameObject>& button) {
    // A missing button is skipped, so the press handlers need no check of their own before calling
    // this.
    if (GameObject* b = button.Get()) StartRoutine(BraskLibrary::PopScale(Handle<Transform>(&b->GetTransform()), PopTime, true));
}

void GameUI::OnInventoryButtonPressed() {
    // The pop answers the press itself: it plays even when there is no player to open the
    // inventory.
    Pop(_inventoryButton);
    if (_player) _player->TryOpenInventory();
}

void GameUI::OnShopButtonPressed() {
    Pop(_shopButton);
    if (_player) _player->TryOpenShop();
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}

void GameUI::OnPauseButtonPressed() {
    if (PauseUI* pause = _player ? _player->PauseUI() : nullptr) pause->Init();
    // Raised after Init, so listeners find the pause window already asked to open. This HUD
    // listens too: OnOpenPauseUI turns it off until PauseUI::OnClosePauseWindow turns it on again.
    OnPauseClick.Raise();
}

namespace {
void Click() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
}
} // namespace

void GameUI::OnHudShopButtonClick() {
    Click();
    OnShopButtonPressed();
}

void GameUI::OnHudPauseButtonClick() {
    Click();
    OnPauseButtonPressed();
}

void GameUI::OnSkipTutorialClick() {
    Click();
    StartSceneTransition();
    // The scene stays up until the delayed load, so the button goes now and cannot start the trip
    // a second time.
    ShowSkipTutorialButton(false);
}

void GameUI::StartSceneTransition() {
    // The tutorial is stopped before the next call unwires the components' events.
    if (TutorialUI* tutorial = match::FindFirst<TutorialUI>()) tutorial->OnSkipTutorial();
    GameController::DeinitializeEvents();
    if (SaveSystem* save = SaveSystem::Instance()) {
        save->ClearSave();
        // Set after ClearSave, so the wipe cannot take the flag back.
        save->Tutorial().IsBaseTutorialPassed = true;
        // Nothing else saves before the story's first quest is done; a player who quits on the
        // way must not find the tutorial again.
        GameRecords::Save(SaveSystem::TutorialDataFilename, save->Tutorial());
    } else {
        Log::Error("The tutorial was skipped without a save system; the skip is not remembered");
    }
    // Runs after DeinitializeEvents, so that call cannot undo what is set up here.
    if (InternetConnectionSystem* connection = InternetConnectionSystem::Instance()) connection->SetCheckEvents();
    if (AdsSystem* ads = AdsSystem::Instance()) {
        ads->InitializeSDK();
        ads->EnableAds();
    }
    OutsideServices::Analytics().ProgressionEvent("Complete", SkipTutorialProgression);
    GameController::OnTransiteScene(SkipTutorialScene);
    // The wait is half the transition: if TransiteTime were 2 s, the load would come after 1 s.
    // LoadSceneDelay loads the transition scene, not SkipTutorialScene, which was handed to
    // OnTransiteScene above.
    Invoke("LoadSceneDelay", GameController::TransiteTime * 0.5f);
}

void GameUI::LoadSceneDelay() { SceneManager::LoadScene(GameController::TransitionSceneName); }

// An unset button counts as not shown.
bool GameUI::IsSkipTutorialButtonShown() const { return _skipTutorialButton && _skipTutorialButton->ActiveSelf(); }

void GameUI::ShowSkipTutorialButton(bool show) {
    if (_skipTutorialButton) _skipTutorialButton->SetActive(show);
}

// Inventory and shop share one switch and pause has its own. The flag records the request even
// where a button handle is unset.
void GameUI::SetButtons(bool inventoryAndShop, bool pause) {
    _inventoryButtonsShown = inventoryAndShop;
    if (_inventoryButton) _inventoryButton->SetActive(inventoryAndShop);
    if (_shopButton) _shopButton->SetActive(inventoryAndShop);
    if (_pauseButton) _pauseButton->SetActive(pause);
}

void GameUI::ShowCookButton(bool show) {
    _isCookButtonShown = show;
    if (_cookButton) _cookButton->SetActive(show);
}

// Switches the view's whole object, unlike the confirmation handlers, which call the view's own
// Hide and Show and leave the object active.
void GameUI::ShowContextButton(bool show) {
    if (InteractionView* button = _interactionButton.Get()) button->GetGameObject().SetActive(show);
}

// Leaves the pause button as it is, which SetButtons could not do because it sets all three.
void GameUI::HideInventoryButton() {
    _inventoryButtonsShown = false;
    if (_inventoryButton) _inventoryButton->SetActive(false);
    if (_shopButton) _shopButton->SetActive(false);
    ShowCookButton(false);
}

void GameUI::ShowInventoryButton() {
    _inventoryButtonsShown = true;
    if (_inventoryButton) _inventoryButton->SetActive(true);
    if (_shopButton) _shopButton->SetActive(true);
}

void GameUI::OnOpenInventory() {
    // The shop's opening is wired here as well, so the flag is also true while the shop is open.
    // OnFinishSkipping reads it to keep the HUD from coming back on under an open window.
    _isInventoryOpen = true;
    HideInventoryButton();
}

void GameUI::OnCloseInventory() {
    _isInventoryOpen = false;
    ShowInventoryButton();
}

// Only the canvas and raycaster change. Each button keeps its own active state, so one hidden
// earlier is still hidden when the HUD returns.
void GameUI::SetInteractive(bool on) {
    _isInteractive = on;
    if (Canvas* canvas = _canvas.Get()) canvas->SetEnabled(on);
    if (CanvasRaycaster* raycaster = _raycaster.Get()) raycaster->SetEnabled(on);
}

// The context button keeps its object; only its background and icon go, so its label's
// lesson state survives the question.
void GameUI::OnOpenCofirmationWindow() {
    // Follows the confirmation window alone: Pause and the tutorial hide buttons without touching
    // this flag, so it can be true while they are hidden.
    _buttonsShown = false;
    SetButtons(false, false);
    ShowCookButton(false);
    if (InteractionView* button = _interactionButton.Get()) button->Hide();
}

void GameUI::OnCloseConfirmationWindow() {
    Log::Debug("OnCloseConfirmationWindow");
    _buttonsShown = true;
    // The cook button was hidden for the question too, but it is not restored here; it waits for
    // its own ShowCookButton call.
    SetButtons(true, true);
    if (InteractionView* button = _interactionButton.Get()) button->Show();
}

// Between 0.9 and 1 the icon warns; at exactly 0.9 it shows but keeps whichever colour it had.
void GameUI::OnChangeWeight(float load) {
    Image* icon = _inventoryOverWeightIcon.Get();
    if (!icon) return;
    // A load of 0.85 hides the icon, and 0.95 shows it in _closeToOverWeightColor. Exactly 1.0
    // keeps that colour, and 1.05 changes it to _overWeightColor.
    icon->SetEnabled(load >= OverWeightIconLoad);
    if (load > 1.0f) icon->color = _overWeightColor;
    else if (load > OverWeightIconLoad) icon->color = _closeToOverWeightColor;
}

void GameUI::OnGameMinimized(bool minimized) {
    // Only the return to the application counts; the event for leaving it is ignored.
    if (minimized || !_player) return;
    PauseUI* pause = _player->PauseUI();
    SaveSystem* save = SaveSystem::Instance();
    const GameController* game = GameController::Instance();
    // An open pause window is left alone, so coming back neither opens it again nor raises
    // OnPauseClick twice.
    if (!pause || pause->IsActive()) return;
    if (!save || !save->Tutorial().IsBaseTutorialPassed) return;
    if (!game || game->IsTutorial || game->IsOpenShop()) return;
    // Uses the plain press and not the HUD button's handler, so no click sounds when nobody
    // clicked.
    OnPauseButtonPressed();
    if (PCInputHelper* cursor = _player->PCInput()) cursor->EnableMouseCursor();
}

void GameUI::ShowShopButtonAnimation(int) {
    // The pop is given 0.2 s while the flag stays up for 1 s, so IsShopPulsing outlasts the
    // movement.
    _isShopPulsing = true;
    Pop(_shopButton);
    Invoke("HideShopButtonAnimation", ShopPulseSeconds, [this] { HideShopButtonAnimation(); });
}

// --- Pause, events and the tutorial ---------------------------------------------------------

void GameUI::Pause() {
    // Hides the objects and leaves the canvas to SetInteractive. The two kinds of hiding add up: a
    // button is visible only when both its object and the canvas are on.
    SetButtons(false, false);
    ShowCookButton(false);
    if (PickupView* pickup = _pickupView.Get()) pickup->OnBreakPickup();
    ShowContextButton(false);
}

// The cook button waits for the look-ray to find a burning bonfire again.
void GameUI::Resume() {
    // In the tutorial the current step decides what shows, and turning everything on here would
    // reveal the shop and pause buttons too early.
    if (_isTutorialState) return;
    SetButtons(true, true);
    ShowContextButton(true);
}

void GameUI::SetEvents() {
    // Clearing first makes a repeated call harmless; otherwise each event would reach its handler
    // twice.
    _wiring.Reset();
    _wiring.Add(GameController::OnGameMinimized, this, &GameUI::OnGameMinimized);
    // The inventory's events have two handlers each: this pair turns the canvas, and the pair
    // below keeps the open flag and the button objects. The shop's events use only the second
    // pair.
    _wiring.Add(InventoryView::OnOpenInventory, this, &GameUI::OnOpenPauseUI);
    _wiring.Add(InventoryView::OnCloseInventory, this, &GameUI::OnClosePauseUI);
    _wiring.Add(InventoryView::OnOpenInventory, this, &GameUI::OnOpenInventory);
    _wiring.Add(InventoryView::OnCloseInventory, this, &GameUI::OnCloseInventory);
    _wiring.Add(InventoryManager::OnChangeWeight, this, &GameUI::OnChangeWeight);
    _wiring.Add(ShopUI::OnOpenShop, this, &GameUI::OnOpenInventory);
    _wiring.Add(ShopUI::OnCloseShop, this, &GameUI::OnCloseInventory);
    _wiring.Add(GameUI::OnPauseClick, this, &GameUI::OnOpenPauseUI);
    _wiring.Add(PauseUI::OnClosePauseWindow, this, &GameUI::OnClosePauseUI);
    _wiring.Add(TimeSystem::OnStartSkipping, this, &GameUI::OnStartSkipping);
    _wiring.Add(TimeSystem::OnFinishSkipping, this, &GameUI::OnFinishSkipping);
    _wiring.Add(Vision::OnGettingMoney, this, &GameUI::ShowShopButtonAnimation);
    _wiring.Add(DailyRewardWindow::OnClaimRewardClicked, this, &GameUI::OnClaimDailyReward);
    _wiring.Add(SaveSystem::OnFinishLoading, this, &GameUI::ShowDailyRewardSignIfDue);
}

void GameUI::OnStartTutorial() {
    ShowContextButton(false);
    SetButtons(false, false);
    ShowCookButton(false);
    // Stays set until OnFinishTutorial, and Resume leaves the buttons alone for that long.
    _isTutorialState = true;
    if (_skipTutorialButtonText) _skipTutorialButtonText->SetKey(SkipTutorialKey);
}

// The steps show the inventory button when they teach it; the shop and pause wait for the end.
void GameUI::OnUpdateTutorialState(const TutorialStateSetting& setting) {
    ShowContextButton(setting.isInteractionButtonEnabled);
    // Clears all three buttons and the shown flag first, so the step's own value has to be written
    // after it.
    SetButtons(false, false);
    _inventoryButtonsShown = setting.isInventoryButtonEnabled;
    if (_inventoryButton) _inventoryButton->SetActive(setting.isInventoryButtonEnabled);
    ShowCookButton(false);
    // Only the first tutorial scene offers the skip: past it the trip would throw away the
    // scenes already played.
    SaveSystem* save = SaveSystem::Instance();
    // A tutorial number of 0 shows the skip and 1 hides it; without a save system it is not
    // offered.
    ShowSkipTutorialButton(save && save->Tutorial().CurrentTutorialNumber <= 0);
}

void GameUI::OnFinishTutorial() {
    ShowContextButton(true);
    // Sets the buttons directly, because Resume would return early while the tutorial flag is
    // still set.
    SetButtons(true, true);
    _isTutorialState = false;
    ShowSkipTutorialButton(false);
}

} // namespace fp
