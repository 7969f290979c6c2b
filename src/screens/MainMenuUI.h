// Frostpath: the main menu, the hub between games. It continues the saved game, starts a new one
// (asking first when that wipes a save, with the choice of the tutorial), links the players' chat
// and quits; Escape asks to quit. The menu has no scene clock or pause: it starts its own trips.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <cstdint>
#include <string>

namespace fp {

class ConfirmationWindow;
class SettingsUI;
class Text;

class MainMenuUI : public Component {
    FP_TYPE(MainMenuUI, Component)
public:
    void NewGameClick();
    void LoadGameClick();
    void ExitClick();
    void OnChatButtonClick();
    // Opens the settings screen over the menu; it shows the menu again when left.
    void SettingsClick();
    void Show();

    bool MenuIsOpen() const { return _menuIsOpen; }
    // The scene the last trip went to (empty before one).
    const std::string& NextSceneName() const { return _nextSceneName; }

    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<MainMenuUI>& t);

    Handle<ConfirmationWindow> _confirmationWindow;
    Handle<GameObject> _loadGameButton;
    Handle<Text> _versionText;
    Handle<SettingsUI> _settingsUI;

private:
    void StartNewGame();
    void UpdateTutorialState(bool tutorial) { _isTutorialActive = tutorial; }
    void CancelStartNewGame();
    void ExitGame();
    void CancelExit();
    // The trip's record; the loading scene, started before, opens TransiteTime after its start.
    void Travel(const std::string& scene);
    static void ClickAndPulse();

    bool _menuIsOpen = false;
    bool _isTutorialActive = false;
    std::string _nextSceneName;
    // The Escape that leaves the settings screen must not also ask to quit.
    int64_t _shownFrame = -1;
    EventConnections _dialogWiring;
};

} // namespace fp
