// Frostpath: dragging stacks inside the open inventory window. A press held without moving lifts
// the stack into a detached copy and empties its cell; the release decides once where the copy
// goes, and every refused drop puts it back where it came from. The handler changes cells only to
// lift, return and merge; everything else goes through the inventory's own operations.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "items/ItemKinds.h"
#include "player/PlayerActionsTypes.h"
#include "progression/ITutoriable.h"

#include <memory>
#include <vector>

namespace fp {

class InventoryItemContextMenu;
class InventoryManager;
class RectTransform;
class Slot;
using SlotPtr = std::shared_ptr<Slot>;

class InventoryDragHandler : public Component, public ITutoriable {
    FP_TYPE(InventoryDragHandler, Component)
public:
    // Squared pointer travel (pixels) that still lets a held press become a drag.
    static constexpr float DistanceToStartDragged = 9500.0f;
    // Threshold handed to the closest-cell search.
    static constexpr float DistanceToApproveDragged = 0.1f;
    static constexpr float DraggedTimeDelay = 0.15f;
    static constexpr float TutorialDelayCoef = 0.6f;
    // The dragged image rides this fraction of the screen height above the pointer.
    static constexpr float OffsetHeightPercentage = 0.11f;
    static constexpr float RepairOffsetHeightPercentage = 0.05f;
    // A stack placed through the character flies to its hotbar or clothes cell.
    static constexpr float FlightTime = 0.15f;
    static constexpr float FlightHideTime = 0.2f;
    static constexpr float LandingPopTime = 0.3f;

    // Pointer press and release on the window (the handler reads the mouse itself while the
    // window is open; tests and the tutorial call these directly).
    void InventorySlotMouseDown();
    void InventorySlotMouseUp();

    // Lifts the stack of a cell into the dragged copy; false when it may not be dragged.
    bool BeginMoving(const SlotPtr& origin);
    // The release rules for a drop on a cell (none: dropped away from every cell) with the
    // pointer inside or outside the character zone.
    void ReleaseOn(const SlotPtr& target, bool inCharacterZone);
    // Puts the dragged copy back into its cell of origin.
    void ReturnItemToOriginalSlot();
    // A drag still open when the window closes, the game pauses or the inventory saves goes back
    // first, so its stack is never only in the copy.
    void CancelDrag();
    void OnCancelTakingFromContainer();
    void OnCancelPlacingToContainer();
    // The chooser moved the whole stack: the copy is spent.
    void ForgetMovedStack();
    bool AwaitingChooser() const { return _awaitingChooser; }

    bool IsDraggingActive() const { return _isDraggingItem; }
    float ClickTime() const { return _lastClickTime; }
    const SlotPtr& MovingSlot() const { return _movingSlot; }

    // A backpack cell (the trash counts): none of the hotbar, clothes and container cells.
    static bool IsInventorySlot(const SlotPtr& slot);
    static bool IsWearSlot(const SlotPtr& slot);
    bool TryToWear(const SlotPtr& slot) const;
    bool CanBeStacked(const SlotPtr& slot) const;
    bool IsInCharacterZone() const;

    // The tutorial lets only its item be dragged and shortens the hold.
    // A step that names an item lets only that one be dragged; the trash takes nothing meanwhile.
    void OnStartTutorial() override;
    void OnUpdateTutorialState(const TutorialStateSetting& setting) override {
        OnUpdateTutorialItem(dynamic_cast<Item*>(setting.Inventory.TutorialItemToInteract));
    }
    void OnUpdateTutorialItem(Item* item);
    void OnFinishTutorial() override;

    Event<> OnInventoryChanged;
    static inline Event<> OnStartDrag;
    static inline Event<> OnFinishDrag;
    static inline Event<PlayerActionsTypes> OnDraggingItem;
    static inline Event<ItemFilterType> OnRepair;
    static inline Event<int> OnGettingMoney;
    static inline Event<const SlotPtr&> OnClearWearSlot;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<InventoryDragHandler>& t);

private:
    void CheckToBeginDragged();
    void PlaceDraggedImage();
    void ShowDraggedImage(bool show);
    void FlyTo(const Handle<GameObject>& cell);
    void FlyToHotbar();
    bool MayDrag(const SlotPtr& slot) const;
    void DropOnCell(const SlotPtr& target);
    void DropOnCharacter();
    void FinishDrop() { EmptyCopy(); }
    void LeaveHotbar();
    void HandOver();
    bool ChooserOpen() const;
    void EmptyCopy();
    void ShowThought(LocalizationIDs key) const;
    void OnOpenInventory() { _isDragActive = true; }
    void OnCloseInventory();

    // Designer data.
    Handle<GameObject> _draggedItem;
    Handle<RectTransform> _characterZone;
    Handle<GameObject> _animationItem;
    std::vector<Handle<GameObject>> _hotbarSlots;
    std::vector<Handle<GameObject>> _wearSlots; // by ClothTypes

    InventoryManager* _inventory = nullptr;
    InventoryItemContextMenu* _contextMenu = nullptr;
    SlotPtr _movingSlot;
    SlotPtr _originalSlot;
    SlotPtr _closestSlot;
    Item* _tutorialItem = nullptr;
    Vector2 _mouseDownPos{0.0f};
    float _lastMouseTime = 0;
    float _lastClickTime = 0;
    float _offset = OffsetHeightPercentage;
    float _dragDelayCoef = 1;
    bool _isDraggingItem = false;
    bool _isCheckingTutorailItem = false;
    bool _isDragActive = false;
    bool _pressBlocked = false;
    bool _isPressHeld = false;
    bool _awaitingChooser = false;
    EventConnections _wiring;
};

} // namespace fp
