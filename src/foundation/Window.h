// Frostpath: the base of every modal window (pause, game over, sleep, shop, rewards, notes...).
//
// Opening frees the desktop cursor, pauses the game and brings in a dimmed backdrop and the panel;
// closing takes both out, hands the cursor back to the look and resumes the game at once. There is
// no stack of windows: every Init pauses and every Hide resumes, so closing any window resumes the
// game even while another one is still shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <vector>

namespace fp {

class Image;

class Window : public Component {
    FP_TYPE(Window, Component)
public:
    static constexpr float AnimationTime = 0.4f; // opening
    static constexpr float BackAlpha = 0.85f;    // backdrop of an open window
    static constexpr float HideTime = 0.2f;
    // The panel is switched off a little after its pop to zero has ended.
    static constexpr float HideSwitchOffDelay = 0.24f;

    // Opens the window. Subclasses extend it and call the base.
    virtual void Init();
    // Closes the window. Subclasses extend it and call the base.
    virtual void Hide();

    Handle<Image> _background; // the backdrop behind the panel
    Handle<GameObject> _panel;

    static void Describe(TypeBuilder<Window>& t);

protected:
    // Takes the backdrop and panel out but leaves the cursor and the pause to a window still
    // open underneath (one opened from within another).
    void HideKeepingPause();

private:
    // Opening and closing animate the same backdrop and panel: a new one stops what the last
    // one left running, so a late switch-off never hides a window that was opened again.
    void StopAnimations();
    std::vector<RoutineHandle> _animations;
};

} // namespace fp
