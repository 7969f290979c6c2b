/*
 * Turns taps on inventory cells into a use, an item menu or an opened note. TapOn remembers the
 * cell and starts a timer; a quick second tap on that cell cancels the timer and uses the item,
 * otherwise CheckDoubleClick opens the menu. The menu's use, drop and replace events come back to
 * the three button handlers, which pass the work to the InventoryManager on the same object.
 */
#include "items/InventoryItemContextMenu.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/VibrateSystem.h"
#include "items/ContainerItemsManager.h"
#include "items/ContextMenuView.h"
#include "items/InventoryDragHandler.h"
#include "items/InventoryManager.h"
#include "items/InventorySliderView.h"
#include "items/Slot.h"
#include "player/ItemUsageController.h"
#include "progression/InventoryNoteView.h"
#include "screens/SoundSystem.h"

namespace fp {

FP_REGISTER(InventoryItemContextMenu);

void InventoryItemContextMenu::Describe(TypeBuilder<InventoryItemContextMenu>& t) {
    t.Field("_contextMenuView", &InventoryItemContextMenu::_contextMenuView)
        .Field("_noteView", &InventoryItemContextMenu::_noteView)
        .Field("TutorialContextEnabled", &InventoryItemContextMenu::TutorialContextEnabled)
        .Field("_isBlockContext", &InventoryItemContextMenu::_isBlockContext);
}

void InventoryItemContextMenu::Awake() {
    _inventory = GetGameObject().GetComponent<InventoryManager>();
    _dragHandler = GetGameObject().GetComponent<InventoryDragHandler>();
    _chooser = match::FindFirst<InventorySliderView>(true);
    _wiring.Reset();
    if (ContextMenuView* view = _contextMenuView.Get()) {
        // The menu starts hidden; CheckDoubleClick activates its object again before asking it to
        // show.
        view->GetGameObject().SetActive(false);
        _wiring.Add(view->OnUse, this, &InventoryItemContextMenu::OnUseButton);
        _wiring.Add(view->OnDrop, this, &InventoryItemContextMenu::OnDropButton);
        _wiring.Add(view->OnReplace, this, &InventoryItemContextMenu::OnReplaceButton);
    }
}

void InventoryItemContextMenu::OnDestroy() { _wiring.Reset(); }

bool InventoryItemContextMenu::Blocking() const {
    const ContextMenuView* view = _contextMenuView.Get();
    return (view && view->IsOpen()) || (_chooser && _chooser->IsOpen());
}

void InventoryItemContextMenu::InventoryItemClick() {
    if (_isBlockContext || !_inventory || !_dragHandler) return;
    // The closest cell is looked up only after these checks, so a drag or a press longer than 0.6
    // never reaches TapOn.
    if (_dragHandler->IsDraggingActive() || _dragHandler->ClickTime() > MaximumClickTime) return;
    TapOn(_inventory->GetClosestSlot(InventoryDragHandler::DistanceToApproveDragged), Time::time());
}

void InventoryItemContextMenu::TapOn(const SlotPtr& cell, float now) {
    if (_isBlockContext || !cell || !TutorialContextEnabled || !cell->HasItem()) return;
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    // Cells are compared by pointer, so two cells holding the same item are still different cells.
    // Taps at 10.0 and 10.2 on one cell are a double tap; the same times on two cells are two
    // single taps.
    if (now - _lastClickTime < DoubleClickCheckDelay && cell == _checkedSlot) {
        _lastClickTime = now;
        // Without this the timer of the first tap would still open the menu over an item that was
        // just used.
        CancelInvoke("CheckDoubleClick");
        if (!TryToReadNote(cell)) OnUseButton(cell, nullptr);
        return;
    }
    _lastClickTime = now;
    _checkedSlot = cell;
    // The wait equals the double-tap window, so the menu appears once a second tap can no longer
    // count.
    Invoke("CheckDoubleClick", DoubleClickCheckDelay, [this] { CheckDoubleClick(); });
}

void InventoryItemContextMenu::CheckDoubleClick() {
    // A timer that fires too soon after a newer tap is ignored: taps at 10.0 and 10.2 leave 0.1 at
    // 10.3, below 0.27. The cell is checked again because it may have been emptied during the
    // wait.
    if (Time::time() - _lastClickTime < SingleTapSilence || !_checkedSlot || !_checkedSlot->HasItem()) return;
    if (!TryToReadNote(_checkedSlot)) {
        // Move is offered only while a container is open beside the backpack.
        const ContainerItemsManager* containers = _inventory ? _inventory->Containers() : nullptr;
        const bool containerOpen = containers && containers->IsContainerOpen();
        ContextMenuView* view = _contextMenuView.Get();
        if (view) view->GetGameObject().SetActive(true);
        if (view && view->GetGameObject().ActiveInHierarchy()) view->TryToShowContextMenu(_checkedSlot, containerOpen);
        else Log::Info("Can't show context menu");
    }
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}

// The press that led here (a menu button, the chooser's confirm, a tap) has clicked already.
void InventoryItemContextMenu::OnUseButton(const SlotPtr& slot, ContextMenuView* contextView) {
    // The refresh comes after the use so that the grid shows what is left. A double tap passes no
    // menu, so there is nothing to hide then.
    if (_inventory) _inventory->Usage().Use(slot);
    if (contextView) contextView->HidePanel();
    if (_inventory) _inventory->RefreshInventoryView();
    Pulse();
}

void InventoryItemContextMenu::OnDropButton(const SlotPtr& slot, int count) {
    // False skips the quantity question in DeleteToTrash: the menu has already supplied the count.
    if (_inventory) _inventory->DeleteToTrash(slot, count, false);
    if (ContextMenuView* view = _contextMenuView.Get(); view && view->GetGameObject().ActiveInHierarchy()) view->HidePanel();
    Pulse();
}

void InventoryItemContextMenu::OnReplaceButton(const SlotPtr& slot) {
    if (_inventory) _inventory->ReplaceSlot(slot);
    Pulse();
}

bool InventoryItemContextMenu::TryToReadNote(const SlotPtr& cell) {
    if (!cell || !InventoryNoteView::IsQuestNote(*cell)) return false;
    // A quest note counts as handled even with no reader set, so it is neither used nor given a
    // menu.
    if (InventoryNoteView* reader = _noteView.Get()) reader->TryToShowNote(*cell);
    return true;
}

void InventoryItemContextMenu::Pulse() const {
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}

} // namespace fp
