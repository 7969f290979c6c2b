// Frostpath: what the tutorial tells the components that take part in it.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"
#include "player/InteractionTypes.h"
#include "player/MarkerTypes.h"
#include "player/PlayerActionsTypes.h"
#include "progression/LessonData.h"

#include <string>
#include <vector>

namespace fp {

// Which need bars a tutorial step shows, and the values it stages on them.
enum class NeedState : int {
    None = 0, EnableTemperature = 1, OnlyTemperature = 2, EnableTemperatureAndFoodAndDrink = 3, OnlyTempAndFoodAndDrink = 4,
    EnableFull = 5, Full = 6
};

// The steps of the three tutorial scenes; a step's name builds its text keys.
enum class TutorialStates : int {
    Info_GreetingsAndTemperature = 0, ControlRotation = 1, ControlMovement = 2, Info_GoToCoast = 3, GetToCoast = 4, Info_GetAxe = 5,
    GetAxe = 6, OpenInventory = 7, DragAxe = 8, CloseInventory = 9, Info_ChoppingTree = 10, ChoppingTree = 11, Info_FuelBonfire = 12,
    AddingFuel = 13, Info_TemperatureNeed = 14, TimeNearBonfire = 15, Info_GoAwayShore = 16, ExitLocation = 17,
    Info_LostRoomGreeting = 18, GetFoodAndDrink = 19, Info_FoodDrinkNeeds = 20, OpenInventoryForFood = 21, DragWater = 22,
    DragBeans = 23, DragAidKit = 24, CloseInventoryAfterFood = 25, Info_LookContainer = 26, InteractWithContainer = 27,
    Info_AboutClothes = 28, WearClothes = 29, CloseContainer = 30, Info_EnergyNeed = 31, InteractWithBed = 32, StartSleep = 33,
    Info_GoAwayRoom = 34, GoForward = 35, Info_GetBowAndArrows = 36, GetBowAndArrows = 37, Info_NeedToTrain = 38,
    OpenInventoryForBow = 39, DragBow = 40, CloseInventoryAfterBow = 41, TapToAim = 42, SwipeToAim = 43, TapToShot = 44,
    TapToExitAim = 45, Info_GoAndCollectResources = 46, CollectResourceFromAnimal = 47, Info_FinishTutorial = 48,
};

// How a step is shown: a lesson card, a finger over a spotlit control with a caption, or nothing.
enum class ShowStateType : int { InfoPanel = 0, Finger = 1, None = 2 };

// The spotlight of a finger step, in reference-screen pixels (1920 x 1080, origin bottom left).
struct TouchWindowSettings {
    FP_RECORD(TouchWindowSettings)
    Vector2 TutorialWindowPoint{960, 540};
    int TutorialWindowWidth = 200;
    float WindowAlpha = 0.8f;
    static void Describe(TypeBuilder<TouchWindowSettings>& t) {
        t.Field("TutorialWindowPoint", &TouchWindowSettings::TutorialWindowPoint)
            .Field("TutorialWindowWidth", &TouchWindowSettings::TutorialWindowWidth).Field("WindowAlpha", &TouchWindowSettings::WindowAlpha);
    }
};

// The pointing finger: a tap on the spotlight, or a slide between two points.
struct FingerSettings {
    FP_RECORD(FingerSettings)
    bool IsFingerMoving = false;
    Vector2 TutorialFingerStartMovingPoint{0, 0};
    Vector2 TutorialFingerFinishMovingPoint{0, 0};
    static void Describe(TypeBuilder<FingerSettings>& t) {
        t.Field("IsFingerMoving", &FingerSettings::IsFingerMoving)
            .Field("TutorialFingerStartMovingPoint", &FingerSettings::TutorialFingerStartMovingPoint)
            .Field("TutorialFingerFinishMovingPoint", &FingerSettings::TutorialFingerFinishMovingPoint);
    }
};

struct TextSettings {
    FP_RECORD(TextSettings)
    Vector2 TutorialTextPoint{960, 300};
    std::string TutorialText; // designers' note
    static void Describe(TypeBuilder<TextSettings>& t) {
        t.Field("TutorialTextPoint", &TextSettings::TutorialTextPoint).Field("TutorialText", &TextSettings::TutorialText);
    }
};

// What the inventory window allows during a step.
struct InventorySettings {
    FP_RECORD(InventorySettings)
    bool OpenInventory = true, CloseInventory = true;
    Asset* TutorialItemToInteract = nullptr; // the only item that may be dragged; none: any
    bool Context = true, DoubleTap = true, Trash = true, Craft = true;
    static void Describe(TypeBuilder<InventorySettings>& t) {
        t.Field("OpenInventory", &InventorySettings::OpenInventory).Field("CloseInventory", &InventorySettings::CloseInventory)
            .Field("TutorialItemToInteract", &InventorySettings::TutorialItemToInteract).Field("Context", &InventorySettings::Context)
            .Field("DoubleTap", &InventorySettings::DoubleTap).Field("Trash", &InventorySettings::Trash).Field("Craft", &InventorySettings::Craft);
    }
};

struct NavigationSettings {
    FP_RECORD(NavigationSettings)
    bool HasNavigationTarget = false;
    Handle<GameObject> CurrentTarget;
    MarkerTypes TargetType = MarkerTypes::QuestPoint;
    static void Describe(TypeBuilder<NavigationSettings>& t) {
        t.Field("HasNavigationTarget", &NavigationSettings::HasNavigationTarget).Field("CurrentTarget", &NavigationSettings::CurrentTarget)
            .Field("TargetType", &NavigationSettings::TargetType);
    }
};

// The record of one tutorial step, as the components read it.
struct TutorialStateSetting {
    FP_RECORD(TutorialStateSetting)
    TutorialStates State = TutorialStates::Info_GreetingsAndTemperature;
    ShowStateType ShowType = ShowStateType::None;
    bool HasLesson = false;     // the step has a line in the tutorial task panel
    std::string Lesson;         // designers' note
    bool NextLessonByTrigger = false; // the next step starts at once, without being shown
    float DelayBeforeNextLesson = 0;
    bool IsNeedToLookAtSomething = false;
    Handle<GameObject> LookPoint;
    Handle<GameObject> EnabledColliderOnFinish; // its collider is enabled when the step completes
    Handle<GameObject> DisabledCollider;        // its collider is disabled when the step is shown
    TouchWindowSettings Touch;
    LessonData Info;
    FingerSettings Finger;
    TextSettings Text;
    InventorySettings Inventory;
    std::vector<Asset*> CollectableItems; // items; picked up one by one for a Collectable step
    NavigationSettings Navigation;
    Handle<GameObject> ShotTarget; // an animal the step's shot kills, whatever the arrow hits
    // Locks: moving, looking around, the clock (stopped, or its speed while it runs).
    bool BlockMovement = false;
    bool BlockRotation = false;
    bool BlockTime = false;
    float TimeTutorialScale = 1;
    bool isHotbarEnabled = true;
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
            .Field("CanShoot", &TutorialStateSetting::CanShoot)
            .Field("State", &TutorialStateSetting::State).Field("ShowType", &TutorialStateSetting::ShowType)
            .Field("HasLesson", &TutorialStateSetting::HasLesson).Field("Lesson", &TutorialStateSetting::Lesson)
            .Field("NextLessonByTrigger", &TutorialStateSetting::NextLessonByTrigger)
            .Field("DelayBeforeNextLesson", &TutorialStateSetting::DelayBeforeNextLesson)
            .Field("IsNeedToLookAtSomething", &TutorialStateSetting::IsNeedToLookAtSomething)
            .Field("LookPoint", &TutorialStateSetting::LookPoint)
            .Field("EnabledColliderOnFinish", &TutorialStateSetting::EnabledColliderOnFinish)
            .Field("DisabledCollider", &TutorialStateSetting::DisabledCollider).Field("Touch", &TutorialStateSetting::Touch)
            .Field("Info", &TutorialStateSetting::Info).Field("Finger", &TutorialStateSetting::Finger)
            .Field("Text", &TutorialStateSetting::Text).Field("Inventory", &TutorialStateSetting::Inventory)
            .Field("CollectableItems", &TutorialStateSetting::CollectableItems).Field("Navigation", &TutorialStateSetting::Navigation)
            .Field("ShotTarget", &TutorialStateSetting::ShotTarget).Field("BlockMovement", &TutorialStateSetting::BlockMovement)
            .Field("BlockRotation", &TutorialStateSetting::BlockRotation).Field("BlockTime", &TutorialStateSetting::BlockTime)
            .Field("TimeTutorialScale", &TutorialStateSetting::TimeTutorialScale)
            .Field("isHotbarEnabled", &TutorialStateSetting::isHotbarEnabled);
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

FP_ENUM_NAMES(fp::TutorialStates, Info_GreetingsAndTemperature, ControlRotation, ControlMovement, Info_GoToCoast, GetToCoast,
              Info_GetAxe, GetAxe, OpenInventory, DragAxe, CloseInventory, Info_ChoppingTree, ChoppingTree, Info_FuelBonfire, AddingFuel,
              Info_TemperatureNeed, TimeNearBonfire, Info_GoAwayShore, ExitLocation, Info_LostRoomGreeting, GetFoodAndDrink,
              Info_FoodDrinkNeeds, OpenInventoryForFood, DragWater, DragBeans, DragAidKit, CloseInventoryAfterFood, Info_LookContainer,
              InteractWithContainer, Info_AboutClothes, WearClothes, CloseContainer, Info_EnergyNeed, InteractWithBed, StartSleep,
              Info_GoAwayRoom, GoForward, Info_GetBowAndArrows, GetBowAndArrows, Info_NeedToTrain, OpenInventoryForBow, DragBow,
              CloseInventoryAfterBow, TapToAim, SwipeToAim, TapToShot, TapToExitAim, Info_GoAndCollectResources,
              CollectResourceFromAnimal, Info_FinishTutorial)
FP_ENUM_NAMES(fp::ShowStateType, InfoPanel, Finger, None)
FP_ENUM_NAMES(fp::NeedState, None, EnableTemperature, OnlyTemperature, EnableTemperatureAndFoodAndDrink, OnlyTempAndFoodAndDrink,
              EnableFull, Full)
