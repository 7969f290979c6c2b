/*
 * Writes the current frame rate to a text on a repeating timer, and switches the counter's object
 * on and off from a button.
 */
#include "foundation/FPSCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

#include <cmath>
#include <string>

namespace fp {

FP_REGISTER(FPSCounter);
FP_REGISTER(HideFPSCounter);

void FPSCounter::Describe(TypeBuilder<FPSCounter>& t) {
    t.Field("_fpsText", &FPSCounter::_fpsText)
        .Field("_timeToUpdate", &FPSCounter::_timeToUpdate)
        .Field("_repeatRate", &FPSCounter::_repeatRate)
        .ReadOnly("FpsValue", &FPSCounter::FpsValue);
}

void FPSCounter::Start() { InvokeRepeating("UpdateFps", _timeToUpdate, _repeatRate, [this] { UpdateFps(); }); }

void FPSCounter::UpdateFps() {
    const float frame = Time::unscaledDeltaTime();
    // A frame time of zero gives a rate of 0 instead of a division by zero. A frame of 0.016 s
    // gives 62.5, shown as 62.
    _fpsValue = frame > 0 ? 1.0f / frame : 0;
    if (Text* text = _fpsText.Get()) text->SetText("FPS:" + std::to_string(static_cast<int>(std::trunc(_fpsValue))));
}

void HideFPSCounter::Describe(TypeBuilder<HideFPSCounter>& t) {
    t.Field("_hideFps", &HideFPSCounter::_hideFps);
    t.Method("ChangeVisibilityFPS", &HideFPSCounter::ChangeVisibilityFPS);
}

void HideFPSCounter::ChangeVisibilityFPS() {
    // The flag holds the state before the press: false means shown, so the first press passes
    // false and hides the object.
    if (GameObject* counter = _hideFps.Get()) counter->SetActive(_fpsHiden);
    _fpsHiden = !_fpsHiden;
}

} // namespace fp
