/*
 * Drives the pick-up filler with a single routine, whose handle also tells whether a fill was
 * started and not broken off.
 */
#include "player/PickupView.h"

#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"

namespace fp {

FP_REGISTER(PickupView);

void PickupView::Describe(TypeBuilder<PickupView>& t) { t.Field("_pickupFiller", &PickupView::_pickupFiller); }

void PickupView::Awake() {
    if (!_pickupFiller) _pickupFiller = Handle<Image>(GetComponent<Image>());
}

float PickupView::Fill() const { return _pickupFiller ? _pickupFiller->FillAmount() : 0.0f; }

void PickupView::StartPickupFiller(float timer) {
    if (_pickupFiller) _pickupFiller->SetFillAmount(0);
    // The old routine must stop before a new one starts, or both would write the fill amount.
    // Clearing the handle keeps IsFilling false when there is no image.
    StopRoutine(_fillRoutine);
    _fillRoutine = {};
    if (!_pickupFiller) return;
    _fillRoutine = StartRoutine(BraskLibrary::SmoothFillerAmount(_pickupFiller, 0, 1, timer));
}

void PickupView::OnBreakPickup() {
    StopRoutine(_fillRoutine);
    _fillRoutine = {};
    if (_pickupFiller) _pickupFiller->SetFillAmount(0);
}

} // namespace fp
