#include "screens/ConfirmationWindow.h"

#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"

namespace fp {

FP_REGISTER(ConfirmationWindow);

void ConfirmationWindow::Describe(TypeBuilder<ConfirmationWindow>& t) {
    t.Field("_panel", &ConfirmationWindow::_panel)
        .Field("_headerText", &ConfirmationWindow::_headerText)
        .Field("_descriptionText", &ConfirmationWindow::_descriptionText)
        .Field("_isOpen", &ConfirmationWindow::_isOpen);
    t.Method("Approve", &ConfirmationWindow::Approve);
    t.Method("Cancel", &ConfirmationWindow::Cancel);
}

void ConfirmationWindow::Init(ConfirmationTypes, const std::string& sceneName, bool) {
    Localization& texts = Services::Localization();
    const std::string nameKey = sceneName + "_Name";
    const std::string location = texts.Has(nameKey) ? texts.Get(nameKey) : sceneName;
    if (_headerText) _headerText->SetText(texts.Get("Menu_TravelToHeader") + " " + location);
    if (_descriptionText) _descriptionText->SetKey("Menu_LeaveLocation");
    if (_panel) _panel->SetActive(true);
    _isOpen = true;
}

void ConfirmationWindow::Approve() {
    if (!_isOpen) return;
    _isOpen = false;
    if (_panel) _panel->SetActive(false);
    OnApprove.Raise();
}

void ConfirmationWindow::Cancel() {
    if (!_isOpen) return;
    _isOpen = false;
    if (_panel) _panel->SetActive(false);
    OnCancel.Raise();
}

} // namespace fp
