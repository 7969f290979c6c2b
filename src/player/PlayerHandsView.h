// Frostpath: the player's hands. The context button and the break handler drive their swings;
// the animation signals of a swing grow here with the hands themselves.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class PlayerHandsView : public Component {
    FP_TYPE(PlayerHandsView, Component)
public:
    // The repeating swing at a breakable, and its stop.
    virtual void OnStartHit() { _isHitting = true; }
    virtual void OnStopHit() { _isHitting = false; }
    // A release of the context button while hitting (speeds the swing up) or with nothing aimed.
    virtual void OnChopHit() { ++_chopHits; }
    virtual void OnSingleHit() { ++_singleHits; }

    bool IsHitting() const { return _isHitting; }
    // The run button's controller, whose activity the hands follow.
    void SetRunController(class RunController* run) { _runController = run; }
    class RunController* GetRunController() const { return _runController; }
    int ChopHits() const { return _chopHits; }
    int SingleHits() const { return _singleHits; }

    static void Describe(TypeBuilder<PlayerHandsView>&) {}

private:
    class RunController* _runController = nullptr;
    bool _isHitting = false;
    int _chopHits = 0;
    int _singleHits = 0;
};

} // namespace fp
