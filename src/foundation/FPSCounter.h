// Frostpath: the frame counter of test builds, "FPS:" and the last frame's rate, refreshed on a
// repeat; and the button that hides and shows it.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class Text;

class FPSCounter : public Component {
    FP_TYPE(FPSCounter, Component)
public:
    // An instant value of the frame that runs the update, not an average.
    void UpdateFps();
    float FpsValue() const { return _fpsValue; }

    void Start() override;
    static void Describe(TypeBuilder<FPSCounter>& t);

private:
    Handle<Text> _fpsText;
    float _timeToUpdate = 1;
    float _repeatRate = 0.5f;
    float _fpsValue = 0;
};

class HideFPSCounter : public Component {
    FP_TYPE(HideFPSCounter, Component)
public:
    // The first press hides the counter, the next shows it again.
    void ChangeVisibilityFPS();
    static void Describe(TypeBuilder<HideFPSCounter>& t);

private:
    Handle<GameObject> _hideFps;
    bool _fpsHiden = false;
};

} // namespace fp
