/*
 * Opens and closes the sleep window, writes its texts and turns button presses into static events.
 * Init shows the canvas and fills the header, recovery and shelter lines, and Hide undoes the
 * showing. The button handlers only click and raise, so resting, adverts and closing are left to
 * whoever listens. The tutorial callbacks reach the optional controls through ShowChoices.
 */
#include "screens/SleepUI.h"

#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/TimeSystem.h"
#include "screens/SoundSystem.h"
#include "world/Shelter.h"

#include <fmt/format.h>

#include <cmath>

namespace fp {

FP_REGISTER(SleepUI);

namespace {

// Without installed services the key itself is shown, so the static line builders work before
// localization is up.
std::string Localized(const char* key) { return Services::Installed() ? Services::Localization().Get(key) : key; }

void Click() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
}

} // namespace

void SleepUI::Describe(TypeBuilder<SleepUI>& t) {
    t.Field("_canvas", &SleepUI::_canvas)
        .Field("_raycaster", &SleepUI::_raycaster)
        .Field("_sleepHeaderText", &SleepUI::_sleepHeaderText)
        .Field("_timeText", &SleepUI::_timeText)
        .Field("_conditionText", &SleepUI::_conditionText)
        .Field("_sleepRVButton", &SleepUI::_sleepRVButton)
        .Field("_cancelButton", &SleepUI::_cancelButton)
        .Field("_isOpen", &SleepUI::_isOpen);
    t.Method("OnSleepButtonClick", &SleepUI::OnSleepButtonClick);
    t.Method("OnSleepRVButtonClick", &SleepUI::OnSleepRVButtonClick);
    t.Method("OnCancelButtonCLick", &SleepUI::OnCancelButtonCLick);
}

void SleepUI::Awake() {
    // A window that Init has already opened is left visible if Awake runs afterwards.
    if (!_isOpen) ShowCanvas(false);
}

void SleepUI::ShowCanvas(bool shown) {
    if (_canvas) _canvas->SetEnabled(shown);
    if (_raycaster) _raycaster->SetEnabled(shown);
}

// Splits the minutes by division and remainder: at 60 minutes to the hour, 485 gives 08 and 05.
std::string SleepUI::RecoveryLine(int minutes) {
    return fmt::format("{} {:02} {} {:02}{}", Localized("Menu_FullRecovery"), minutes / TimeSystem::MinutesInHour,
                       Localized("Menu_Hoursh"), minutes % TimeSystem::MinutesInHour, Localized("Menu_Minutes"));
}

// There is no clamp: 0.456 shows as 46%, and 1.2 would show as 120%.
std::string SleepUI::ShelterLine(float condition) {
    // Rounded half away from zero, as a whole-number format shows it.
    return fmt::format("{} {}%", Localized("Menu_ShelterStatus"), static_cast<int>(std::lround(condition * 100.0f)));
}

void SleepUI::Init(Shelter* shelter, int recoveryTime) {
    ShowCanvas(true);
    _isOpen = true;
    Window::Init();
    if (_sleepHeaderText) _sleepHeaderText->SetKey("Sleep_Header");
    if (_timeText) _timeText->SetText(RecoveryLine(recoveryTime));
    // A null shelter reads as full condition, 100%.
    if (_conditionText) _conditionText->SetText(ShelterLine(shelter ? shelter->Condition() : 1.0f));
}

void SleepUI::Hide() {
    // Cleared first, so anything Window::Hide runs already sees IsOpen() as false.
    _isOpen = false;
    Window::Hide();
    ShowCanvas(false);
}

void SleepUI::ShowChoices(bool shown) {
    for (Button* button : {_sleepRVButton.Get(), _cancelButton.Get()}) {
        if (!button) continue;
        button->interactable = shown;
        button->GetGameObject().SetActive(shown);
    }
    if (_conditionText) _conditionText->GetGameObject().SetActive(shown);
}

void SleepUI::OnSleepButtonClick() {
    Click();
    OnSleepButtonClicked.Raise();
}

void SleepUI::OnSleepRVButtonClick() {
    Click();
    // The start-of-sleep sound is wired to the plain sleep event, so this one brings only the
    // click.
    OnRVSleepButtonClicked.Raise();
}

void SleepUI::OnCancelButtonCLick() {
    Click();
    OnCancelSleepClicked.Raise();
}

} // namespace fp
