// Frostpath: a red flash when a fall, a bite or a shot reaches the player. The flash fades out
// a fixed time after the first blow; later blows within it do not stretch it.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "screens/UIMask.h"

namespace fp {

class DamageMaskUI : public UIMask {
    FP_TYPE(DamageMaskUI, UIMask)
public:
    static constexpr float ShowSeconds = 1.5f;

    void TryToShowMask() override;

    // Wired by the messages layer with the other HUD parts under it.
    void SetEvents();
    void ClearEvents() { _wiring.Reset(); }
    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<DamageMaskUI>&) {}

private:
    EventConnections _wiring;
};

} // namespace fp
