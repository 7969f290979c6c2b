// Frostpath: the black curtain over a game scene's first moments, which fades away when the
// scene starts.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class Canvas;
class CanvasRaycaster;
class Image;

class BlackoutUI : public SingletonBehaviour<BlackoutUI> {
    FP_TYPE(BlackoutUI, Component)
public:
    static constexpr float AnimationTime = 0.3f;

    void HideBlackout();
    void ShowBlackout();

    void OnDisable() override { _wiring.Reset(); }

    static void Describe(TypeBuilder<BlackoutUI>& t);

protected:
    void AfterInit() override;

private:
    void SetCanvas(bool on);

    Handle<Canvas> _canvas;
    Handle<CanvasRaycaster> _raycaster;
    Handle<Image> _blackout;
    EventConnections _wiring;
};

} // namespace fp
