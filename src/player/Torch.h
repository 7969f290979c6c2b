// Frostpath: the torch on its model in the hands. While held it burns its own condition down on
// game minutes, through the inventory's in-hand item, so a burnt-out torch leaves the backpack
// like any broken tool.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class TorchView;

class Torch : public Component {
    FP_TYPE(Torch, Component)
public:
    // Taken in hand: burning and its flame start. Put away: both stop; the count of minutes
    // toward the next burn step stays.
    void Activate();
    void Deactivate();
    // Every game minute: each `_minutesPerEvent` minutes the held torch's condition changes by
    // `_lossPerEvent` (negative burns it down).
    void TryToUpdateTorchCondition(int minute);
    // The held item's condition as a share of full.
    float Health() const;
    bool IsActive() const { return _isActive; }

    void OnDestroy() override { _wiring.Reset(); }

    static void Describe(TypeBuilder<Torch>& t);

private:
    int _lossPerEvent = -1;
    int _minutesPerEvent = 3;
    Handle<TorchView> _view;
    int _minutesCounter = 0;
    bool _isActive = false;
    EventConnections _wiring;
};

} // namespace fp
