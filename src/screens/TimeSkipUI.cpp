/*
 * Runs the overlay through one showing at a time: Init fills in the texts and raises the start
 * event, Show starts the fade and the filler and books a delayed Hide, and Hide closes everything
 * and raises the finish event. _isActiveSkipping marks a showing from Init to Hide.
 * _clockSkipShown outlives an early Hide, because the clock may still be running the skip that was
 * shown. AfterInit ties that flag to the clock's events and starts the overlay hidden.
 */
#include "screens/TimeSkipUI.h"

#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "foundation/VibrateSystem.h"
#include "screens/SoundSystem.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(TimeSkipUI);

static const SaveSystem::SceneInstance timeSkipSlot{"TimeSkipUI", &TimeSkipUI::ClearInstance};

namespace {

// Indexed by the value of SkipTypes, so the order must match the enum: 0 is Craft, 1 is Sleep.
constexpr const char* Headers[] = {"TimeSkip_Crafting", "TimeSkip_Resting"};
constexpr const char* Sentences[] = {"TimeSkip_CraftTakes", "TimeSkip_RestTakes"};

// Gives back the key itself while no services are installed.
std::string Localized(const char* key) { return Services::Installed() ? Services::Localization().Get(key) : key; }

} // namespace

void TimeSkipUI::Describe(TypeBuilder<TimeSkipUI>& t) {
    t.Field("_canvas", &TimeSkipUI::_canvas)
        .Field("_raycaster", &TimeSkipUI::_raycaster)
        .Field("_background", &TimeSkipUI::_background)
        .Field("_processName", &TimeSkipUI::_processName)
        .Field("_processDesc", &TimeSkipUI::_processDesc)
        .Field("_processButton", &TimeSkipUI::_processButton)
        .Field("_processButtonText", &TimeSkipUI::_processButtonText)
        .Field("_processFiller", &TimeSkipUI::_processFiller)
        .Field("_label", &TimeSkipUI::_label)
        .Field("_minutes", &TimeSkipUI::_minutes)
        .Field("_currentType", &TimeSkipUI::_currentType)
        .Field("_isSleepTutorial", &TimeSkipUI::_isSleepTutorial)
        .ReadOnly("_isShowing", &TimeSkipUI::IsShowing);
    t.Method("OnProcessButtonClick", &TimeSkipUI::OnProcessButtonClick);
    t.Method("Hide", &TimeSkipUI::Hide);
}

void TimeSkipUI::AfterInit() {
    // Every start or end of a clock skip makes the next showing a new one's.
    _clockWiring.Add(TimeSystem::OnStartSkipping, [this] { _clockSkipShown = false; });
    _clockWiring.Add(TimeSystem::OnFinishSkipping, [this] { _clockSkipShown = false; });
    ShowCanvas(false);
    if (_background) _background->GetGameObject().SetActive(false);
}

// The connected lambdas hold this, so they must not stay attached to the clock's events once the
// overlay is gone.
void TimeSkipUI::OnDestroy() { _clockWiring.Reset(); }

void TimeSkipUI::ShowCanvas(bool shown) {
    if (_canvas) _canvas->SetEnabled(shown);
    if (_raycaster) _raycaster->SetEnabled(shown);
}

std::string TimeSkipUI::DurationText(int minutes) {
    // At 60 minutes to the hour, 125 minutes give 2 and 5, shown as 02 and 05.
    return fmt::format("{:02}{} {:02}{}", minutes / TimeSystem::MinutesInHour, Localized("Menu_Hoursh"),
                       minutes % TimeSystem::MinutesInHour, Localized("Menu_Minutes"));
}

std::string TimeSkipUI::Description(SkipTypes type, int minutes, const std::string& itemName) {
    const std::string start = Localized(Sentences[type == SkipTypes::Sleep ? 1 : 0]) + " ";
    if (type == SkipTypes::Sleep) return start + DurationText(minutes);
    return fmt::format("{}{} {} {}", start, itemName, Localized("TimeSkip_Takes"), DurationText(minutes));
}

void TimeSkipUI::Init(SkipTypes type, int minutes, const std::string& itemName) {
    if (_isActiveSkipping) return;
    const TimeSystem* clock = TimeSystem::Instance();
    // After a wake-up halfway through a sleep the clock is still in skip mode and the flag is
    // still set, so another Init ends here until the clock finishes or starts a skip.
    if (clock && clock->IsSkipMode() && _clockSkipShown) return;
    _clockSkipShown = clock && clock->IsSkipMode();

    ShowCanvas(true);
    _isActiveSkipping = true;
    // Anything but Sleep counts as Craft, which keeps the index into Headers in range.
    _currentType = type == SkipTypes::Sleep ? SkipTypes::Sleep : SkipTypes::Craft;
    _minutes = minutes;
    _label = Description(_currentType, minutes, itemName);
    if (_processName) _processName->SetText(Localized(Headers[static_cast<int>(_currentType)]));
    if (_processButton) _processButton->SetActive(_currentType == SkipTypes::Sleep && !_isSleepTutorial);
    if (_processButtonText) _processButtonText->SetKey("TimeSkip_AwakeNow");
    if (_processDesc) _processDesc->SetText(_label);
    if (_processFiller) _processFiller->SetFillAmount(0.0f);
    if (_background) {
        // Starts clear, since Show fades the alpha from here to 0.8.
        _background->color = Color(0, 0, 0, 0);
        _background->SetEnabled(true);
    }
    OnStartSkip.Raise();
    Show();
}

void TimeSkipUI::Show() {
    StopRoutine(_fade);
    StopRoutine(_filler);
    if (_background) {
        _background->GetGameObject().SetActive(true);
        _fade = StartRoutine(BraskLibrary::ChangeImageAlpha(_background, Alpha, AnimationTime));
    }
    // The bar takes as long as the delay of Hide below, so the two end together.
    if (_processFiller) _filler = StartRoutine(BraskLibrary::SmoothFillAmount(_processFiller, 1.0f, TimeSystem::SkippingProccessTime));
    // A hide still pending from a showing that ended early must not close this one.
    CancelInvoke("Hide");
    Invoke("Hide", TimeSystem::SkippingProccessTime, [this] { Hide(); });
}

void TimeSkipUI::Hide() {
    if (!_isActiveSkipping) return;
    // Cleared before the finish event, so a handler that calls Hide again does nothing and the
    // event is raised once per showing.
    _isActiveSkipping = false;
    StopRoutine(_filler);
    StopRoutine(_fade);
    if (_background) _background->GetGameObject().SetActive(false);
    ShowCanvas(false);
    OnFinishSkip.Raise();
}

void TimeSkipUI::OnProcessButtonClick() {
    // A craft can't be cut short. After an early end of a sleep, the Hide still booked finds
    // nothing shown and returns, unless a new showing has cancelled it.
    if (!_isActiveSkipping || _currentType != SkipTypes::Sleep) return;
    Hide();
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (VibrateSystem* vibrate = VibrateSystem::Instance()) vibrate->TryToPulse(HapticPulseTypes::Light);
}

} // namespace fp
