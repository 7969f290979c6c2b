// Frostpath: the bow's aiming state, as far as the look-ray and the context button ask for it.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class ShootHandler : public Component {
    FP_TYPE(ShootHandler, Component)
public:
    bool IsAiming() const { return _isAiming; }
    // Enters or leaves aiming and raises the matching event.
    void SetAiming(bool aiming) {
        if (_isAiming == aiming) return;
        _isAiming = aiming;
        (aiming ? OnStartAim : OnFinishAim).Raise();
    }

    static inline Event<> OnStartAim;
    static inline Event<> OnFinishAim;

    static void Describe(TypeBuilder<ShootHandler>& t) { t.Field("_isAiming", &ShootHandler::_isAiming); }

private:
    bool _isAiming = false;
};

} // namespace fp
