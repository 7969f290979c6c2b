// Frostpath: what the tutorial tells the components that take part in it.
#pragma once

#include "engine/core/TypeInfo.h"
#include "player/InteractionTypes.h"
#include "player/PlayerActionsTypes.h"

namespace fp {

// Which need bars a tutorial step shows, and the values it stages on them.
enum class NeedState : int {
    None = 0, EnableTemperature = 1, OnlyTemperature = 2, EnableTemperatureAndFoodAndDrink = 3, OnlyTempAndFoodAndDrink = 4,
    EnableFull = 5, Full = 6
};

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
    bool isInteractionButtonEnabled = true;
    bool isInventoryButtonEnabled = true;
    bool isHealthbarEnabled = true;
    NeedState Needs = NeedState::Full;
    // What the step lets the player do with a bow or rifle.
    bool CanEnterAim = true;
    bool CanExitAim = true;
    bool CanShoot = true;
    static void Describe(TypeBuilder<TutorialStateSetting>& t) {
        t.Field("WaitingAction", &TutorialStateSetting::WaitingAction)
            .Field("IsHealthDecrease", &TutorialStateSetting::IsHealthDecrease)
            .Field("InteractionType", &TutorialStateSetting::InteractionType)
            .Field("isTimePanelEnabled", &TutorialStateSetting::isTimePanelEnabled)
            .Field("isNavigationPanelEnabled", &TutorialStateSetting::isNavigationPanelEnabled)
            .Field("isInteractionButtonEnabled", &TutorialStateSetting::isInteractionButtonEnabled)
            .Field("isInventoryButtonEnabled", &TutorialStateSetting::isInventoryButtonEnabled)
            .Field("isHealthbarEnabled", &TutorialStateSetting::isHealthbarEnabled)
            .Field("Needs", &TutorialStateSetting::Needs)
            .Field("CanEnterAim", &TutorialStateSetting::CanEnterAim)
            .Field("CanExitAim", &TutorialStateSetting::CanExitAim)
            .Field("CanShoot", &TutorialStateSetting::CanShoot);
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

FP_ENUM_NAMES(fp::NeedState, None, EnableTemperature, OnlyTemperature, EnableTemperatureAndFoodAndDrink, OnlyTempAndFoodAndDrink,
              EnableFull, Full)
