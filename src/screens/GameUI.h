// Frostpath: the in-game HUD's root. It owns the HUD buttons (inventory, shop, pause, cook, skip
// tutorial), the over-weight icon beside the inventory button and the daily-gift sign on the shop
// button, and hides and shows them as the inventory, the shop, the pause window, a confirmation,
// building, aiming, time skips and the tutorial come and go. Coming back to the application opens
// the pause window. The skip button ends the tutorial and travels to the first story location.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/ITutoriable.h"

namespace fp {

class Canvas;
class CanvasRaycaster;
class Image;
class InteractionView;
class PickupView;
class PlayerManager;
class Text;

class GameUI : public Component, public IPausable, public IEventable, public ITutoriable {
    FP_TYPE(GameUI, Component)
public:
    // At this load the icon shows; above 1 it takes the over-weight colour.
    static constexpr float OverWeightIconLoad = 0.9f;
    static constexpr float ShopPulseSeconds = 1.0f;
    static constexpr float PopTime = 0.2f;
    static constexpr const char* SkipTutorialKey = "Tutorial_SkipTutorial";
    static constexpr const char* SkipTutorialScene = "SCENE_03_1";
    // The trip's analytics name: the step after the last of the base tutorial's 49.
    static constexpr const char* SkipTutorialProgression = "49";

    Handle<GameObject> _cookButton;
    Handle<GameObject> _inventoryButton;
    Handle<GameObject> _shopButton;
    Handle<GameObject> _pauseButton;
    Handle<GameObject> _shopDailyRewardSign;
    Handle<Text> _shopDailyRewardText;
    Handle<GameObject> _skipTutorialButton;
    Handle<Text> _skipTutorialButtonText;

    // The player hub's call: stores it and finds the context button and the pick-up filler.
    void Init(PlayerManager* player);

    // Button handlers.
    void OnInventoryButtonPressed();
    void OnShopButtonPressed();
    // Opens the pause window, then tells the HUD's listeners.
    void OnPauseButtonPressed();
    // The HUD's own shop and pause buttons: the click, then the press. The presses above are also
    // made by windows that click for themselves and by the advertising service, which must not.
    void OnHudShopButtonClick();
    void OnHudPauseButtonClick();
    void OnCookClicked() { OnCookClick.Raise(); }
    // Leaves the tutorial for good: the trip below, then the button goes.
    void OnSkipTutorialClick();
    // The skip's trip: the tutorial stopped, every component unwired, the save wiped, the base
    // tutorial passed (and written at once, so a relaunch stays past it), the services the end of
    // the tutorial starts, the analytics row, and the trip to the first story location.
    void StartSceneTransition();
    // Half a trip time after StartSceneTransition: the loading scene.
    void LoadSceneDelay();

    // Building mode and the player hub: hides the inventory, shop and cook buttons; Show brings
    // back the inventory and shop ones.
    void HideInventoryButton();
    void ShowInventoryButton();
    // The inventory, the shop or aiming came and went.
    void OnOpenInventory();
    void OnCloseInventory();
    // The whole HUD off (a window covers it) and on.
    void OnOpenPauseUI() { SetInteractive(false); }
    void OnClosePauseUI() { SetInteractive(true); }
    // Around a travel question.
    void OnOpenCofirmationWindow();
    void OnCloseConfirmationWindow();
    void OnStartSkipping() { SetInteractive(false); }
    void OnFinishSkipping() {
        if (!_isInventoryOpen) SetInteractive(true);
    }
    void OnChangeWeight(float load);
    void OnGameMinimized(bool minimized);

    // The shop button pulses for a second; the amount is not used.
    void ShowShopButtonAnimation(int money);
    void HideShopButtonAnimation() { _isShopPulsing = false; }

    void ShowCookButton(bool show);
    // Today's gift waits: the sign on the shop button shows; a claim takes it away.
    void ShowDailyRewardSignIfDue();
    void OnClaimDailyReward(int day);

    bool InventoryButtonsShown() const { return _inventoryButtonsShown; }
    bool ButtonsShown() const { return _buttonsShown; }
    bool IsCookButtonShown() const { return _isCookButtonShown; }
    bool IsInventoryOpen() const { return _isInventoryOpen; }
    bool IsInteractive() const { return _isInteractive; }
    bool IsShopPulsing() const { return _isShopPulsing; }
    bool IsTutorialState() const { return _isTutorialState; }
    bool IsSkipTutorialButtonShown() const;
    PlayerManager* Player() const { return _player; }

    void Pause() override;
    void Resume() override;
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    void OnStartTutorial() override;
    void OnUpdateTutorialState(const TutorialStateSetting& setting) override;
    void OnFinishTutorial() override;
    void OnDestroy() override { ClearEvents(); }

    static inline Event<> OnCookClick;
    // The HUD's pause button was pressed (the pause window is open by then).
    static inline Event<> OnPauseClick;

    static void Describe(TypeBuilder<GameUI>& t);

private:
    void SetInteractive(bool on);
    void SetButtons(bool inventoryAndShop, bool pause);
    void ShowContextButton(bool show);
    void Pop(const Handle<GameObject>& button);
    void ShowSkipTutorialButton(bool show);

    Handle<Canvas> _canvas;
    Handle<CanvasRaycaster> _raycaster;
    Handle<Image> _inventoryOverWeightIcon;
    Color _closeToOverWeightColor{1, 0.8f, 0.2f, 1};
    Color _overWeightColor{0.9f, 0.2f, 0.2f, 1};

    PlayerManager* _player = nullptr;
    Handle<InteractionView> _interactionButton;
    Handle<PickupView> _pickupView;
    bool _isCookButtonShown = false;
    bool _inventoryButtonsShown = true;
    bool _buttonsShown = true;
    bool _isInventoryOpen = false;
    bool _isTutorialState = false;
    bool _isInteractive = true;
    bool _isShopPulsing = false;
    EventConnections _wiring;
};

} // namespace fp
