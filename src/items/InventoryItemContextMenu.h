// Frostpath: taps on the inventory window's cells. A single tap opens the item menu after a short
// wait; a second tap on the same cell within that wait uses the item at once instead. A quest note
// opens in the note reader on either. A press that became a drag, or was held too long, is no tap.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "progression/ITutoriable.h"

#include <memory>

namespace fp {

class ContextMenuView;
class InventoryDragHandler;
class InventoryManager;
class InventoryNoteView;
class InventorySliderView;
class Slot;
using SlotPtr = std::shared_ptr<Slot>;

class InventoryItemContextMenu : public Component, public ITutoriable {
    FP_TYPE(InventoryItemContextMenu, Component)
public:
    static constexpr float MaximumClickTime = 0.6f;
    static constexpr float DoubleClickCheckDelay = 0.3f;
    // A second tap counts as the same gesture only this much after the first.
    static constexpr float SingleTapSilence = 0.27f;

    // Runs after the drag handler has handled the same release.
    void InventoryItemClick();
    // A tap on the cell (found by the caller) at this time: the rules of InventoryItemClick.
    void TapOn(const SlotPtr& cell, float now);
    void CheckDoubleClick();
    void OnUseButton(const SlotPtr& slot, ContextMenuView* contextView);
    void OnDropButton(const SlotPtr& slot, int count);
    void OnReplaceButton(const SlotPtr& slot);
    // The menu or the quantity chooser is up: presses belong to them, not to the cells.
    bool Blocking() const;
    ContextMenuView* View() const { return _contextMenuView.Get(); }

    bool TutorialContextEnabled = true;
    // No item menu while the tutorial runs.
    void OnStartTutorial() override { _isBlockContext = true; }
    void OnUpdateTutorialState(const TutorialStateSetting&) override {}
    void OnFinishTutorial() override { _isBlockContext = false; }

    void Awake() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<InventoryItemContextMenu>& t);

private:
    void Pulse() const;
    // A quest note goes to the reader instead of the menu or a use; false for any other item.
    bool TryToReadNote(const SlotPtr& cell);

    Handle<ContextMenuView> _contextMenuView;
    Handle<InventoryNoteView> _noteView;
    InventoryManager* _inventory = nullptr;
    InventoryDragHandler* _dragHandler = nullptr;
    InventorySliderView* _chooser = nullptr;
    SlotPtr _checkedSlot;
    float _lastClickTime = -DoubleClickCheckDelay;
    bool _isBlockContext = false;
    EventConnections _wiring;
};

} // namespace fp
