// Frostpath: the settings screen, opened from the main menu and from the pause window. It edits a
// working copy of the settings record (sound, music, vibration, aim assist, frame-rate cap, look
// sensitivity, graphics quality) that becomes the live record, and is saved, when the screen is
// left by Apply or Escape; Apply also switches the graphics quality at once. The language buttons
// act at once, outside the copy. The menu's music and fire follow the copy's switches.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "foundation/Settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fp {

class AudioSource;
class Button;
class Canvas;
class CanvasRaycaster;
class Image;
class MainMenuUI;
class Slider;
class SwitchButton;
class Text;
class Transform;

class SettingsUI : public Component {
    FP_TYPE(SettingsUI, Component)
public:
    static constexpr float Alpha = 0.75f;         // the backdrop of the open screen
    static constexpr float AnimationTime = 0.4f;
    static constexpr float ApplyDelay = 0.5f;     // Apply leaves after this
    static constexpr int FpsStep = 30;            // the frame-rate slider counts in these
    static inline std::string PrivacyPolicyURL = "https://frostpath.example/privacy";
    static inline std::string TermsOfUseURL = "https://frostpath.example/terms";

    // A language button was pressed; the menu relabels itself.
    static inline Event<> OnChangeLocal;
    // The screen was left (its copy is live and saved); whoever opened it takes over again.
    Event<> OnLeave;

    struct LanguageButton {
        FP_RECORD(LanguageButton)
        Handle<Button> button;
        std::string language; // as the localization table's header names it
        static void Describe(TypeBuilder<LanguageButton>& t);
    };

    // Makes the working copy from the live record and sets the controls from it.
    void Init();
    void Show();
    void Hide();
    bool IsOpen() const { return _settingsIsOpen; }
    const Settings::SettingsData& WorkingCopy() const { return _temporarySettings; }

    // Bound in the layout.
    void OnFPSSliderChanged();
    void OnSliderChanged();
    void BugReportButtonClick();
    void OnPrivacyPolicyButtonClick();
    void OnTermsOfUseButtonClick();
    void OnApplyButton();
    // The language buttons and the quality buttons (a button's index is its level).
    void OnLanguageButtonClick(const std::string& language);
    void OnQualityButtonClick(int qualityLevel);
    // The copy becomes the live record and is saved; the screen slides out.
    void BackToMainMenu();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<SettingsUI>& t);

    Handle<Canvas> _canvas;
    Handle<CanvasRaycaster> _raycaster;
    Handle<Image> _background;
    Handle<AudioSource> _musicBackground;
    Handle<AudioSource> _bonfire;
    // Every panel slides in from three screens to the left, each with its own delay.
    Handle<Transform> _soundsPanel, _musicPanel, _vibratePanel, _autoAimPanel, _fpsPanel, _qualityPanel, _languagePanel,
        _linksPanel, _applyButtonPanel, _sensivityPanel, _bugReportButton;
    Handle<SwitchButton> _soundSwitch, _musicSwitch, _vibrateSwitch, _autoAimSwitch;
    Handle<Slider> _fpsSlider;
    Handle<Text> _fpsValueText;
    Handle<Slider> _slider;
    Handle<Text> _sensivityValueText;
    std::vector<Handle<Button>> _qualityButtons;
    std::vector<LanguageButton> _languageButtons;

private:
    struct Panel {
        Transform* transform;
        float showDelay, hideDelay;
    };
    std::vector<Panel> Panels() const;
    void ShowCanvas(bool shown);
    void UpdateBackgroundSounds(bool sound, bool music);
    void SetQualityButtons(int selected);
    void OnSoundButtonClick();
    void OnMusicButtonClick();
    void OnVibrateButtonClick();
    void OnAutoAimButtonClick();
    // The click and the pulse follow the live record until the screen is left.
    static void ClickAndPulse();

    Handle<MainMenuUI> _mainUI; // none when opened over a game
    Settings::SettingsData _temporarySettings;
    std::vector<Vector2> _homes; // anchored positions
    Vector2 _buttonsOffset{0, 0};
    bool _settingsIsOpen = false;
    int64_t _openedFrame = -1; // the Escape that opened it is not the one that leaves
    // Sliding in or out stops what the last slide left running.
    std::vector<RoutineHandle> _animations;
    void StopAnimations();
    EventConnections _switchWiring;
    EventConnections _buttonWiring;
};

} // namespace fp
