// Frostpath: what the tutorial tells the components that take part in it.
#pragma once

#include "engine/core/TypeInfo.h"
#include "player/InteractionTypes.h"
#include "player/PlayerActionsTypes.h"

namespace fp {

// The record of one tutorial step, as the components read it.
struct TutorialStateSetting {
    FP_RECORD(TutorialStateSetting)
    PlayerActionsTypes WaitingAction = PlayerActionsTypes::Rotate;
    bool IsHealthDecrease = false; // the step demonstrates damage on the player
    // The only context action that acts on release during the step.
    InteractionTypes InteractionType = InteractionTypes::Empty;
    // Which HUD panels the step shows.
    bool isTimePanelEnabled = true;
    bool isNavigationPanelEnabled = true;
    static void Describe(TypeBuilder<TutorialStateSetting>& t) {
        t.Field("WaitingAction", &TutorialStateSetting::WaitingAction)
            .Field("IsHealthDecrease", &TutorialStateSetting::IsHealthDecrease)
            .Field("InteractionType", &TutorialStateSetting::InteractionType)
            .Field("isTimePanelEnabled", &TutorialStateSetting::isTimePanelEnabled)
            .Field("isNavigationPanelEnabled", &TutorialStateSetting::isNavigationPanelEnabled);
    }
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
