/*
 * Runs the pause window: opening, live settings, saving, leaving, and the links for chat and bug
 * reports. Init opens it and Hide closes it, with _isActive as the gate that most handlers test
 * first. Switches and slider write straight into Settings, and Leave stores them when the player
 * continues or goes to the shop. Exit and teleport first pass through Ask, which ties the shared
 * confirmation window to one pair of answers. Escape is handled across two phases, LateUpdate
 * preparing the permission that the next Update uses.
 */
#include "screens/PauseUI.h"

#include "economy/AdsSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/services/ExternalLink.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "foundation/GameController.h"
#include "foundation/SaveSystem.h"
#include "foundation/Settings.h"
#include "foundation/TimeSystem.h"
#include "foundation/VibrateSystem.h"
#include "items/InventoryView.h"
#include "player/PlayerManager.h"
#include "screens/ConfirmationWindow.h"
#include "screens/GameUI.h"
#include "screens/SettingsUI.h"
#include "screens/SoundSystem.h"
#include "screens/SwitchButton.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(PauseUI);

namespace {

constexpr const char* ApplicationVersion = "1.0";
constexpr float InterstitialCheckDelay = 0.5f;

// Falls back to the key itself when no services are installed, so labels and mail texts are still
// filled.
std::string Localized(const char* key) { return Services::Installed() ? Services::Localization().Get(key) : key; }

bool TutorialRuns() {
    const GameController* game = GameController::Instance();
    return game && game->IsTutorial;
}

} // namespace

void PauseUI::Describe(TypeBuilder<PauseUI>& t) {
    t.Field("_canvas", &PauseUI::_canvas)
        .Field("_raycaster", &PauseUI::_raycaster)
        .Field("_confirmationWindow", &PauseUI::_confirmationWindow)
        .Field("_soundSwitch", &PauseUI::_soundSwitch)
        .Field("_vibrateSwitch", &PauseUI::_vibrateSwitch)
        .Field("_musicSwitch", &PauseUI::_musicSwitch)
        .Field("_slider", &PauseUI::_slider)
        .Field("_sensivityValueText", &PauseUI::_sensivityValueText)
        .Field("_saveButton", &PauseUI::_saveButton)
        .Field("_saveDoneMessage", &PauseUI::_saveDoneMessage)
        .Field("_surviveText", &PauseUI::_surviveText)
        .Field("_settingsUI", &PauseUI::_settingsUI)
        .ReadOnly("_isActive", &PauseUI::IsActive);
    t.Method("SaveButtonClick", &PauseUI::SaveButtonClick);
    t.Method("ContinueButtonClick", &PauseUI::ContinueButtonClick);
    t.Method("ExitButtonClick", &PauseUI::ExitButtonClick);
    t.Method("OnStuckButtonClick", &PauseUI::OnStuckButtonClick);
    t.Method("OnChatButtonClick", &PauseUI::OnChatButtonClick);
    t.Method("OnShopButtonClick", &PauseUI::OnShopButtonClick);
    t.Method("BugReportButtonClick", &PauseUI::BugReportButtonClick);
    t.Method("OnSliderChanged", &PauseUI::OnSliderChanged);
    t.Method("SettingsButtonClick", &PauseUI::SettingsButtonClick);
    // Registered because closing the pause schedules it by name alone; this string and those in
    // the Invoke calls have to stay the same.
    t.Method("CheckPauseInterstitial", &PauseUI::CheckPauseInterstitial);
}

void PauseUI::Awake() { ShowCanvas(false); }

void PauseUI::ShowCanvas(bool shown) {
    if (_canvas) _canvas->SetEnabled(shown);
    if (_raycaster) _raycaster->SetEnabled(shown);
}

// --- Escape on the desktop --------------------------------------------------------------------

bool PauseUI::TakesEscape() {
    const PlayerManager* player = PlayerManager::Instance();
    // Matches Init, which refuses to open during the tutorial.
    return player && player->PauseUI() && !TutorialRuns();
}

void PauseUI::Update() {
    if (!Input::GetKeyDown("Escape")) return;
    // The open settings screen takes Escape itself.
    if ((_settingsUI && _settingsUI->IsOpen()) || Time::frameCount() == _settingsLeftFrame) return;
    if (_isActive) {
        // Escape answers an open question with no, as the No button would.
        if (_confirmationWindow && _confirmationWindow->IsOpen()) _confirmationWindow->Cancel();
        else ContinueButtonClick();
    } else if (_escapeMayOpen) {
        Init();
    }
}

// Takes the permission at the end of the frame, for the next frame's Update. If Escape closes the
// inventory in some other Update, _escapeMayOpen still holds the earlier false, so that press does
// not open the pause as well, whichever Update ran first. A missing inventory, HUD or clock does
// not block opening.
void PauseUI::LateUpdate() {
    const PlayerManager* player = PlayerManager::Instance();
    const InventoryView* inventory = player ? player->InventoryWindow() : nullptr;
    const GameUI* hud = player ? player->GameUI() : _gameUI;
    const bool inventoryOpen = inventory && inventory->IsOpen();
    const bool hudFree = !hud || hud->ButtonsShown();
    const TimeSystem* clock = TimeSystem::Instance();
    const bool clockRuns = !clock || clock->TimeScale() > 0.0f;
    _escapeMayOpen = !_isActive && !inventoryOpen && hudFree && clockRuns;
}

// --- Opening and closing ----------------------------------------------------------------------

void PauseUI::Init() {
    if (TutorialRuns() || _isActive) return;
    ShowCanvas(true);
    Window::Init();
    // Undoes TrySave, which swaps the button for the message, so each opening allows a new save.
    if (_saveButton) _saveButton->SetActive(true);
    if (_saveDoneMessage) _saveDoneMessage->SetActive(false);
    ShowLiveSettings();
    if (_surviveText) _surviveText->SetText(SurvivedTime());
    // Set last: while the controls are being filled, OnSliderChanged and FlipSetting still see an
    // inactive window and change nothing.
    _isActive = true;
}

void PauseUI::ShowLiveSettings() {
    // Detached before SetState. On the way back from the settings screen _isActive is already
    // true, so only this keeps a state change from being taken for a tap, and it also prevents
    // double connections.
    _switchWiring.Reset();
    if (Settings* settings = Settings::Instance()) {
        if (_soundSwitch) _soundSwitch->SetState(settings->Data.Sound);
        if (_vibrateSwitch) _vibrateSwitch->SetState(settings->Data.Vibrate);
        if (_musicSwitch) _musicSwitch->SetState(settings->Data.Music);
        if (_slider) {
            // Set without notifying, so showing the stored level does not come back through
            // OnSliderChanged.
            _slider->SetValueWithoutNotify(static_cast<float>(settings->Data.SensivityLevel));
            if (_sensivityValueText) _sensivityValueText->SetText(std::to_string(static_cast<int>(_slider->Value())));
        }
    }
    // Attached after the states are set, so showing the live settings toggles nothing.
    if (_soundSwitch) _switchWiring.Add(_soundSwitch->Click, this, &PauseUI::OnSoundButtonClick);
    if (_vibrateSwitch) _switchWiring.Add(_vibrateSwitch->Click, this, &PauseUI::OnVibrateButtonClick);
    if (_musicSwitch) _switchWiring.Add(_musicSwitch->Click, this, &PauseUI::OnMusicButtonClick);
}

void PauseUI::SettingsButtonClick() {
    if (!_isActive || !_settingsUI || _settingsUI->IsOpen()) return;
    Click();
    // Dropped before it is added, so OnSettingsLeft answers once however often the settings are
    // opened.
    _settingsWiring.Reset();
    _settingsWiring.Add(_settingsUI->OnLeave, this, &PauseUI::OnSettingsLeft);
    _settingsUI->Init();
    _settingsUI->Show();
}

void PauseUI::OnSettingsLeft() {
    _settingsWiring.Reset();
    // Lets Update recognise an Escape press already used up by the settings screen in this frame.
    _settingsLeftFrame = Time::frameCount();
    ShowLiveSettings();
    // The sound and music may have changed on the settings screen, and the look with them.
    OnChangeSound.Raise();
    OnChangeSensitivity.Raise();
}

// Closes the window only; storing the settings and raising OnClosePauseWindow belong to Leave. The
// guard makes a second call harmless.
void PauseUI::Hide() {
    if (!_isActive) return;
    Window::Hide();
    if (_saveDoneMessage) _saveDoneMessage->SetActive(false);
    _switchWiring.Reset();
    _isActive = false;
    ShowCanvas(false);
}

// Day 3 at 7:05 gives 03, 07 and 05, each followed by its localized unit. Without a clock all
// three are 00.
std::string PauseUI::SurvivedTime() const {
    const TimeSystem* clock = TimeSystem::Instance();
    const int day = clock ? clock->ActiveDay() : 0;
    const int hour = clock ? clock->ActiveHour() : 0;
    const int minute = clock ? clock->ActiveMinute() : 0;
    return fmt::format("{} {:02}{} {:02}{} {:02}{}", Localized("Menu_SurviveTime"), day, Localized("Menu_Daysd"), hour,
                       Localized("Menu_Hoursh"), minute, Localized("Menu_Minutes"));
}

// --- Switches and the slider ------------------------------------------------------------------

void PauseUI::FlipSetting(bool& setting, bool soundChanged) {
    // `setting` refers to a field of the live Settings data, so the flip counts at once but is not
    // stored until Leave saves. OnChangeSound is raised for sound and music, not for vibration.
    if (!_isActive) return;
    setting = !setting;
    // The click and the pulse already obey the new value.
    Click();
    LightPulse();
    if (soundChanged) OnChangeSound.Raise();
}

void PauseUI::OnSoundButtonClick() {
    if (Settings* settings = Settings::Instance()) FlipSetting(settings->Data.Sound, true);
}

void PauseUI::OnMusicButtonClick() {
    if (Settings* settings = Settings::Instance()) FlipSetting(settings->Data.Music, true);
}

void PauseUI::OnVibrateButtonClick() {
    if (Settings* settings = Settings::Instance()) FlipSetting(settings->Data.Vibrate, false);
}

void PauseUI::OnSliderChanged() {
    if (!_isActive || !_slider) return;
    // The fraction is cut off, so 7.9 is shown and kept as 7. Listeners hear of the new level
    // later, when Leave raises OnChangeSensitivity.
    const int level = static_cast<int>(_slider->Value());
    if (_sensivityValueText) _sensivityValueText->SetText(std::to_string(level));
    if (Settings* settings = Settings::Instance()) settings->Data.SensivityLevel = level;
}

// --- Buttons ----------------------------------------------------------------------------------

void PauseUI::TrySave() {
    // Saves at most once per opening: the first call hides the button, and later calls, including
    // those from the chat and bug report buttons, stop here until Init shows it again.
    if (!_isActive || !_saveButton || !_saveButton->ActiveInHierarchy()) return;
    if (_saveDoneMessage) _saveDoneMessage->SetActive(true);
    _saveButton->SetActive(false);
    if (SaveSystem* save = SaveSystem::Instance()) save->Save(false, false);
}

void PauseUI::SaveButtonClick() {
    if (!_isActive) return;
    TrySave();
    Click();
}

// The shared way out for continue, shop and teleport. It has no guard of its own, so callers test
// _isActive first. The close event comes after Hide, so its listeners find the window already
// inactive.
void PauseUI::Leave() {
    OnChangeSensitivity.Raise();
    if (Settings* settings = Settings::Instance()) settings->Save();
    Hide();
    OnClosePauseWindow.Raise();
}

void PauseUI::ContinueButtonClick() {
    if (!_isActive) return;
    Leave();
    // Half a second after closing; the readiness of the advert is judged then, not now.
    Invoke("CheckPauseInterstitial", InterstitialCheckDelay);
    Click();
}

void PauseUI::CheckPauseInterstitial() {
    AdsSystem* ads = AdsSystem::Instance();
    if (ads && ads->IsReadyToShowInterstitial()) ads->TryToShowInterstitial(InterstitialPlacementTypes::OnExitFromPause);
}

void PauseUI::OnShopButtonClick() {
    if (!_isActive) return;
    // Leaves without scheduling the interstitial, unlike ContinueButtonClick, and closes the pause
    // before the shop is opened.
    Leave();
    Click();
    if (PlayerManager* player = PlayerManager::Instance()) player->TryOpenShop();
}

// Both questions share one confirmation window, so only the latest pair of answers may be
// attached. `approve` and `cancel` are members of this class, and each drops the wiring again when
// it runs.
void PauseUI::Ask(ConfirmationTypes question, void (PauseUI::*approve)(), void (PauseUI::*cancel)()) {
    if (!_isActive || !_confirmationWindow) return;
    // Without this, an earlier question's handler could still be attached, and a yes to the
    // teleport could also exit to the menu.
    _dialogWiring.Reset();
    _confirmationWindow->Init(question, "", false);
    _dialogWiring.Add(_confirmationWindow->OnApprove, this, approve);
    _dialogWiring.Add(_confirmationWindow->OnCancel, this, cancel);
    Click();
}

void PauseUI::ExitButtonClick() {
    Ask(ConfirmationTypes::ExitToMainMenu, &PauseUI::ApproveExitToMenu, &PauseUI::CancelExitToMenu);
}

void PauseUI::ApproveExitToMenu() {
    _dialogWiring.Reset();
    // Events and instances are cleared before the load is requested; SaveSystem is fetched through
    // its own instance, so it has to be reached before that clearing.
    GameController::DeinitializeEvents();
    // The scene's singletons go with it, as on every trip, so the menu's own controller registers.
    if (SaveSystem* save = SaveSystem::Instance()) save->ClearInstances();
    SceneManager::LoadScene("Main_Menu");
}

void PauseUI::CancelExitToMenu() { _dialogWiring.Reset(); }

void PauseUI::OnStuckButtonClick() { Ask(ConfirmationTypes::Stuck, &PauseUI::ApproveTeleport, &PauseUI::CancelTeleport); }

void PauseUI::ApproveTeleport() {
    _dialogWiring.Reset();
    // Continue without its button's click: the dialog's yes clicked already.
    if (_isActive) {
        Leave();
        Invoke("CheckPauseInterstitial", InterstitialCheckDelay);
    }
    // Raised after Leave, so the window is closed by the time listeners act, and raised even if
    // the pause was no longer active.
    OnStuckedTeleport.Raise();
}

void PauseUI::CancelTeleport() { _dialogWiring.Reset(); }

void PauseUI::OnChatButtonClick() {
    if (!_isActive) return;
    // Saved before the link opens, since following it can take the player out of the game.
    TrySave();
    ExternalLink::Open(ChatInviteURL);
    Click();
    LightPulse();
}

void PauseUI::BugReportButtonClick() {
    if (!_isActive) return;
    TrySave();
    ExternalLink::Open(BugReportLink());
    Click();
}

// --- The bug report ---------------------------------------------------------------------------

std::string PauseUI::MyEscapeURL(const std::string& text) {
    // Form encoding writes a space as + and a real plus as %2B, so each + left in the result
    // stands for a space. Mail links do not read + that way, hence %20: "a b" becomes "a+b", then
    // "a%20b", while "1+1" stays "1%2B1".
    std::string escaped = ExternalLink::FormEncode(text);
    std::string out;
    out.reserve(escaped.size());
    for (const char c : escaped) {
        if (c == '+') out += "%20";
        else out += c;
    }
    return out;
}

std::string PauseUI::BugReportLink() {
    const DeviceInfo device = DeviceInfo::Current();
    const std::string subject = MyEscapeURL(Localized("Mail_BugReport_Header"));
    // Subject and body are escaped separately, before the link is joined. An & or a line break in
    // a translation or device name then stays inside its field, while the link's own ? and & keep
    // their meaning.
    const std::string body = MyEscapeURL(fmt::format(
        "{}\n\n\n\nService info:\nv. {}\nOS: {}\nDevice: {}\nProcessor: {}\nMemory: {}\nGraphic: {} {}",
        Localized("Mail_BugReport_Letter"), ApplicationVersion, device.operatingSystem, device.model, device.processor,
        device.memoryMegabytes, device.graphicsName, device.graphicsMemoryMegabytes));
    return "mailto:" + FeedbackMailAddress + "?subject=" + subject + "&body=" + body;
}

std::string PauseUI::FeedbackLink() {
    return "mailto:" + FeedbackMailAddress + "?subject=" + MyEscapeURL("Feedback") + "&body=" + MyEscapeURL("");
}

void PauseUI::Click() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
}

void PauseUI::LightPulse() {
    if (VibrateSystem* vibrate = VibrateSystem::Instance()) vibrate->TryToPulse(HapticPulseTypes::Light);
}

} // namespace fp
