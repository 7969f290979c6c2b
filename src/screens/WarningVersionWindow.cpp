/*
 * Shows and hides a panel and then hands over to the menu it was opened for: ShowWindow remembers
 * the menu, HideWindow closes the panel and shows that menu. Whether it is open is read from the
 * panel itself.
 */
#include "screens/WarningVersionWindow.h"

#include "screens/MainMenuUI.h"

namespace fp {

FP_REGISTER(WarningVersionWindow);

void WarningVersionWindow::Describe(TypeBuilder<WarningVersionWindow>& t) {
    t.Field("_warningWindow", &WarningVersionWindow::_warningWindow).ReadOnly("_isOpen", &WarningVersionWindow::IsOpen);
    t.Method("HideWindow", &WarningVersionWindow::HideWindow);
}

void WarningVersionWindow::Awake() {
    if (GameObject* panel = _warningWindow.Get()) panel->SetActive(false);
}

bool WarningVersionWindow::IsOpen() const {
    const GameObject* panel = _warningWindow.Get();
    return panel && panel->ActiveSelf();
}

void WarningVersionWindow::ShowWindow(MainMenuUI* menuUI) {
    _menuUI = menuUI;
    if (GameObject* panel = _warningWindow.Get()) panel->SetActive(true);
}

void WarningVersionWindow::HideWindow() {
    // A second press finds the panel closed and doesn't show the menu again.
    if (!IsOpen()) return;
    if (GameObject* panel = _warningWindow.Get()) panel->SetActive(false);
    if (_menuUI) _menuUI->Show();
}

} // namespace fp
