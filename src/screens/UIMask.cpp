/*
 * Fades an image between clear and a set alpha; the two public methods flip the shown flag at once
 * and leave the routine to FadeTo.
 */
#include "screens/UIMask.h"

#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"

namespace fp {

FP_REGISTER(UIMask);

void UIMask::Describe(TypeBuilder<UIMask>& t) {
    t.Field("_mask", &UIMask::_mask)
        .Field("_animationTime", &UIMask::_animationTime)
        .Field("_alpha", &UIMask::_alpha)
        .Field("_isMaskShowed", &UIMask::_isMaskShowed);
}

void UIMask::FadeTo(float alpha) {
    StopRoutine(_fade);
    // Forgets the stopped routine, so the handle stays empty when there is no image to fade.
    _fade = {};
    if (Image* mask = _mask.Get()) _fade = StartRoutine(BraskLibrary::ChangeImageAlpha(Handle<Image>(mask), alpha, _animationTime));
}

void UIMask::TryToShowMask() {
    if (_isMaskShowed) return;
    _isMaskShowed = true;
    FadeTo(_alpha);
}

void UIMask::TryToHideMask() {
    if (!_isMaskShowed) return;
    _isMaskShowed = false;
    FadeTo(0);
}

} // namespace fp
