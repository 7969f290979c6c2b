// Frostpath: the pause window (the HUD's pause button, Escape on the desktop, the return to the
// foreground, before an interstitial and after a revive). Its switches and slider change the live
// settings at once; the settings record is written when the window is left through Continue or
// the shop, and the game is saved at most once per opening.
#pragma once

#include "engine/core/Event.h"
#include "foundation/Window.h"

#include <cstdint>
#include <string>

namespace fp {

class Canvas;
class CanvasRaycaster;
class ConfirmationWindow;
enum class ConfirmationTypes : int;
class GameUI;
class SettingsUI;
class GameObject;
class Slider;
class SwitchButton;
class Text;

class PauseUI : public Window {
    FP_TYPE(PauseUI, Window)
public:
    // Where the chat link and the bug-report mail go (shared with the main menu and settings).
    static inline std::string ChatInviteURL = "https://chat.frostpath.example/invite";
    static inline std::string FeedbackMailAddress = "support@frostpath.example";

    // Leaving the window may have changed the look sensitivity setting.
    static inline Event<> OnChangeSensitivity;
    // The player confirmed the stuck rescue; the window has closed.
    static inline Event<> OnStuckedTeleport;
    // The window closed and play goes on.
    static inline Event<> OnClosePauseWindow;
    // The sound or the music switch changed.
    static inline Event<> OnChangeSound;

    void SetGameUI(GameUI* gameUI) { _gameUI = gameUI; }
    GameUI* HUD() const { return _gameUI; }

    // Ignored while a tutorial scene runs or while open.
    void Init() override;
    // Ignored while closed.
    void Hide() override;
    bool IsActive() const { return _isActive; }
    // Escape belongs to the pause window wherever one can open (a game scene outside the
    // tutorial); elsewhere the look frees the cursor on it.
    static bool TakesEscape();

    void SaveButtonClick();
    void ContinueButtonClick();
    void ExitButtonClick();
    void OnStuckButtonClick();
    void OnChatButtonClick();
    void OnShopButtonClick();
    void BugReportButtonClick();
    void OnSliderChanged();
    // Opens the settings screen over the window; the window shows the settings it left.
    void SettingsButtonClick();

    // The bug report's mail link: subject and body escaped for a link.
    static std::string BugReportLink();
    // The plain feedback mail of the about window and the notes: a subject and an empty body.
    static std::string FeedbackLink();
    // Form-encoded, then every "+" as "%20", as mail programs read a link's blanks.
    static std::string MyEscapeURL(const std::string& text);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    static void Describe(TypeBuilder<PauseUI>& t);

    Handle<Canvas> _canvas;
    Handle<CanvasRaycaster> _raycaster;
    Handle<ConfirmationWindow> _confirmationWindow;
    Handle<SwitchButton> _soundSwitch;
    Handle<SwitchButton> _vibrateSwitch;
    Handle<SwitchButton> _musicSwitch;
    Handle<Slider> _slider;
    Handle<Text> _sensivityValueText;
    Handle<GameObject> _saveButton;
    Handle<GameObject> _saveDoneMessage;
    Handle<Text> _surviveText;
    Handle<SettingsUI> _settingsUI;

private:
    void ShowCanvas(bool shown);
    // The switches and the slider show the live settings; only then do their handlers listen.
    void ShowLiveSettings();
    void OnSettingsLeft();
    // Continue and the shop leave the same way.
    void Leave();
    void TrySave();
    // Each switch flips one live setting; only sound and music tell the players of sound.
    void FlipSetting(bool& setting, bool soundChanged);
    void OnSoundButtonClick();
    void OnVibrateButtonClick();
    void OnMusicButtonClick();
    // Opens the shared yes/no dialog with this window's handlers attached (and nothing else's).
    void Ask(ConfirmationTypes question, void (PauseUI::*approve)(), void (PauseUI::*cancel)());
    void ApproveExitToMenu();
    void CancelExitToMenu();
    void ApproveTeleport();
    void CancelTeleport();
    void CheckPauseInterstitial();
    std::string SurvivedTime() const;
    static void Click();
    static void LightPulse();

    GameUI* _gameUI = nullptr;
    bool _isActive = false;
    // Escape opens the window only when nothing else held the game at the end of the last frame,
    // so the Escape that closes the inventory does not open the pause window behind it.
    bool _escapeMayOpen = false;
    EventConnections _switchWiring;
    EventConnections _dialogWiring;
    EventConnections _settingsWiring;
    int64_t _settingsLeftFrame = -1; // the Escape that left the settings screen stays there
};

} // namespace fp
