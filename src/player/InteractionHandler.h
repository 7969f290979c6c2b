// Frostpath: the context button's logic. The look-ray and the player hub set the action; the
// handler acts when the button is released: opens containers and doors, swings the hands,
// confirms a building, feeds a bonfire, starts sleep, opens the craft panel at a workbench,
// reads a note, enters a puzzle or builds a bridge, presses world buttons.
#pragma once

#include "engine/core/Event.h"
#include "foundation/LocalizationIDs.h"
#include "foundation/SingletonBehaviour.h"
#include "player/InteractionTypes.h"
#include "player/PlayerActionsTypes.h"
#include "progression/ITutoriable.h"
#include "world/Bonfire.h"

namespace fp {

class BreakHandler;
class EnergyController;
class InteractionView;
class InventoryManager;
class InventoryView;
class Item;
class ItemsContainer;
class NoteWindow;
class PlayerHandsView;
class PlayerManager;
class Vision;

class InteractionHandler : public Component, public IPausable, public IEventable, public ITutoriable {
    FP_TYPE(InteractionHandler, Component)
public:
    // The label of a lapsing action falls back to Empty this long after its last confirmation.
    static constexpr float LostInteractionCheckTime = 0.6f;
    static constexpr float LostInteractionThreshold = 0.51f;
    static constexpr float MinimumSleepTime = 15.0f; // game minutes
    static constexpr float NoFuelThoughtPeriod = 5.0f;
    static constexpr float MinimumBuildConfirmDelay = 0.3f;

    // Called once by the player hub at start-up.
    void Init(PlayerManager* player, InteractionView* view, BreakHandler* breakHandler, Vision* vision,
              PlayerHandsView* hands, InventoryManager* inventory);

    void SetInteractionType(InteractionTypes type);
    // The button's press: only recorded.
    void OnInteraction(InteractionTypes type);
    // The button's release: performs the action.
    void OnDeinteraction(InteractionTypes type);
    // The HUD's cook button: the food recipes at a burning bonfire.
    void TryToCook();

    InteractionTypes CurrentInteractionType() const { return _currentInteractionType; }

    static inline Event<> OnBuilding;
    static inline Event<> OnAddFuel;
    static inline Event<PlayerActionsTypes> OnEnterSleep;
    static inline Event<> OnOpenContainer;

    void Pause() override;
    void Resume() override {}
    void SetEvents() override;
    void ClearEvents() override;
    void OnStartTutorial() override { _isTutorial = true; }
    void OnUpdateTutorialState(const TutorialStateSetting& setting) override { _tutorialAllowedType = setting.InteractionType; }
    void OnFinishTutorial() override { _isTutorial = false; }

    void OnDestroy() override;
    static void Describe(TypeBuilder<InteractionHandler>& t);

    // Designer data: the items removed from the inventory when fuel goes in.
    Item* _bonfireFuelCoal = nullptr;
    Item* _bonfireFuelWood = nullptr;
    Item* _bonfireFuelBranch = nullptr;

private:
    void CheckLostInteraction();
    void ScheduleLostInteractionCheck();
    void ShowOnView(InteractionTypes type);
    void Thought(LocalizationIDs key);
    void Thought(const std::string& text);
    void TryAddFuel(GameObject& bonfireObject);
    void TryToSleep();
    void UseMiniGame();
    // The inventory window with the craft panel on one recipe category (0 weapons, 4 food).
    void OpenCraftPanel(int category);
    bool ApproveBuilding();
    InventoryView* Window() const;
    void PauseByWindow() { Pause(); }
    int CountOf(const Item* item) const;
    float Now() const;

    Handle<PlayerManager> _player;
    Handle<InteractionView> _interactionView;
    Handle<BreakHandler> _breakHandler;
    Handle<Vision> _vision;
    Handle<PlayerHandsView> _hands;
    Handle<InventoryManager> _inventory;
    Handle<EnergyController> _energy;
    Handle<NoteWindow> _noteWindow;
    Handle<ItemsContainer> _container;

    InteractionTypes _currentInteractionType = InteractionTypes::Empty;
    InteractionTypes _tutorialAllowedType = InteractionTypes::Empty;
    float _lastInteractionTime = 0;
    bool _dontHaveFuelThought = false;
    bool _isTutorial = false;
    EventConnections _wiring;
};

} // namespace fp
