/*
 * Shows the menu for one inventory cell and turns its button presses into events.
 * TryToShowContextMenu stores the cell, fills the texts and picks the buttons that suit the item
 * and the kind of cell; the button handlers then raise OnUse, OnDrop or OnReplace for that stored
 * cell. Money is the exception, as ReplaceButtonClick empties its cell here and reports the amount
 * through OnGettingMoney. Dropping more than one unit takes a detour through the slider window,
 * whose answer arrives after this panel has closed, so the stored cell has to outlive the panel.
 */
#include "items/ContextMenuView.h"

#include "items/InventoryDragHandler.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameController.h"
#include "foundation/LocalizationIDs.h"
#include "foundation/MoneySource.h"
#include "items/InventoryDragHandler.h"
#include "items/InventoryManager.h"
#include "items/InventorySliderView.h"
#include "items/Slot.h"
#include "player/PlayerManager.h"
#include "screens/SoundSystem.h"

#include <fmt/format.h>

#include <cmath>

namespace fp {

FP_REGISTER(ContextMenuView);
// Money moved out of a container through the menu becomes coins in the money record.
static const MoneySource menuCoins{ContextMenuView::OnGettingMoney, MoneyKind::Containers};

void ContextMenuView::Describe(TypeBuilder<ContextMenuView>& t) {
    t.Field("_background", &ContextMenuView::_background)
        .Field("_contextMenuPanel", &ContextMenuView::_contextMenuPanel)
        .Field("_foodInfoPanel", &ContextMenuView::_foodInfoPanel)
        .Field("_name", &ContextMenuView::_name)
        .Field("_description", &ContextMenuView::_description)
        .Field("_useText", &ContextMenuView::_useText)
        .Field("_deleteText", &ContextMenuView::_deleteText)
        .Field("_moveText", &ContextMenuView::_moveText)
        .Field("_weightCountText", &ContextMenuView::_weightCountText)
        .Field("_healthInfoGroup", &ContextMenuView::_healthInfoGroup)
        .Field("_temperatureInfoGroup", &ContextMenuView::_temperatureInfoGroup)
        .Field("_thirstInfoGroup", &ContextMenuView::_thirstInfoGroup)
        .Field("_hungerInfoGroup", &ContextMenuView::_hungerInfoGroup)
        .Field("_energyInfoGroup", &ContextMenuView::_energyInfoGroup)
        .Field("_healthText", &ContextMenuView::_healthText)
        .Field("_temperatureText", &ContextMenuView::_temperatureText)
        .Field("_thirstText", &ContextMenuView::_thirstText)
        .Field("_hungerText", &ContextMenuView::_hungerText)
        .Field("_energyText", &ContextMenuView::_energyText)
        .Field("_useButton", &ContextMenuView::_useButton)
        .Field("_dropButton", &ContextMenuView::_dropButton)
        .Field("_replaceButton", &ContextMenuView::_replaceButton)
        .Field("_closeButton", &ContextMenuView::_closeButton)
        .Field("_isOpen", &ContextMenuView::_isOpen);
    t.Method("UseButtonClick", &ContextMenuView::UseButtonClick);
    t.Method("DropButtonClick", &ContextMenuView::DropButtonClick);
    t.Method("ReplaceButtonClick", &ContextMenuView::ReplaceButtonClick);
    t.Method("CloseButtonClick", &ContextMenuView::CloseButtonClick);
}

void ContextMenuView::Awake() {
    // May find nothing; DropButtonClick then treats a stack like a single unit and skips the
    // question.
    _confirmationWindow = match::FindFirst<InventorySliderView>(true);
    if (GameObject* panel = _contextMenuPanel.Get()) panel->SetActive(false);
    if (Image* background = _background.Get()) background->SetEnabled(false);
}

void ContextMenuView::Start() {
    if (Text* use = _useText.Get()) use->SetText(Localize(LocalizationIDs::Inventory_Use));
    if (Text* drop = _deleteText.Get()) drop->SetText(Localize(LocalizationIDs::Inventory_Trash));
    if (Text* move = _moveText.Get()) move->SetText(Localize(LocalizationIDs::Inventory_Move));
}

std::string ContextMenuView::WeightLine(const Slot& slot, const std::string& unit) {
    if (!slot.HasItem()) return {};
    // A stack prints the slot's total weight, while a single unit prints the weight from its item.
    // An empty cell has already returned an empty line, so GetItem is read only for a filled one.
    if (slot.Quantity() > 1) return fmt::format("{} x {:.1f} {}", slot.Quantity(), slot.Weight(), unit);
    return fmt::format("{:.1f} {}", slot.GetItem()->Weight, unit);
}

namespace {
void Show(const Handle<GameObject>& g, bool on) {
    if (GameObject* o = g.Get()) o->SetActive(on);
}
// A restore value as the menu shows it: a hundredth, cut toward zero, with a percent sign.
void FoodValue(const Handle<GameObject>& group, const Handle<Text>& text, float value) {
    // Positive and negative values are cut alike: 0.125 shows as 12% and -0.125 as -12%. A value
    // of 0.009 comes to 0, which hides its whole group, so a food lists only the needs it visibly
    // changes.
    const int shown = static_cast<int>(std::trunc(value * 100.0f));
    Show(group, shown != 0);
    if (Text* t = text.Get()) t->SetText(fmt::format("{}%", shown));
}
} // namespace

void ContextMenuView::TryToShowContextMenu(const SlotPtr& slot, bool isOpenContainer) {
    // An open menu keeps its cell: a second call is ignored until HidePanel has lowered _isOpen,
    // so the buttons cannot switch to another item under the player's finger.
    if (_isOpen || !slot || !slot->HasItem()) return;
    _currentSlot = slot;
    _isOpen = true;
    if (Image* background = _background.Get()) {
        background->color = Color(0, 0, 0, BackgroundAlpha);
        background->SetEnabled(true);
    }
    const Item* item = slot->GetItem();
    if (Text* name = _name.Get()) name->SetText(Localize(item->LocalName));
    if (Text* description = _description.Get()) description->SetText(Localize(item->LocalDesc));
    if (Text* weight = _weightCountText.Get()) weight->SetText(WeightLine(*slot, Localize(LocalizationIDs::Menu_AddWeightKg)));
    Show(_contextMenuPanel, true);

    const ItemFilterType category = item->ItemType;
    // The cell's class, not the item, tells whether it belongs to the open container. Such a cell
    // gets neither Use nor Trash, whatever it holds; its item must be moved out first.
    const bool containerCell = dynamic_cast<const ContainerSlot*>(slot.get()) != nullptr;
    const bool usable = category == ItemFilterType::Instrument || category == ItemFilterType::Weapon || category == ItemFilterType::Food ||
                        category == ItemFilterType::Cloth;
    Show(_useButton, usable && !containerCell);
    Show(_dropButton, item->IsThrowable && !containerCell);
    // Hotbar and clothes cells mirror backpack cells: moving one of them would copy the item.
    const bool movable = containerCell || InventoryDragHandler::IsInventorySlot(slot);
    // Move needs an open container, an item that may be thrown and a cell that owns its stack. A
    // throwable knife in the backpack gets the button beside an open crate, but not while no
    // container is open.
    Show(_replaceButton, isOpenContainer && item->IsThrowable && movable);
    // Both tests must hold: the category is plain data, and the static_cast below is valid only if
    // the object really is a Food.
    const bool food = category == ItemFilterType::Food && item->Is<Food>();
    Show(_foodInfoPanel, food);
    if (food) {
        const auto* f = static_cast<const Food*>(item);
        FoodValue(_healthInfoGroup, _healthText, f->HealthValue());
        FoodValue(_temperatureInfoGroup, _temperatureText, f->TemperatureValue());
        FoodValue(_hungerInfoGroup, _hungerText, f->HungerValue());
        FoodValue(_thirstInfoGroup, _thirstText, f->ThirstValue());
        FoodValue(_energyInfoGroup, _energyText, f->EnergyValue());
    }
    OnShowContext.Raise(PlayerActionsTypes::CallContext);
}

namespace {
void Click() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
}
} // namespace

void ContextMenuView::UseButtonClick() {
    Click();
    if (!_isOpen) return;
    // The handler receives this view as well, so it can close the menu itself; nothing in this
    // method hides the panel.
    OnUse.Raise(_currentSlot, this);
    OnUseContext.Raise(PlayerActionsTypes::ApplyContext);
}

bool ContextMenuView::InTutorial() const {
    const GameController* game = GameController::Instance();
    return game && game->IsTutorial;
}

void ContextMenuView::DropButtonClick() {
    Click();
    // Refused presses return before HidePanel, so during the tutorial the menu stays open and no
    // event is raised.
    if (!_isOpen || InTutorial() || !_currentSlot || !_currentSlot->HasItem()) return;
    if (_currentSlot->Quantity() > 1 && _confirmationWindow) {
        // Connections from an earlier question are dropped first, so one confirmation cannot throw
        // the item twice. The new ones are made before ShowPanel, so that they are in place
        // whenever the window answers.
        _chooser.Reset();
        _chooser.Add(_confirmationWindow->OnConfirm, this, &ContextMenuView::ConfirmDropping);
        _chooser.Add(_confirmationWindow->OnCancel, this, &ContextMenuView::CancelDropping);
        _confirmationWindow->ShowPanel(_currentSlot, GroupOperationTypes::Delete, _currentSlot->Quantity());
    } else {
        OnDrop.Raise(_currentSlot, 1);
    }
    // Closes the menu even while the slider is still asking. HidePanel keeps _currentSlot, which
    // ConfirmDropping relies on.
    HidePanel();
}

void ContextMenuView::ConfirmDropping(const SlotPtr& /*slot*/, int count) {
    // Disconnecting before the event means a later confirmation in the same window does not reach
    // this menu again. The slot the window passes is ignored in favour of the stored one.
    _chooser.Reset();
    OnDrop.Raise(_currentSlot, count);
}

// A cancelled question only disconnects; no drop is raised and the stack stays whole.
void ContextMenuView::CancelDropping() { _chooser.Reset(); }

void ContextMenuView::ReplaceButtonClick() {
    Click();
    if (!_isOpen || InTutorial() || !_currentSlot || !_currentSlot->HasItem()) return;
    if (_currentSlot->GetItem()->ItemType == ItemFilterType::Money) {
        // The quantity must be reported before Clear empties the cell. With 40 coins the event
        // carries 40, the cell becomes empty and no OnReplace follows, so the coins are not also
        // moved as a stack.
        OnGettingMoney.Raise(_currentSlot->Quantity());
        _currentSlot->Clear();
        // Clearing the cell directly bypasses the OnReplace handlers, so the window has to be
        // refreshed from here.
        if (PlayerManager* player = PlayerManager::Instance())
            if (InventoryManager* inventory = player->Inventory()) inventory->RefreshInventoryView();
    } else {
        OnReplace.Raise(_currentSlot);
    }
    HidePanel();
}

void ContextMenuView::CloseButtonClick() {
    Click();
    HidePanel();
}

void ContextMenuView::HidePanel() {
    // A repeated call does nothing, so an event handler may close the panel before the button's
    // own call does.
    if (!_isOpen) return;
    _isOpen = false;
    if (Image* background = _background.Get()) background->SetEnabled(false);
    Show(_contextMenuPanel, false);
}

} // namespace fp
