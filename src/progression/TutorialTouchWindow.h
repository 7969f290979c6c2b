// Frostpath: the spotlight of a finger step: a dark shade over the whole screen with a square
// hole around the control the player must touch.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <vector>

namespace fp {

class Image;
class RectTransform;

class TutorialTouchWindow : public Component {
    FP_TYPE(TutorialTouchWindow, Component)
public:
    static constexpr float AnimationTime = 0.3f;
    // The shade rectangles are 3000 wide (left, right) and 2000 high (top, bottom): their inner
    // edges meet the hole.
    static constexpr float SideOffset = 1500, TopOffset = 1000;

    void SetSize(float size);
    void ShowWindow(float alpha);
    void HideWindow();
    bool IsShown() const { return _shown; }

    void Awake() override;
    static void Describe(TypeBuilder<TutorialTouchWindow>& t);

private:
    std::vector<Handle<Image>> _blackImages;
    Handle<RectTransform> _center, _left, _right, _top, _bottom;
    Vector3 _leftDefaultPos{0}, _rightDefaultPos{0}, _topDefaultPos{0}, _bottomDefaultPos{0};
    bool _shown = false;
};

} // namespace fp
