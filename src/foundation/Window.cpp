/*
 * Opens and closes a window by running routines over its backdrop and panel, either of which may
 * be absent. Init and HideKeepingPause both stop what _animations still lists before adding their
 * own routines, so the two directions never compete for the same alpha and scale.
 */
#include "foundation/Window.h"

#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/WindowCursor.h"

namespace fp {

FP_REGISTER(Window);

void Window::Describe(TypeBuilder<Window>& t) { t.Field("_background", &Window::_background).Field("_panel", &Window::_panel); }

void Window::Init() {
    if (WindowCursor* cursor = WindowCursor::Current()) cursor->EnableMouseCursor();
    GameController::Pause();
    StopAnimations();
    if (_background) {
        // The fade starts from zero alpha, whatever an interrupted close left behind.
        _background->color = Color(0, 0, 0, 0);
        _background->SetEnabled(true);
        _animations.push_back(StartRoutine(BraskLibrary::ChangeImageAlpha(_background, BackAlpha, AnimationTime)));
    }
    if (_panel) {
        _panel->GetTransform().SetLocalScale(Vector3(0));
        _panel->SetActive(true);
        _animations.push_back(StartRoutine(BraskLibrary::PopScaleFromZero(&_panel->GetTransform(), AnimationTime)));
    }
}

void Window::Hide() {
    // This only starts the closing routines; the cursor and the game come back in the same call,
    // while the panel is still shrinking.
    HideKeepingPause();
    if (WindowCursor* cursor = WindowCursor::Current()) cursor->DisableMouseCursor();
    GameController::Resume();
}

void Window::HideKeepingPause() {
    StopAnimations();
    if (_background) {
        _animations.push_back(StartRoutine(BraskLibrary::ChangeImageAlpha(_background, 0.0f, HideTime)));
        _animations.push_back(StartRoutine(BraskLibrary::ChangeImageStatus(_background, false, HideSwitchOffDelay)));
    }
    if (_panel) {
        _animations.push_back(StartRoutine(BraskLibrary::PopScaleToZero(&_panel->GetTransform(), HideTime)));
        _animations.push_back(StartRoutine(BraskLibrary::Deactivate(_panel, HideSwitchOffDelay)));
    }
}

void Window::StopAnimations() {
    for (RoutineHandle h : _animations) StopRoutine(h);
    // Handles stay listed after their routines end, so clearing here keeps the list from growing
    // with every opening.
    _animations.clear();
}

} // namespace fp
