// Frostpath: the on/off switch of the pause and settings screens, drawn over a toggle. The two
// images' designer colours are the off look; on, they take the active colours and the handle
// slides to the other side.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <vector>

namespace fp {

class Image;
class RectTransform;
class Toggle;

class SwitchButton : public Component {
    FP_TYPE(SwitchButton, Component)
public:
    // Raised after every change of look, also one SetState asked for.
    Event<> Click;

    // Only while the switch is shown: a hidden switch keeps its look and raises nothing.
    void SetState(bool on);
    // Bound to the toggle's change.
    void ChangeState();
    bool IsOn() const;

    Handle<Toggle> _toggle;
    Handle<Image> _background;
    Handle<Image> _handleImage;
    Handle<RectTransform> _handle;
    Color _backgroundActiveColor{0.23f, 0.43f, 0.65f, 1.0f};
    Color _handleActiveColor{1, 1, 1, 1};
    float _timeToChangeColor = 0.15f;
    float _timeToMove = 0.15f;

    void Awake() override;
    static void Describe(TypeBuilder<SwitchButton>& t);

private:
    // A new change stops what the last one left running.
    std::vector<RoutineHandle> _animations;
    Vector2 _handlePosition{0, 0};
    Color _backgroundDefaultColor{1, 1, 1, 1};
    Color _handleDefaultColor{1, 1, 1, 1};
};

} // namespace fp
