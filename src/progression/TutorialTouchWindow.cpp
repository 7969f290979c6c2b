/*
 * Frames a square hole with four shade rectangles and fades them in and out. Awake records where
 * the rectangles lie, and SetSize keeps the coordinate that does not depend on the hole while
 * moving the other one. ShowWindow and HideWindow then work on the images alone, so size and fade
 * can be set separately.
 */
#include "progression/TutorialTouchWindow.h"

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BraskLibrary.h"

namespace fp {

FP_REGISTER(TutorialTouchWindow);

void TutorialTouchWindow::Describe(TypeBuilder<TutorialTouchWindow>& t) {
    t.Field("_blackImages", &TutorialTouchWindow::_blackImages).Field("_center", &TutorialTouchWindow::_center)
        .Field("_left", &TutorialTouchWindow::_left).Field("_right", &TutorialTouchWindow::_right)
        .Field("_top", &TutorialTouchWindow::_top).Field("_bottom", &TutorialTouchWindow::_bottom)
        .Field("_shown", &TutorialTouchWindow::_shown);
}

void TutorialTouchWindow::Awake() {
    if (_left) _leftDefaultPos = _left->GetTransform().LocalPosition();
    if (_right) _rightDefaultPos = _right->GetTransform().LocalPosition();
    if (_top) _topDefaultPos = _top->GetTransform().LocalPosition();
    if (_bottom) _bottomDefaultPos = _bottom->GetTransform().LocalPosition();
}

void TutorialTouchWindow::SetSize(float size) {
    if (_center) _center->sizeDelta = {size, size};
    // For a size of 200 the centre goes to -100 - 1500 = -1600; half of the 3000 width brings the
    // inner edge to -100, the hole's left side.
    if (_left) _left->GetTransform().SetLocalPosition({-size / 2 - SideOffset, _leftDefaultPos.y, 0});
    if (_right) _right->GetTransform().SetLocalPosition({size / 2 + SideOffset, _rightDefaultPos.y, 0});
    if (_top) {
        _top->GetTransform().SetLocalPosition({_topDefaultPos.x, size / 2 + TopOffset, 0});
        // Top and bottom are just as wide as the hole, so they do not overlap the side shades and
        // darken those areas twice.
        _top->sizeDelta.x = size;
    }
    if (_bottom) {
        _bottom->GetTransform().SetLocalPosition({_bottomDefaultPos.x, -size / 2 - TopOffset, 0});
        _bottom->sizeDelta.x = size;
    }
}

void TutorialTouchWindow::ShowWindow(float alpha) {
    _shown = true;
    for (Handle<Image>& image : _blackImages) {
        if (!image) continue;
        // HideWindow ends by deactivating the images, so they have to be switched on again before
        // the fade.
        image->GetGameObject().SetActive(true);
        StartRoutine(BraskLibrary::ChangeImageAlpha(image, alpha, AnimationTime));
    }
}

void TutorialTouchWindow::HideWindow() {
    _shown = false;
    for (Handle<Image>& image : _blackImages) {
        if (!image) continue;
        StartRoutine(BraskLibrary::ChangeImageAlpha(image, 0, AnimationTime));
        // Waits 0.1 s beyond the 0.3 s fade, so the image does not vanish before it is fully
        // clear.
        StartRoutine(BraskLibrary::Deactivate(&image->GetGameObject(), AnimationTime + 0.1f));
    }
}

} // namespace fp
