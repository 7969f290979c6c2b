// Frostpath: the HUD, as far as the look-ray and the context button use it: the cook button.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class GameUI : public Component {
    FP_TYPE(GameUI, Component)
public:
    Handle<GameObject> _cookButton;
    Handle<GameObject> _inventoryButton;

    // The player hub's calls: the HUD's buttons follow windows and building.
    void Init(class PlayerManager* player) { _player = player; }
    // Hides the inventory, shop and cook buttons; Show brings back the inventory and shop ones.
    void HideInventoryButton() {
        _inventoryButtonsShown = false;
        if (_inventoryButton) _inventoryButton->SetActive(false);
        ShowCookButton(false);
    }
    void ShowInventoryButton() {
        _inventoryButtonsShown = true;
        if (_inventoryButton) _inventoryButton->SetActive(true);
    }
    // The HUD's inventory button: opens the window through the player hub.
    void OnInventoryButtonPressed();
    void OnOpenCofirmationWindow() {
        _buttonsShown = false;
        ShowCookButton(false);
    }
    void OnCloseConfirmationWindow() { _buttonsShown = true; }
    bool InventoryButtonsShown() const { return _inventoryButtonsShown; }
    bool ButtonsShown() const { return _buttonsShown; }
    class PlayerManager* Player() const { return _player; }

    void ShowCookButton(bool show) {
        _isCookButtonShown = show;
        if (_cookButton) _cookButton->SetActive(show);
    }
    bool IsCookButtonShown() const { return _isCookButtonShown; }

    static inline Event<> OnCookClick;
    // The HUD's pause button was pressed.
    static inline Event<> OnPauseClick;

    static void Describe(TypeBuilder<GameUI>& t);

private:
    bool _isCookButtonShown = false;
    bool _inventoryButtonsShown = true;
    bool _buttonsShown = true;
    class PlayerManager* _player = nullptr;
};

} // namespace fp
