#include "screens/TimeSkipUI.h"

#include "foundation/TimeSystem.h"

namespace fp {

FP_REGISTER(TimeSkipUI);

void TimeSkipUI::Describe(TypeBuilder<TimeSkipUI>& t) {
    t.Field("_label", &TimeSkipUI::_label).Field("_minutes", &TimeSkipUI::_minutes).Field("_isShowing", &TimeSkipUI::_isShowing);
}

void TimeSkipUI::Init(TimeSkipTypes type, int minutes, const std::string& label) {
    _type = type;
    _minutes = minutes;
    _label = label;
    _isShowing = true;
    OnStartSkip.Raise();
    CancelInvoke("FinishSkip");
    Invoke("FinishSkip", TimeSystem::SkippingProccessTime, [this] { FinishSkip(); });
}

void TimeSkipUI::FinishSkip() {
    _isShowing = false;
    OnFinishSkip.Raise();
}

} // namespace fp
