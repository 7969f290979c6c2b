/*
 * Fades a black image out when the game controller signals its start, and back in on request. The
 * canvas stays enabled after ShowBlackout until HideBlackout has run its fade.
 */
#include "screens/BlackoutUI.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/SaveSystem.h"

namespace fp {

FP_REGISTER(BlackoutUI);

static const SaveSystem::SceneInstance blackoutSlot{"BlackoutUI", &BlackoutUI::ClearInstance};

void BlackoutUI::Describe(TypeBuilder<BlackoutUI>& t) {
    t.Field("_canvas", &BlackoutUI::_canvas).Field("_raycaster", &BlackoutUI::_raycaster).Field("_blackout", &BlackoutUI::_blackout);
}

void BlackoutUI::AfterInit() {
    _wiring.Reset();
    _wiring.Add(GameController::OnStart, this, &BlackoutUI::HideBlackout);
}

// Switches drawing and raycasting together, so a hidden blackout does not go on catching input.
void BlackoutUI::SetCanvas(bool on) {
    if (Canvas* canvas = _canvas.Get()) canvas->SetEnabled(on);
    if (CanvasRaycaster* raycaster = _raycaster.Get()) raycaster->SetEnabled(on);
}

// Starts from full black whatever the image's last alpha was. It does not enable the canvas, so
// the fade shows only if the canvas is already on.
void BlackoutUI::HideBlackout() {
    if (Image* image = _blackout.Get()) {
        image->color = Color(0, 0, 0, 1);
        image->SetEnabled(true);
        StartRoutine(BraskLibrary::ChangeImageAlpha(Handle<Image>(image), 0, AnimationTime));
        StartRoutine(BraskLibrary::DeactivateImage(Handle<Image>(image), AnimationTime));
    }
    // Waits out the fade, since disabling the canvas at once would cut it off.
    Invoke("DisableCanvas", AnimationTime, [this] { SetCanvas(false); });
}

void BlackoutUI::ShowBlackout() {
    SetCanvas(true);
    if (Image* image = _blackout.Get()) {
        image->color = Color(0, 0, 0, 0);
        image->SetEnabled(true);
        StartRoutine(BraskLibrary::ChangeImageAlpha(Handle<Image>(image), 1, AnimationTime));
    }
}

} // namespace fp
