// Frostpath: the one-time notice the main menu shows in its place when an earlier installation
// asked for it; its button brings the menu in.
#pragma once

#include "engine/core/GameObject.h"

namespace fp {

class MainMenuUI;

class WarningVersionWindow : public Component {
    FP_TYPE(WarningVersionWindow, Component)
public:
    void ShowWindow(MainMenuUI* menuUI);
    // Bound to its button.
    void HideWindow();
    bool IsOpen() const;

    void Awake() override;
    static void Describe(TypeBuilder<WarningVersionWindow>& t);

    Handle<GameObject> _warningWindow;

private:
    MainMenuUI* _menuUI = nullptr;
};

} // namespace fp
