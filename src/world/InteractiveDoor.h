// Frostpath: a door the context button opens once (or the tutorial, a while after its step).
#pragma once

#include "engine/core/Component.h"

namespace fp {

class Animator;
class Collider;

class InteractiveDoor : public Component {
    FP_TYPE(InteractiveDoor, Component)
public:
    static constexpr float AutoOpenDoorDelay = 8.0f;

    Handle<Animator> _openAnimator;          // off while closed; enabling it plays the opening
    Handle<Collider> _enableColliderOnOpen;  // the way through, once the door has swung
    float _openTime = 1.0f;

    // Opens once; nothing when already open.
    void TryToOpen();
    // Opens after AutoOpenDoorDelay; repeated requests still open it once.
    void AutoOpenOnDelay();
    bool IsOpen() const { return _isOpen; }

    static void Describe(TypeBuilder<InteractiveDoor>& t);

private:
    bool _isOpen = false;
};

} // namespace fp
