#include "screens/SleepUI.h"

#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "world/Shelter.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(SleepUI);

void SleepUI::Describe(TypeBuilder<SleepUI>& t) {
    t.Field("_timeText", &SleepUI::_timeText).Field("_conditionText", &SleepUI::_conditionText).Field("_isOpen", &SleepUI::_isOpen);
    t.Method("SleepButtonClick", &SleepUI::SleepButtonClick);
    t.Method("RVSleepButtonClick", &SleepUI::RVSleepButtonClick);
    t.Method("CancelSleepClick", &SleepUI::CancelSleepClick);
}

std::string SleepUI::DurationText(int minutes) {
    Localization& texts = Services::Localization();
    return fmt::format("{}{} {:02}{}", minutes / 60, texts.Get("Menu_Hours"), minutes % 60, texts.Get("Menu_Minutes"));
}

void SleepUI::Init(Shelter* shelter, int recoveryTime) {
    if (_timeText) _timeText->SetText(DurationText(recoveryTime));
    if (_conditionText) {
        const int percent = shelter ? static_cast<int>(shelter->Condition() * 100.0f + 0.5f) : 100;
        _conditionText->SetText(fmt::format("{} {}%", Services::Localization().Get("Sleep_Condition"), percent));
    }
    _isOpen = true;
    Window::Init();
}

void SleepUI::Hide() {
    _isOpen = false;
    Window::Hide();
}

} // namespace fp
