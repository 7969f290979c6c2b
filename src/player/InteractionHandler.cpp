/*
 * Offers, labels and performs the context button's action. SetInteractionType records an offered
 * type with its time and shows its label; a button release then brings the type shown on the view
 * to OnDeinteraction, which asks Vision for the object in question and runs the matching branch.
 * The recorded time serves two purposes: it decides when a label lapses and how soon a building
 * may be confirmed. Init has to supply the collaborators before the actions can do their work, and
 * SetEvents has to run before button, cook and window events arrive here.
 */
#include "player/InteractionHandler.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "economy/ShopUI.h"
#include "foundation/VibrateSystem.h"
#include "items/CraftWindow.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/ItemsContainer.h"
#include "items/Workbench.h"
#include "engine/runner/Services.h"
#include "foundation/GameController.h"
#include "player/InteractionView.h"
#include "player/NeedController.h"
#include "player/SleepHandler.h"
#include "world/Shelter.h"
#include "player/PCInputHelper.h"
#include "player/PlayerHandsView.h"
#include "player/PlayerManager.h"
#include "player/Vision.h"
#include "progression/Note.h"
#include "progression/NoteWindow.h"
#include "screens/GameUI.h"
#include "world/BonfireHealth.h"
#include "world/BreakHandler.h"
#include "world/BuildableObject.h"
#include "world/IPressable.h"
#include "world/InteractiveDoor.h"
#include "world/MiniGame.h"

namespace fp {

FP_REGISTER(InteractionHandler);

void InteractionHandler::Describe(TypeBuilder<InteractionHandler>& t) {
    t.Field("_bonfireFuelCoal", &InteractionHandler::_bonfireFuelCoal)
        .Field("_bonfireFuelWood", &InteractionHandler::_bonfireFuelWood)
        .Field("_bonfireFuelBranch", &InteractionHandler::_bonfireFuelBranch)
        .Field("_currentInteractionType", &InteractionHandler::_currentInteractionType)
        .Field("_tutorialAllowedType", &InteractionHandler::_tutorialAllowedType)
        .Field("_isTutorial", &InteractionHandler::_isTutorial);
    // ScheduleLostInteractionCheck passes this same name to Invoke without a callback, so the two
    // strings have to stay equal.
    t.Method("CheckLostInteraction", &InteractionHandler::CheckLostInteraction);
}

void InteractionHandler::Init(PlayerManager* player, InteractionView* view, BreakHandler* breakHandler, Vision* vision,
                              PlayerHandsView* hands, InventoryManager* inventory) {
    _player = Handle<PlayerManager>(player);
    _interactionView = Handle<InteractionView>(view);
    _breakHandler = Handle<BreakHandler>(breakHandler);
    _vision = Handle<Vision>(vision);
    _hands = Handle<PlayerHandsView>(hands);
    _inventory = Handle<InventoryManager>(inventory);
    // These two are looked up instead of passed in, and either may be missing. Without a note
    // window, notes do not open; without an energy controller, the time to recovery counts as 0.
    _noteWindow = Handle<NoteWindow>(match::FindFirst<NoteWindow>(true));
    _energy = Handle<EnergyController>(match::FindFirst<EnergyController>(true));
}

float InteractionHandler::Now() const { return Time::time(); }

void InteractionHandler::ShowOnView(InteractionTypes type) {
    if (auto* view = _interactionView.Get()) view->SetInteractionType(type);
}

void InteractionHandler::Thought(LocalizationIDs key) { Thought(Localize(key)); }

void InteractionHandler::Thought(const std::string& text) {
    // Falls back on the global hub while no hub has been given or the given one is gone, and drops
    // the text when there is neither.
    if (auto* player = _player ? _player.Get() : PlayerManager::Instance()) player->Thought(text);
}

int InteractionHandler::CountOf(const Item* item) const {
    // An unassigned fuel item or a missing inventory counts as having none, so callers need no
    // null checks of their own.
    if (!item || !_inventory) return 0;
    return _inventory->ResourceCounter().GetCount(item);
}

// The check comes slightly later than the threshold, so an offer that is not renewed has expired
// by then. An offer at 0 s is checked at 0.6 s, and 0.6 > 0.51 clears the label. If it was renewed
// at 0.2 s, its age is only 0.4 s and the label stays until the check at 0.8 s.
void InteractionHandler::ScheduleLostInteractionCheck() { Invoke("CheckLostInteraction", LostInteractionCheckTime); }

void InteractionHandler::CheckLostInteraction() {
    // Only the label lapses; the handler keeps the action it was given.
    if (Now() - _lastInteractionTime > LostInteractionThreshold) ShowOnView(InteractionTypes::Empty);
}

void InteractionHandler::SetInteractionType(InteractionTypes type) {
    // Stamped for every type, not just the lapsing ones, because OnDeinteraction measures the
    // build delay from it.
    _lastInteractionTime = Now();
    _currentInteractionType = type;
    switch (type) {
    case InteractionTypes::BonfireFuel:
        // Coal alone does not count: a fire is lit from wood or branches.
        if (CountOf(_bonfireFuelWood) >= 1 || CountOf(_bonfireFuelBranch) >= 1) {
            _dontHaveFuelThought = false;
            ScheduleLostInteractionCheck();
            ShowOnView(type);
        } else {
            // Offers can repeat while the player stands at the fire, so the flag holds the thought
            // back after the first time. It is cleared after 5 seconds, or at once when an offer
            // finds wood or a branch in the inventory.
            if (!_dontHaveFuelThought) {
                Thought(LocalizationIDs::Thought_DontHaveFuel);
                _dontHaveFuelThought = true;
                Invoke("ResetFuelThought", NoFuelThoughtPeriod, [this] { _dontHaveFuelThought = false; });
            }
            // No fuel label is shown here, but a label left from an earlier action can still lapse
            // once the offers stop.
            ScheduleLostInteractionCheck();
        }
        break;
    // These offers have to be renewed to stay visible. Types under default schedule no check of
    // their own, so their label stays until another call or a check that is already pending
    // changes it.
    case InteractionTypes::Open:
    case InteractionTypes::Sleep:
    case InteractionTypes::Workbench:
    case InteractionTypes::Note:
        ScheduleLostInteractionCheck();
        ShowOnView(type);
        break;
    default: ShowOnView(type); break;
    }
}

void InteractionHandler::OnInteraction(InteractionTypes type) { _currentInteractionType = type; }

void InteractionHandler::OnDeinteraction(InteractionTypes type) {
    // During a tutorial a release of any other type ends here, before the recorded type changes or
    // anything is performed.
    if (_isTutorial && type != _tutorialAllowedType) return;
    _currentInteractionType = type;
    Vision* vision = _vision.Get();
    switch (type) {
    case InteractionTypes::Empty:
        // Empty is an action too: with nothing to interact with, the button makes the hands strike
        // once.
        if (auto* hands = _hands.Get()) hands->OnSingleHit();
        break;
    case InteractionTypes::Take:
    case InteractionTypes::Mine:
    case InteractionTypes::Shop: break;
    case InteractionTypes::Open: {
        GameObject* target = vision ? vision->GetOpenedObject() : nullptr;
        if (!target) break;
        // The container is tried before the door, so an object carrying both components opens as a
        // container.
        if (auto* container = target->GetComponent<ItemsContainer>()) {
            _container = Handle<ItemsContainer>(container);
            if (InventoryView* window = Window()) {
                // The window gets its container before it is opened.
                window->SetContainer(container);
                window->OpenInventoryButtonPressed();
            }
            container->OpenContainer();
            // The action is withdrawn at once rather than left to lapse. A door does not do this
            // and keeps its label until the check.
            _currentInteractionType = InteractionTypes::Empty;
            ShowOnView(InteractionTypes::Empty);
            OnOpenContainer.Raise();
        } else if (auto* door = target->GetComponent<InteractiveDoor>()) {
            door->TryToOpen();
        }
        break;
    }
    case InteractionTypes::Hit:
        if (auto* hands = _hands.Get()) hands->OnChopHit();
        break;
    case InteractionTypes::Build:
        // The delay keeps a release that follows right after the offer from placing the building.
        // With an offer at 10.0 s, a release at 10.2 s is ignored and one at 10.4 s goes on to the
        // hub. The delay is tested first, so the hub is not asked to approve too early.
        if (Now() - _lastInteractionTime > MinimumBuildConfirmDelay && ApproveBuilding()) {
            ShowOnView(InteractionTypes::Empty);
            OnBuilding.Raise();
        }
        break;
    case InteractionTypes::BonfireFuel: {
        GameObject* target = vision ? vision->GetBonfire() : nullptr;
        if (!target) break;
        // TryAddFuel uses this component without checking it, so the test has to stay ahead of
        // that call.
        if (!target->GetComponent<Bonfire>()) {
            Log::Warning("Bonfire doesn't contain Bonfire component");
            break;
        }
        TryAddFuel(*target);
        break;
    }
    case InteractionTypes::Sleep: TryToSleep(); break;
    case InteractionTypes::Workbench: {
        GameObject* bench = vision ? vision->GetWorkbench() : nullptr;
        if (bench && bench->GetComponent<Workbench>()) OpenCraftPanel(0);
        break;
    }
    case InteractionTypes::Note: {
        GameObject* noteObject = vision ? vision->GetNote() : nullptr;
        auto* note = noteObject ? noteObject->GetComponent<Note>() : nullptr;
        if (note && _noteWindow) _noteWindow->Init(note->Data());
        break;
    }
    case InteractionTypes::MiniGame: UseMiniGame(); break;
    case InteractionTypes::Press: {
        GameObject* button = vision ? vision->GetPressedObject() : nullptr;
        if (auto* pressable = button ? button->GetComponent<IPressable>() : nullptr) pressable->Press();
        break;
    }
    }
}

// Feeds one piece of fuel per call, in the order coal, wood, branch. Coal also needs the bonfire's
// consent: with 2 coal and 1 wood, a false CheckCoal means the wood is used. With coal alone and
// no consent, nothing happens and no thought is spoken.
void InteractionHandler::TryAddFuel(GameObject& bonfireObject) {
    auto* bonfire = bonfireObject.GetComponent<Bonfire>();
    // Has no initial value: each branch that goes on sets it together with the item, and the last
    // branch returns.
    BonfireFuelTypes fuel;
    Item* item = nullptr;
    if (CountOf(_bonfireFuelCoal) >= 1 && bonfire->CheckCoal()) {
        fuel = BonfireFuelTypes::Coal, item = _bonfireFuelCoal;
    } else if (CountOf(_bonfireFuelWood) >= 1) {
        fuel = BonfireFuelTypes::Wood, item = _bonfireFuelWood;
    } else if (CountOf(_bonfireFuelBranch) >= 1) {
        fuel = BonfireFuelTypes::Branch, item = _bonfireFuelBranch;
    } else {
        return;
    }
    // The fire is asked before the inventory is touched, so a refused piece is not used up.
    if (!bonfire->TryAddHealth(fuel)) {
        Thought(LocalizationIDs::Thought_FullBonfire);
        return;
    }
    if (_inventory) _inventory->Remove(item, 1, true);
    // A branch only keeps the fire going; it is no fuel the tasks and the haptics count.
    if (fuel == BonfireFuelTypes::Branch) return;
    OnAddFuel.Raise();
    if (auto* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}

// Serves two kinds of object under one action. A puzzle takes precedence and ends the call whether
// or not it could be entered; otherwise a buildable object receives one of its required items.
void InteractionHandler::UseMiniGame() {
    GameObject* target = _vision ? _vision->GetMiniGame() : nullptr;
    if (!target) return;
    if (auto* puzzle = target->GetComponent<MiniGame>()) {
        if (!puzzle->TryToEnterMiniGame()) {
            // A code that matches a known localization ID goes through that ID; any other code is
            // used directly as the text key.
            auto key = LocalizationIDFromKey(puzzle->NotReadyCode());
            Thought(key ? Localize(*key) : Services::Localization().Get(puzzle->NotReadyCode()));
        }
        return;
    }
    auto* buildable = target->GetComponent<BuildableObject>();
    if (!buildable) return;
    auto required = buildable->GetCurrentRequiredItem();
    if (!required) return;
    // One release delivers one item, the first in the list that the player carries. If rope and
    // planks are required and only 3 planks are carried, rope is skipped, one plank goes in and 2
    // remain.
    for (Item* item : *required) {
        if (!_inventory || _inventory->GetItemCount(item) < 1) continue;
        // The object receives the item only after the inventory has really given it up, so a
        // failed removal adds nothing.
        if (_inventory->Remove(item, 1, true)) buildable->AddItem(item, 1);
        return;
    }
    Thought(LocalizationIDs::Thought_DontHaveResourceToBuild);
}

void InteractionHandler::TryToCook() {
    GameObject* bonfire = _vision ? _vision->GetBonfire() : nullptr;
    if (!bonfire) return;
    auto* health = bonfire->GetComponentInChildren<BonfireHealth>(true);
    if (!health || health->CurrentHealth == 0) return;
    if (auto* input = PCInputHelper::Current()) input->EnableMouseCursor();
    OpenCraftPanel(4);
}

void InteractionHandler::OpenCraftPanel(int category) {
    // The window is opened before the category is chosen. The craft panel comes from the
    // inventory, not from this window, so either step works without the other.
    if (InventoryView* window = Window()) window->OpenInventoryButtonPressed();
    InventoryManager* inventory = _inventory.Get();
    if (CraftWindow* craft = inventory ? inventory->Craft() : nullptr) craft->CraftCategoryButton(category);
}

InventoryView* InteractionHandler::Window() const {
    // The hub's window when it built one, else the window of the inventory given at Init.
    if (PlayerManager* player = _player.Get())
        if (InventoryView* window = player->InventoryWindow()) return window;
    return _inventory ? _inventory->View() : nullptr;
}

bool InteractionHandler::ApproveBuilding() {
    PlayerManager* player = _player.Get();
    return player && player->OnApproveBuilding();
}

// Refusals are tested in order: not tired enough, then under attack. A recovery time of 15 is
// refused and 16 passes, as the limit itself is included. A tutorial lifts the tiredness rule but
// not the attack rule.
void InteractionHandler::TryToSleep() {
    GameObject* shelter = _vision ? _vision->GetShelter() : nullptr;
    if (!shelter) return;
    auto* energy = _energy.Get();
    const int timeToRecovery = energy ? energy->TimeToRecovery() : 0;
    const GameController* game = GameController::Instance();
    PlayerManager* player = _player.Get();
    if (timeToRecovery <= MinimumSleepTime && !(game && game->IsTutorial)) {
        Thought(LocalizationIDs::Thought_DontWantToSleep);
    } else if (player && player->IsUnderAttack()) {
        Thought(LocalizationIDs::Thought_CantSleepUnderAttack);
    } else {
        if (SleepHandler* sleep = player ? player->Sleep() : nullptr)
            sleep->EnterSleepMode(shelter->GetComponent<Shelter>(), timeToRecovery);
        OnEnterSleep.Raise(PlayerActionsTypes::EnterSleepMode);
    }
}

// Also runs when the inventory or the shop opens. Only a pending building is withdrawn; other
// actions keep their type and label.
void InteractionHandler::Pause() {
    if (_currentInteractionType != InteractionTypes::Build) return;
    _currentInteractionType = InteractionTypes::Empty;
    ShowOnView(InteractionTypes::Empty);
}

void InteractionHandler::SetEvents() {
    // Dropping the old connections first keeps a repeated call from subscribing twice, which would
    // perform each release twice.
    _wiring.Reset();
    _wiring.Add(InteractionView::OnInteractionButtonPressed, this, &InteractionHandler::OnInteraction);
    _wiring.Add(InteractionView::OnInteractionButtonReleased, this, &InteractionHandler::OnDeinteraction);
    _wiring.Add(InventoryView::OnOpenInventory, this, &InteractionHandler::PauseByWindow);
    _wiring.Add(ShopUI::OnOpenShop, this, &InteractionHandler::PauseByWindow);
    _wiring.Add(GameUI::OnCookClick, this, &InteractionHandler::TryToCook);
}

void InteractionHandler::ClearEvents() { _wiring.Reset(); }

// The connected events are static and outlive this component, so its connections have to go before
// it does.
void InteractionHandler::OnDestroy() { ClearEvents(); }

} // namespace fp
