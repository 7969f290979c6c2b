/*
 * Takes a settings copy from filling the controls to writing it back. Awake records where each
 * panel rests and parks it off to the left; Init loads the copy and activates the panels, and
 * Show, which must follow it, slides them in and connects the switches. The handlers edit the copy
 * until BackToMainMenu, reached from Escape or the delayed Apply, writes it to the live record,
 * calls Hide and raises OnLeave. Panels() and _homes are matched by index, so both rely on one
 * fixed panel order. _settingsIsOpen gates leaving and most of the handlers.
 */
#include "screens/SettingsUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/render/QualitySettings.h"
#include "engine/runner/Services.h"
#include "engine/services/ExternalLink.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "foundation/BraskLibrary.h"
#include "foundation/VibrateSystem.h"
#include "screens/MainMenuUI.h"
#include "screens/PauseUI.h"
#include "screens/SoundSystem.h"
#include "screens/SwitchButton.h"

#include <algorithm>

namespace fp {

FP_REGISTER(SettingsUI);

namespace {

constexpr float ScreensAway = 3.0f;
const Color SelectedColor{0.44f, 0.66f, 0.86f, 1.0f};
const Color OfferedColor{0.23f, 0.43f, 0.65f, 1.0f};
// Panels are switched off a little after their slide out has ended.
constexpr float SwitchOffFactor = 1.1f;

// An unset panel gives null here, so callers skip it while its index in the list stays taken.
RectTransform* RectOf(Transform* t) { return t ? t->GetGameObject().GetComponent<RectTransform>() : nullptr; }

// Eases a panel to `to` in its parent after `delay`. The panels move by their anchored positions,
// which hold before the first layout, where the layout's own positions do not yet.
Routine Slide(Handle<RectTransform> rect, Vector2 to, float delay, float time) {
    if (delay > 0) co_await WaitSeconds{delay};
    // The panel may be destroyed while the routine is suspended, so the handle is tested again
    // after each wait.
    if (!rect) co_return;
    // Read after the delay, so the slide starts from where the panel stands at that moment, even
    // if an earlier slide was stopped halfway.
    const Vector2 from = rect->anchoredPosition;
    for (float t = 0; t < time; t += Time::deltaTime()) {
        if (!rect) co_return;
        const float r = t / time;
        // Smoothstep: slow at both ends, fastest in the middle. With time 0.4 and t 0.1, r is 0.25
        // and the factor 0.0625 * 2.5 = 0.156, so a quarter of the time covers about a sixth of
        // the way; at r 0.5 the factor is 0.5.
        rect->anchoredPosition = from + (to - from) * (r * r * (3 - 2 * r));
        co_await NextFrame{};
    }
    // The loop ends before r reaches 1, so this write puts the panel exactly on its target. A time
    // of zero skips the loop, and with it the division, and lands here directly.
    if (rect) rect->anchoredPosition = to;
}

} // namespace

void SettingsUI::LanguageButton::Describe(TypeBuilder<LanguageButton>& t) {
    t.Field("button", &LanguageButton::button).Field("language", &LanguageButton::language);
}

void SettingsUI::Describe(TypeBuilder<SettingsUI>& t) {
    t.Field("_canvas", &SettingsUI::_canvas)
        .Field("_raycaster", &SettingsUI::_raycaster)
        .Field("_background", &SettingsUI::_background)
        .Field("_musicBackground", &SettingsUI::_musicBackground)
        .Field("_bonfire", &SettingsUI::_bonfire)
        .Field("_soundsPanel", &SettingsUI::_soundsPanel)
        .Field("_musicPanel", &SettingsUI::_musicPanel)
        .Field("_vibratePanel", &SettingsUI::_vibratePanel)
        .Field("_autoAimPanel", &SettingsUI::_autoAimPanel)
        .Field("_fpsPanel", &SettingsUI::_fpsPanel)
        .Field("_qualityPanel", &SettingsUI::_qualityPanel)
        .Field("_languagePanel", &SettingsUI::_languagePanel)
        .Field("_linksPanel", &SettingsUI::_linksPanel)
        .Field("_applyButtonPanel", &SettingsUI::_applyButtonPanel)
        .Field("_sensivityPanel", &SettingsUI::_sensivityPanel)
        .Field("_bugReportButton", &SettingsUI::_bugReportButton)
        .Field("_soundSwitch", &SettingsUI::_soundSwitch)
        .Field("_musicSwitch", &SettingsUI::_musicSwitch)
        .Field("_vibrateSwitch", &SettingsUI::_vibrateSwitch)
        .Field("_autoAimSwitch", &SettingsUI::_autoAimSwitch)
        .Field("_fpsSlider", &SettingsUI::_fpsSlider)
        .Field("_fpsValueText", &SettingsUI::_fpsValueText)
        .Field("_slider", &SettingsUI::_slider)
        .Field("_sensivityValueText", &SettingsUI::_sensivityValueText)
        .Field("_qualityButtons", &SettingsUI::_qualityButtons)
        .Field("_languageButtons", &SettingsUI::_languageButtons)
        .ReadOnly("_settingsIsOpen", &SettingsUI::IsOpen);
    t.Method("OnFPSSliderChanged", &SettingsUI::OnFPSSliderChanged);
    t.Method("OnSliderChanged", &SettingsUI::OnSliderChanged);
    t.Method("BugReportButtonClick", &SettingsUI::BugReportButtonClick);
    t.Method("OnPrivacyPolicyButtonClick", &SettingsUI::OnPrivacyPolicyButtonClick);
    t.Method("OnTermsOfUseButtonClick", &SettingsUI::OnTermsOfUseButtonClick);
    t.Method("OnApplyButton", &SettingsUI::OnApplyButton);
    // OnApplyButton and BackToMainMenu pass this same name as a string to Invoke and CancelInvoke,
    // so a rename has to change all of them.
    t.Method("BackToMainMenu", &SettingsUI::BackToMainMenu);
}

// Rebuilt from the handles on each call, with the show delay before the hide delay. The delays
// stagger the slides: the sound panel starts after 0.02 s and arrives at 0.42 s, the apply button
// starts after 0.16 s and arrives at 0.56 s. Unset panels stay in the list as null so that index i
// keeps meaning the same panel in _homes.
std::vector<SettingsUI::Panel> SettingsUI::Panels() const {
    return {{_soundsPanel.Get(), 0.02f, 0.02f},    {_musicPanel.Get(), 0.02f, 0.02f},
            {_autoAimPanel.Get(), 0.02f, 0.04f},   {_vibratePanel.Get(), 0.04f, 0.04f},
            {_fpsPanel.Get(), 0.04f, 0.02f},       {_bugReportButton.Get(), 0.04f, 0.04f},
            {_qualityPanel.Get(), 0.06f, 0.06f},   {_sensivityPanel.Get(), 0.06f, 0.06f},
            {_languagePanel.Get(), 0.1f, 0.1f},    {_linksPanel.Get(), 0.14f, 0.14f},
            {_applyButtonPanel.Get(), 0.16f, 0.16f}};
}

// --- Creation ---------------------------------------------------------------------------------

void SettingsUI::Awake() {
    // Measured once here, and Hide uses the same value later. On a screen 1000 units wide the
    // panels park 3000 units to the left of home.
    _buttonsOffset = Vector2(ScreensAway * Screen::Size().x, 0);
    _homes.clear();
    for (const Panel& p : Panels()) {
        RectTransform* rect = RectOf(p.transform);
        // The home has to be read before the next line moves the panel. A panel without a rect
        // still gets an entry, since leaving it out would shift the homes of those after it.
        _homes.push_back(rect ? rect->anchoredPosition : Vector2(0, 0));
        if (rect) rect->anchoredPosition = _homes.back() - _buttonsOffset;
        if (p.transform) p.transform->GetGameObject().SetActive(false);
    }
    _mainUI = match::FindFirst<MainMenuUI>(true);
    if (_background) _background->SetEnabled(false);
    ShowCanvas(false);
    const Settings* settings = Settings::Instance();
    // No copy has been made yet, so this reads the live record; without a settings object both
    // count as on.
    UpdateBackgroundSounds(!settings || settings->Sound(), !settings || settings->Music());

    // These connections last until OnDestroy, unlike those of the switches, so the handlers
    // themselves check that the screen is open. The index and the language are captured by value
    // and do not depend on the loop variables afterwards.
    _buttonWiring.Reset();
    for (std::size_t i = 0; i < _qualityButtons.size(); ++i)
        if (_qualityButtons[i])
            _buttonWiring.Add(_qualityButtons[i]->onClick, [this, i] { OnQualityButtonClick(static_cast<int>(i)); });
    for (const LanguageButton& entry : _languageButtons)
        if (entry.button)
            _buttonWiring.Add(entry.button->onClick, [this, language = entry.language] { OnLanguageButtonClick(language); });
}

void SettingsUI::OnDestroy() {
    // The connected lambdas hold a raw this, so they must not outlast the component.
    _buttonWiring.Reset();
    _switchWiring.Reset();
}

void SettingsUI::ShowCanvas(bool shown) {
    if (_canvas) _canvas->SetEnabled(shown);
    if (_raycaster) _raycaster->SetEnabled(shown);
}

void SettingsUI::UpdateBackgroundSounds(bool sound, bool music) {
    // The sound switch rules over both sources, the music switch over one: sound off with music on
    // silences both, sound on with music off leaves the fire burning.
    if (_musicBackground) _musicBackground->SetEnabled(sound && music);
    if (_bonfire) _bonfire->SetEnabled(sound);
}

// --- Opening and leaving ----------------------------------------------------------------------

void SettingsUI::Init() {
    const Settings* settings = Settings::Instance();
    // Without a settings object the screen works on default values, and BackToMainMenu then has
    // nowhere to store them.
    _temporarySettings = settings ? settings->Data : Settings::SettingsData{};
    ShowCanvas(true);
    // The panels become active while still parked off screen; bringing them in is left to Show.
    for (const Panel& p : Panels())
        if (p.transform) p.transform->GetGameObject().SetActive(true);
    if (_soundSwitch) _soundSwitch->SetState(_temporarySettings.Sound);
    if (_musicSwitch) _musicSwitch->SetState(_temporarySettings.Music);
    if (_vibrateSwitch) _vibrateSwitch->SetState(_temporarySettings.Vibrate);
    if (_autoAimSwitch) _autoAimSwitch->SetState(_temporarySettings.AutoAim);
    // The slider counts in steps by whole division: 60 gives 2, and 75 would also give 2 while the
    // text still reads 75. The copy keeps its value until the slider is moved.
    if (_fpsSlider) _fpsSlider->SetValueWithoutNotify(static_cast<float>(_temporarySettings.FPS / FpsStep));
    if (_fpsValueText) _fpsValueText->SetText(std::to_string(_temporarySettings.FPS));
    SetQualityButtons(static_cast<int>(_temporarySettings.Quality));
    if (_slider) {
        _slider->SetValueWithoutNotify(static_cast<float>(_temporarySettings.SensivityLevel));
        // The label reads the slider back instead of the copy, so it agrees with the handle on
        // screen.
        if (_sensivityValueText) _sensivityValueText->SetText(std::to_string(static_cast<int>(_slider->Value())));
    }
}

void SettingsUI::StopAnimations() {
    // This covers the pending switch-offs as well as the slides. If the screen reopened while one
    // was still waiting, it would deactivate a panel that had just come back.
    for (RoutineHandle h : _animations) StopRoutine(h);
    _animations.clear();
}

void SettingsUI::Show() {
    StopAnimations();
    const std::vector<Panel> panels = Panels();
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (RectTransform* rect = RectOf(panels[i].transform))
            _animations.push_back(StartRoutine(Slide(rect, _homes[i], panels[i].showDelay, AnimationTime)));
    // Attached after Init set the switches, so showing the copy flips nothing.
    _switchWiring.Reset();
    if (_soundSwitch) _switchWiring.Add(_soundSwitch->Click, this, &SettingsUI::OnSoundButtonClick);
    if (_musicSwitch) _switchWiring.Add(_musicSwitch->Click, this, &SettingsUI::OnMusicButtonClick);
    if (_vibrateSwitch) _switchWiring.Add(_vibrateSwitch->Click, this, &SettingsUI::OnVibrateButtonClick);
    if (_autoAimSwitch) _switchWiring.Add(_autoAimSwitch->Click, this, &SettingsUI::OnAutoAimButtonClick);
    _settingsIsOpen = true;
    _openedFrame = Time::frameCount();
    if (_background) {
        // The backdrop starts clear at each opening, also when the last fade out was cut short,
        // and then fades to Alpha.
        _background->color = Color(0, 0, 0, 0);
        _background->SetEnabled(true);
        _animations.push_back(StartRoutine(BraskLibrary::ChangeImageAlpha(_background, Alpha, AnimationTime)));
    }
}

// Only moves things out of sight and disconnects the switches. Storing the copy and clearing
// _settingsIsOpen are done by BackToMainMenu before it calls this.
void SettingsUI::Hide() {
    StopAnimations();
    const std::vector<Panel> panels = Panels();
    const float switchOff = SwitchOffFactor * AnimationTime;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        RectTransform* rect = RectOf(panels[i].transform);
        if (!rect) continue;
        _animations.push_back(StartRoutine(Slide(rect, _homes[i] - _buttonsOffset, panels[i].hideDelay, AnimationTime)));
        _animations.push_back(StartRoutine(BraskLibrary::Deactivate(&panels[i].transform->GetGameObject(), switchOff)));
    }
    if (_background) {
        _animations.push_back(StartRoutine(BraskLibrary::ChangeImageAlpha(_background, 0.0f, AnimationTime)));
        // The backdrop fades for 0.4 s and is disabled at 1.1 * 0.4 = 0.44 s, after the fade has
        // had its time.
        _animations.push_back(StartRoutine(BraskLibrary::ChangeImageStatus(_background, false, switchOff)));
    }
    // Disconnected at once, so a switch touched while sliding out no longer changes the copy that
    // has just been stored.
    _switchWiring.Reset();
}

void SettingsUI::Update() {
    if (_settingsIsOpen && Time::frameCount() != _openedFrame && Input::GetKeyDown("Escape")) BackToMainMenu();
}

void SettingsUI::BackToMainMenu() {
    // A second call does nothing, so the record is stored and OnLeave raised once per opening.
    if (!_settingsIsOpen) return;
    // Escape may come during Apply's delay. Without this the pending call would still fire and
    // could close a screen reopened in the meantime.
    CancelInvoke("BackToMainMenu");
    if (Settings* settings = Settings::Instance()) {
        // The whole record is replaced, so a live setting changed elsewhere while the screen was
        // open goes back to the copy's value.
        settings->Data = _temporarySettings;
        settings->Save();
    }
    // Cleared before the menu and the OnLeave listeners run, so they already find the screen
    // closed.
    _settingsIsOpen = false;
    Hide();
    if (_mainUI) _mainUI->Show();
    OnLeave.Raise();
}

// --- Controls ---------------------------------------------------------------------------------

void SettingsUI::ClickAndPulse() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (VibrateSystem* vibrate = VibrateSystem::Instance()) vibrate->TryToPulse(HapticPulseTypes::Light);
}

void SettingsUI::OnSoundButtonClick() {
    // The switch handlers flip the copy without asking the switch for its state, so the two must
    // start out equal; Init sees to that.
    _temporarySettings.Sound = !_temporarySettings.Sound;
    UpdateBackgroundSounds(_temporarySettings.Sound, _temporarySettings.Music);
    ClickAndPulse();
}

void SettingsUI::OnMusicButtonClick() {
    _temporarySettings.Music = !_temporarySettings.Music;
    UpdateBackgroundSounds(_temporarySettings.Sound, _temporarySettings.Music);
    ClickAndPulse();
}

void SettingsUI::OnVibrateButtonClick() {
    _temporarySettings.Vibrate = !_temporarySettings.Vibrate;
    ClickAndPulse();
}

void SettingsUI::OnAutoAimButtonClick() {
    _temporarySettings.AutoAim = !_temporarySettings.AutoAim;
    ClickAndPulse();
}

void SettingsUI::OnFPSSliderChanged() {
    if (!_settingsIsOpen || !_fpsSlider) return;
    // Multiplied before the cut to a whole number: slider value 2 gives 60, and 1.5 would give 45,
    // not 30.
    _temporarySettings.FPS = static_cast<int>(_fpsSlider->Value() * FpsStep);
    if (_fpsValueText) _fpsValueText->SetText(std::to_string(_temporarySettings.FPS));
}

void SettingsUI::OnSliderChanged() {
    if (!_settingsIsOpen || !_slider) return;
    _temporarySettings.SensivityLevel = static_cast<int>(_slider->Value());
    if (_sensivityValueText) _sensivityValueText->SetText(std::to_string(_temporarySettings.SensivityLevel));
}

// Locks the button of the selected level and frees the others. A value that matches no index
// leaves them all on offer.
void SettingsUI::SetQualityButtons(int selected) {
    for (std::size_t i = 0; i < _qualityButtons.size(); ++i) {
        Button* button = _qualityButtons[i].Get();
        if (!button) continue;
        const bool chosen = static_cast<int>(i) == selected;
        button->interactable = !chosen;
        // The chosen level is the one lit, as it is the one not offered.
        if (Image* image = button->GetGameObject().GetComponent<Image>()) image->color = chosen ? SelectedColor : OfferedColor;
    }
}

void SettingsUI::OnQualityButtonClick(int qualityLevel) {
    if (!_settingsIsOpen) return;
    // The clamp keeps a button beyond the last level from producing an invalid enum value; it
    // would choose Ultra. Just the copy changes here, and the renderer waits for Apply.
    _temporarySettings.Quality = static_cast<QualityTypes>(std::clamp(qualityLevel, 0, static_cast<int>(QualityTypes::Ultra)));
    SetQualityButtons(static_cast<int>(_temporarySettings.Quality));
    ClickAndPulse();
}

void SettingsUI::OnLanguageButtonClick(const std::string& language) {
    if (!_settingsIsOpen || !Services::Installed()) return;
    Localization& texts = Services::Localization();
    // A false result is accepted when the language is already the current one. Otherwise the name
    // is unknown, and neither the stored preference nor the texts change.
    if (!texts.SetLanguage(language) && texts.CurrentLanguage() != language) {
        Log::Warning("Settings: the language button for '{}' names no language of the text table", language);
        return;
    }
    // The table has switched by now, so listeners of the event below read the new language.
    Services::Prefs().SetString("Language", language);
    // Keyed texts on this screen and the menu follow the table at the next layout.
    OnChangeLocal.Raise();
    ClickAndPulse();
}

void SettingsUI::BugReportButtonClick() {
    if (!_settingsIsOpen) return;
    ExternalLink::Open(PauseUI::BugReportLink());
    ClickAndPulse();
}

void SettingsUI::OnPrivacyPolicyButtonClick() {
    if (!_settingsIsOpen) return;
    ClickAndPulse();
    ExternalLink::Open(PrivacyPolicyURL);
}

void SettingsUI::OnTermsOfUseButtonClick() {
    if (!_settingsIsOpen) return;
    ClickAndPulse();
    ExternalLink::Open(TermsOfUseURL);
}

void SettingsUI::OnApplyButton() {
    if (!_settingsIsOpen) return;
    ClickAndPulse();
    Settings* settings = Settings::Instance();
    // Must run while the live record still holds the old level, before BackToMainMenu overwrites
    // it. Storing the new level straight away means a second press during the delay finds no
    // difference and does not switch again.
    if (settings && settings->Data.Quality != _temporarySettings.Quality) {
        QualitySettings::SetQualityLevel(static_cast<int>(_temporarySettings.Quality), true);
        settings->Data.Quality = _temporarySettings.Quality;
    }
    Invoke("BackToMainMenu", ApplyDelay);
}

} // namespace fp
