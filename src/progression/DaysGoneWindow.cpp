/*
 * Waits a moment after the scene starts, then asks DailyReward whether the player is back from an
 * absence and opens the notice if so. The _isOpen flag keeps an open notice from opening again and
 * a closed one from taking another OK press.
 */
#include "progression/DaysGoneWindow.h"

#include "engine/ui/Graphic.h"
#include "foundation/GameController.h"
#include "progression/DailyReward.h"
#include "screens/SoundSystem.h"

namespace fp {

FP_REGISTER(DaysGoneWindow);

void DaysGoneWindow::Describe(TypeBuilder<DaysGoneWindow>& t) {
    t.Field("_headerText", &DaysGoneWindow::_headerText)
        .Field("_descriptionText", &DaysGoneWindow::_descriptionText)
        .Field("_okText", &DaysGoneWindow::_okText)
        .Field("_isOpen", &DaysGoneWindow::_isOpen);
    t.Method("Init", &DaysGoneWindow::Init);
    t.Method("OnOKButtonClicked", &DaysGoneWindow::OnOKButtonClicked);
    t.Method("TellIfDaysWentBy", &DaysGoneWindow::TellIfDaysWentBy);
}

void DaysGoneWindow::Start() { Invoke("TellIfDaysWentBy", ShowDelay); }

void DaysGoneWindow::TellIfDaysWentBy() {
    // The tutorial keeps the screen to its lessons; the notice waits for the first scene after it.
    const GameController* game = GameController::Instance();
    // A scene without a GameController counts as outside the tutorial.
    if (_isOpen || (game && game->IsTutorial)) return;
    // Asked last because the answer is true once per run: asking during the tutorial would use it
    // up, and the notice would not come later.
    if (DailyReward::TakeReturnAfterAbsence()) Init();
}

void DaysGoneWindow::Init() {
    if (_isOpen) return;
    Window::Init();
    _isOpen = true;
    if (_headerText) _headerText->SetKey("DaysGone_Header");
    if (_descriptionText) _descriptionText->SetKey("DaysGone_Desc");
    if (_okText) _okText->SetKey("DaysGone_OK");
}

void DaysGoneWindow::OnOKButtonClicked() {
    if (!_isOpen) return;
    _isOpen = false;
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    Window::Hide();
}

} // namespace fp
