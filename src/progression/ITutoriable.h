// Frostpath: what the tutorial tells the components that take part in it.
#pragma once

namespace fp {

// The record of one tutorial step, as the components read it.
struct TutorialStateSetting {
    bool IsHealthDecrease = false; // the step demonstrates damage on the player
};

// The tutorial calls these on every live implementer: when a run starts, at each step, and
// when the run ends.
class ITutoriable {
public:
    virtual ~ITutoriable() = default;
    virtual void OnStartTutorial() = 0;
    virtual void OnUpdateTutorialState(const TutorialStateSetting& setting) = 0;
    virtual void OnFinishTutorial() = 0;
};

} // namespace fp
