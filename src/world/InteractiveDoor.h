// Frostpath: a door the context button opens once.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class InteractiveDoor : public Component {
    FP_TYPE(InteractiveDoor, Component)
public:
    // Opens once; nothing when already open.
    void TryToOpen() { _isOpen = true; }
    bool IsOpen() const { return _isOpen; }

    static void Describe(TypeBuilder<InteractiveDoor>& t) { t.Field("_isOpen", &InteractiveDoor::_isOpen); }

private:
    bool _isOpen = false;
};

} // namespace fp
