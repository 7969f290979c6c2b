/*
 * Runs a drag as a small state machine fed by mouse polling. A press notes the cell and schedules
 * a check; the check lifts the stack into _movingSlot; the release picks a rule in DropOnCell or
 * DropOnCharacter. While a drag is open the origin cell is empty and the copy alone holds the
 * stack, so a rule must end by spending the copy, returning it or handing it to the quantity
 * chooser. Ending a drag empties the copy, so whatever is needed from it is read first, and
 * operations that work on the origin cell come after the return.
 */
#include "items/InventoryDragHandler.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "foundation/BraskLibrary.h"
#include "foundation/MoneySource.h"
#include "foundation/VibrateSystem.h"
#include "engine/core/Engine.h"
#include "items/ContainerItemsManager.h"
#include "items/InventoryItemContextMenu.h"
#include "items/InventorySliderView.h"
#include "items/InventoryManager.h"
#include "items/InventorySlotView.h"
#include "items/InventoryView.h"
#include "items/Slot.h"
#include "player/ItemUsageController.h"
#include "player/PlayerManager.h"

namespace fp {

FP_REGISTER(InventoryDragHandler);
// Money dragged out of a container becomes coins in the money record.
static const MoneySource draggedCoins{InventoryDragHandler::OnGettingMoney, MoneyKind::Containers};

void InventoryDragHandler::Describe(TypeBuilder<InventoryDragHandler>& t) {
    t.Field("_draggedItem", &InventoryDragHandler::_draggedItem)
        .Field("_characterZone", &InventoryDragHandler::_characterZone)
        .Field("_animationItem", &InventoryDragHandler::_animationItem)
        .Field("_hotbarSlots", &InventoryDragHandler::_hotbarSlots)
        .Field("_wearSlots", &InventoryDragHandler::_wearSlots)
        .Field("_isDraggingItem", &InventoryDragHandler::_isDraggingItem)
        .Field("_isDragActive", &InventoryDragHandler::_isDragActive)
        .Field("_dragDelayCoef", &InventoryDragHandler::_dragDelayCoef);
}

void InventoryDragHandler::Awake() {
    _inventory = GetGameObject().GetComponent<InventoryManager>();
    _contextMenu = GetGameObject().GetComponent<InventoryItemContextMenu>();
    ShowDraggedImage(false);
    if (GameObject* flying = _animationItem.Get()) flying->SetActive(false);
    // Dropping old connections first keeps a repeated Awake from subscribing twice.
    _wiring.Reset();
    _wiring.Add(InventoryView::OnOpenInventory, this, &InventoryDragHandler::OnOpenInventory);
    _wiring.Add(InventoryView::OnCloseInventory, this, &InventoryDragHandler::OnCloseInventory);
}

void InventoryDragHandler::OnDestroy() { _wiring.Reset(); }

void InventoryDragHandler::OnCloseInventory() {
    // Once _isDragActive is down, Update ignores the mouse and no release would arrive, so an open
    // drag has to be settled here.
    CancelDrag();
    _isDragActive = false;
}

void InventoryDragHandler::Update() {
    if (!_isDragActive) return;
    // Press is handled before release, so a click that starts and ends within one frame still runs
    // in the right order.
    if (Input::GetMouseButtonDown(0)) InventorySlotMouseDown();
    if (_isDraggingItem) PlaceDraggedImage();
    if (Input::GetMouseButtonUp(0)) InventorySlotMouseUp();
}

// ---- cell kinds ---------------------------------------------------------------------------------

bool InventoryDragHandler::IsInventorySlot(const SlotPtr& slot) {
    // Decided by exclusion: a new special cell type counts as a backpack cell until it is ruled
    // out here.
    return slot && !dynamic_cast<const HotbarSlot*>(slot.get()) && !IsWearSlot(slot) && !dynamic_cast<const ContainerSlot*>(slot.get());
}

bool InventoryDragHandler::IsWearSlot(const SlotPtr& slot) { return slot && dynamic_cast<const ClothSlot*>(slot.get()); }

// Only tests whether the dragged clothing fits this cell and changes nothing. It reads the copy,
// so it must be asked before the stack is returned.
bool InventoryDragHandler::TryToWear(const SlotPtr& slot) const {
    if (!slot || !_movingSlot || !_movingSlot->HasItem() || !_movingSlot->GetItem()->Is<Cloth>()) return false;
    const ClothTypes place = static_cast<const Cloth*>(_movingSlot->GetItem())->ClothType;
    switch (place) {
    case ClothTypes::Head: return dynamic_cast<const HeadClothSlot*>(slot.get()) != nullptr;
    case ClothTypes::Body: return dynamic_cast<const BodyClothSlot*>(slot.get()) != nullptr;
    case ClothTypes::Legs: return dynamic_cast<const LegsClothSlot*>(slot.get()) != nullptr;
    case ClothTypes::Shoes: return dynamic_cast<const FeetClothSlot*>(slot.get()) != nullptr;
    }
    return false;
}

bool InventoryDragHandler::CanBeStacked(const SlotPtr& slot) const {
    // Stacks match by item pointer, so two cells stack only when they refer to the same Item
    // object.
    return slot && slot->HasItem() && _movingSlot && slot->GetItem() == _movingSlot->GetItem() && slot->GetItem()->IsStackable;
}

bool InventoryDragHandler::IsInCharacterZone() const {
    const RectTransform* zone = _characterZone.Get();
    return zone && RectTransformUtility::RectangleContainsScreenPoint(*zone, Input::mousePosition());
}

// ---- press and drag start -----------------------------------------------------------------------

void InventoryDragHandler::InventorySlotMouseDown() {
    if (!_isDragActive || !_inventory) return;
    // The item menu or the quantity chooser over the grid takes this press.
    _pressBlocked = _contextMenu && _contextMenu->Blocking();
    if (_pressBlocked) return;
    // The cell is fixed at the press. The delayed check lifts this one, even if the pointer has
    // drifted towards a neighbour by then.
    _closestSlot = _inventory->GetClosestSlot(DistanceToApproveDragged);
    _lastMouseTime = Time::time();
    if (_isDraggingItem) return;
    _mouseDownPos = Input::mousePosition();
    _isPressHeld = true;
    // The hold lasts 0.15 s normally and 0.15 x 0.6 = 0.09 s with the tutorial's coefficient.
    Invoke("CheckToBeginDragged", DraggedTimeDelay * _dragDelayCoef, [this] { CheckToBeginDragged(); });
}

bool InventoryDragHandler::MayDrag(const SlotPtr& slot) const {
    if (!slot || !slot->HasItem()) return false;
    // The restriction needs both the tutorial flag and a named item; with the item null, the
    // tutorial still lets other stacks be dragged.
    if (_isCheckingTutorailItem && _tutorialItem && slot->GetItem() != _tutorialItem) return false;
    const ItemFilterType category = slot->GetItem()->ItemType;
    return category != ItemFilterType::QuestItems && category != ItemFilterType::Note;
}

void InventoryDragHandler::CheckToBeginDragged() {
    // Only a press still held becomes a drag: a tap released within a frame or two would
    // otherwise pass the time test below and lift the stack after the finger was gone.
    if (!_isPressHeld) return;
    const Vector2 moved = Input::mousePosition() - _mouseDownPos;
    // The limit is squared, about 97 pixels of travel. A move of (60, 70) gives 8500 and still
    // drags; (80, 60) gives 10000 and does not.
    if (moved.x * moved.x + moved.y * moved.y >= DistanceToStartDragged) return;
    // A release in between moved the last press time on: that press was a tap.
    if (Time::time() - _lastMouseTime < 0.85f * DraggedTimeDelay * _dragDelayCoef) return;
    if (_isDraggingItem) return;
    BeginMoving(_closestSlot);
}

bool InventoryDragHandler::BeginMoving(const SlotPtr& origin) {
    if (_isDraggingItem || !MayDrag(origin)) return false;
    _originalSlot = origin;
    // Copied before the cell is cleared, or the stack would be lost. The copy is a plain Slot
    // whatever the origin was, so the kind of cell must be asked of _originalSlot, never of
    // _movingSlot.
    _movingSlot = std::make_shared<Slot>(*origin);
    origin->Clear();
    const Item* item = _movingSlot->GetItem();
    // Both the category and the actual type are checked, because the cast below is valid only for
    // a real Repair.
    if (item->ItemType == ItemFilterType::Repair && item->Is<Repair>()) {
        if (_inventory) _inventory->UpdateRepairableSlots(static_cast<const Repair*>(item)->WhatICanRepair);
        _offset = RepairOffsetHeightPercentage;
    } else {
        _offset = OffsetHeightPercentage;
    }
    _isDraggingItem = true;
    // Positioned and drawn before it is shown, so the image does not appear for a moment in its
    // previous place or with its previous item.
    PlaceDraggedImage();
    if (_inventory && _inventory->CellView()) _inventory->CellView()->UpdateSlotView(_draggedItem.Get(), *_movingSlot, false, false);
    ShowDraggedImage(true);
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
    OnStartDrag.Raise();
    return true;
}

void InventoryDragHandler::PlaceDraggedImage() {
    GameObject* image = _draggedItem.Get();
    if (!image) return;
    const Vector2 pointer = Input::mousePosition();
    // On a screen 1080 pixels high the image sits 118.8 pixels above the pointer, or 54 for a
    // repair kit.
    image->GetTransform().SetPosition(Vector3(pointer.x, pointer.y + static_cast<float>(Screen::Height()) * _offset, 0.0f));
}

void InventoryDragHandler::ShowDraggedImage(bool show) {
    if (GameObject* image = _draggedItem.Get()) image->SetActive(show);
}

// The dragged stack's picture flies from where it was let go into the cell that takes it, and
// the cell swells as it lands; the cells themselves change at once.
void InventoryDragHandler::FlyTo(const Handle<GameObject>& cell) {
    GameObject* flying = _animationItem.Get();
    GameObject* target = cell.Get();
    // The picture is drawn from the copy, so callers start the flight before they return or spend
    // the stack; afterwards there would be no item left to show.
    if (!flying || !target || !_movingSlot) return;
    if (_inventory && _inventory->CellView()) _inventory->CellView()->UpdateSlotView(flying, *_movingSlot, false, false);
    if (const GameObject* dragged = _draggedItem.Get()) flying->GetTransform().SetPosition(dragged->GetTransform().Position());
    flying->SetActive(true);
    StartRoutine(BraskLibrary::LinearMovement(Handle<Transform>(&flying->GetTransform()), target->GetTransform().Position(), FlightTime));
    // The picture hides at 0.2 s, a little after the 0.15 s flight has ended, so it is not cut off
    // on the way.
    StartRoutine(BraskLibrary::Deactivate(Handle<GameObject>(flying), FlightHideTime));
    StartRoutine(BraskLibrary::PopScaleDelay(Handle<Transform>(&target->GetTransform()), LandingPopTime, FlightTime, true));
}

void InventoryDragHandler::FlyToHotbar() {
    // Without an inventory the number is -1 and nothing flies. The bounds test also covers a
    // _hotbarSlots list shorter than the hotbar.
    const int free = _inventory ? _inventory->GetFreeHotbarSlotNumber() : -1;
    if (free >= 0 && free < static_cast<int>(_hotbarSlots.size())) FlyTo(_hotbarSlots[static_cast<size_t>(free)]);
}

// ---- release ------------------------------------------------------------------------------------

void InventoryDragHandler::InventorySlotMouseUp() {
    // The release belonging to a blocked press is swallowed whole: no drop, no events and no tap
    // for the menu.
    if (_pressBlocked) {
        _pressBlocked = false;
        return;
    }
    const float now = Time::time();
    _isPressHeld = false;
    // This is how long the button was held: a press at 2.0 and a release at 2.1 give 0.1. It is
    // set before the menu hears of the click below.
    _lastClickTime = now - _lastMouseTime;
    _lastMouseTime = now;
    // A release that ended a drag is the drop, never also a tap on the cell it landed on.
    const bool dropped = _isDraggingItem;
    if (_isDraggingItem && _inventory) ReleaseOn(_inventory->GetClosestSlot(DistanceToApproveDragged), IsInCharacterZone());
    // Both events follow a plain tap as well as a drop, so a listener cannot take OnFinishDrag as
    // proof that a drag had started.
    OnInventoryChanged.Raise();
    OnFinishDrag.Raise();
    if (_contextMenu && !dropped) _contextMenu->InventoryItemClick();
}

void InventoryDragHandler::ReleaseOn(const SlotPtr& target, bool inCharacterZone) {
    if (!_isDraggingItem || !_movingSlot) return;
    // Another cell wins over the character zone, even when the pointer is inside both. The stack's
    // own cell does not count, so letting go there inside the zone is a drop on the character.
    const bool onAnotherCell = target && _originalSlot && target != _originalSlot;
    if (onAnotherCell) DropOnCell(target);
    else if (!inCharacterZone) {
        // A hotbar entry dragged off every cell leaves the hotbar; the backpack keeps the item.
        if (!target && dynamic_cast<const HotbarSlot*>(_originalSlot.get()) && _inventory) {
            // Must precede FinishDrop, because it finds the hotbar entry and its link through the
            // copy.
            LeaveHotbar();
            _originalSlot->Clear();
            FinishDrop();
        } else {
            ReturnItemToOriginalSlot();
        }
    } else {
        DropOnCharacter();
    }
    if (_isDraggingItem) ReturnItemToOriginalSlot(); // every path that kept the copy sends it home
    // While the chooser's answer is due the copy is kept, since it was passed to the inventory and
    // a cancelled choice is returned from it.
    if (!_awaitingChooser && _movingSlot) _movingSlot = std::make_shared<Slot>(); // a moved copy is never reused
}

// The first rule that applies decides.
void InventoryDragHandler::DropOnCell(const SlotPtr& target) {
    // The drop rules need an inventory. InventorySlotMouseUp checks for one before calling
    // ReleaseOn, and direct callers must have one too.
    InventoryManager& inventory = *_inventory;
    const SlotPtr origin = _originalSlot;
    Item* item = _movingSlot->GetItem();
    const bool fromBackpack = IsInventorySlot(origin);
    const bool fromHotbar = dynamic_cast<const HotbarSlot*>(origin.get()) != nullptr;
    const bool onContainer = dynamic_cast<const ContainerSlot*>(target.get()) != nullptr;

    if (dynamic_cast<const ContainerSlot*>(origin.get())) { // taking out of the open container
        // Money never enters the backpack. The container cell was emptied at the lift, so raising
        // the amount and spending the copy moves it exactly once.
        if (item->ItemType == ItemFilterType::Money) {
            OnGettingMoney.Raise(_movingSlot->Quantity());
            FinishDrop();
            ShowThought(LocalizationIDs::Thought_AboutShop);
        } else if (IsInventorySlot(target)) {
            // Handed over before the call, because the inventory may settle the stack during it.
            // Setting the flag afterwards would leave the handler waiting for an answer already
            // given.
            HandOver();
            const bool taken = inventory.TryToAddFromContainer(_movingSlot);
            // Still waiting with no chooser open means no answer will come, so the call's own
            // result decides between spending the copy and returning it.
            if (_awaitingChooser && !ChooserOpen()) {
                if (taken) ForgetMovedStack();
                else ReturnItemToOriginalSlot();
            }
        } else {
            ReturnItemToOriginalSlot();
        }
        return;
    }
    // During the tutorial this rule is skipped and the trash falls through to the later rules like
    // an ordinary backpack cell.
    if (dynamic_cast<const TrashSlot*>(target.get()) && !_isCheckingTutorailItem) {
        if (fromBackpack) {
            // The count is read first because the return empties the copy. The deletion then works
            // on the origin cell, which holds the stack again.
            const int count = _movingSlot->Quantity();
            ReturnItemToOriginalSlot();
            inventory.DeleteToTrash(origin, count, true);
        } else if (fromHotbar) {
            LeaveHotbar();
            FinishDrop();
        } else {
            if (const SlotPtr& worn = _movingSlot->LinkedSlot()) worn->IsLinkedSlot = false;
            FinishDrop();
        }
        return;
    }
    // The fit is tested while the copy still has the item. The stack then goes home, since
    // WearClothItem is given the backpack cell and that cell is empty during a drag.
    if (fromBackpack && TryToWear(target)) {
        ReturnItemToOriginalSlot();
        inventory.WearClothItem(origin, true);
        return;
    }
    // A repair kit from the backpack ends here whatever the target is: it either repairs or goes
    // home, and never reaches the hotbar, container or stacking rules.
    if (fromBackpack && item->ItemType == ItemFilterType::Repair && item->Is<Repair>()) {
        const auto* kit = static_cast<const Repair*>(item);
        if (target->HasItem() && !onContainer) {
            const Item* repaired = target->GetItem();
            // A kit fits items of its own category. A knife is typed as a weapon, so the
            // instrument kit needs the extra case to accept it.
            const bool kindFits = repaired->ItemType == kit->WhatICanRepair ||
                                  (kit->WhatICanRepair == ItemFilterType::Instrument && repaired->Is<Weapon>() &&
                                   static_cast<const Weapon*>(repaired)->WeaponType == WeaponTypes::Knife);
            // Full condition is refused to avoid wasting the kit: 99 is still repaired, 100 is
            // not.
            if (repaired->HasCondition && target->Condition() <= 99 && kindFits) {
                inventory.Usage().Repair(_movingSlot, target);
                OnRepair.Raise(kit->WhatICanRepair);
                // The kit's wear is read from the copy, and the return carries it home: a kit left
                // at 40 goes back with 40, one at 0 is dropped.
                if (_movingSlot->Condition() > 0) ReturnItemToOriginalSlot();
                else FinishDrop(); // the worn-out kit is gone
                return;
            }
        }
        ReturnItemToOriginalSlot();
        return;
    }
    if (dynamic_cast<const HotbarSlot*>(target.get())) {
        if (fromHotbar) {
            // Moving within the hotbar keeps the link to the same backpack cell. The old entry was
            // already emptied at the lift, so only the copy is left to spend.
            inventory.SetDefiniteHotbarSlot(target, _movingSlot, _movingSlot->LinkedSlot());
            FinishDrop();
        } else if (!_movingSlot->IsHotbarPlaceable()) {
            ShowThought(LocalizationIDs::Thought_CantPlaceItInHorbar);
            ReturnItemToOriginalSlot();
        } else if (inventory.CheckHotbarContainsItem(item)) {
            ShowThought(LocalizationIDs::Thought_AlreadyInHotbar);
            ReturnItemToOriginalSlot();
        } else {
            // Returned first, because the new hotbar entry is built from the origin cell and
            // linked to it; the item itself stays where it was.
            ReturnItemToOriginalSlot();
            inventory.SetDefiniteHotbarSlot(target, origin, origin);
        }
        return;
    }
    if (onContainer) {
        ContainerItemsManager* container = inventory.Containers();
        const float unit = item->Weight;
        const bool fitsOne = container && container->CheckFreeSpaceForWeight(unit);
        // The whole stack's weight matters only for a single item. With unit weight 2, quantity 5
        // and room for 6, the full 10 does not fit but one unit does, so the drop goes on and a
        // part can be chosen.
        const bool fitsAll = container && container->CheckFreeSpaceForWeight(unit * static_cast<float>(_movingSlot->Quantity()));
        if (!container || !container->CheckContainerIsPlaceable()) {
            ReturnItemToOriginalSlot();
            ShowThought(LocalizationIDs::Thought_CantPlaceInShopContainer);
        } else if ((_movingSlot->Quantity() <= 1 && !fitsAll) || !fitsOne) {
            ReturnItemToOriginalSlot();
            ShowThought(LocalizationIDs::Thought_NotEnoughSpaceInContainer);
        } else if (fromBackpack) {
            // The same handover as when taking out: the flag goes up before the call, and if it is
            // still up with no chooser open the stack goes home.
            HandOver();
            inventory.TryToAddToContainer(_movingSlot);
            if (_awaitingChooser && !ChooserOpen()) ReturnItemToOriginalSlot(); // no chooser to ask
        } else {
            ReturnItemToOriginalSlot();
            ShowThought(LocalizationIDs::Thought_CantPlaceFromHotbar);
        }
        return;
    }
    // For a hotbar or clothes entry, a drop on one of the remaining cells means taking it off. The
    // target is not written to, even if it is another clothes cell.
    if (fromHotbar || IsWearSlot(origin)) {
        if (fromHotbar) {
            LeaveHotbar();
        } else {
            // Raised while the copy still holds the item and its link, as listeners receive that
            // copy.
            OnClearWearSlot.Raise(_movingSlot);
            if (const SlotPtr& worn = _movingSlot->LinkedSlot()) worn->IsLinkedSlot = false;
        }
        origin->Clear();
        FinishDrop();
        return;
    }
    // Only backpack stacks get this far, and clothing that fits was handled above, so this is an
    // item that does not belong in the clothes cell.
    if (IsWearSlot(target)) {
        ReturnItemToOriginalSlot();
        return;
    }
    if (CanBeStacked(target)) {
        // Dropping 3 onto 5 adds 3 to the target. The lift left the origin cell empty, and the
        // merge afterwards closes that gap.
        target->AddQuantity(_movingSlot->Quantity());
        FinishDrop();
        inventory.MergeAndCloseGaps();
        return;
    }
    // The grid has no free placement and no swapping.
    ReturnItemToOriginalSlot();
}

void InventoryDragHandler::DropOnCharacter() {
    InventoryManager& inventory = *_inventory;
    const SlotPtr origin = _originalSlot;
    // Kept apart from the copy because the item is still needed after the copy has been emptied.
    Item* item = _movingSlot->GetItem();
    const bool fromHotbar = dynamic_cast<const HotbarSlot*>(origin.get()) != nullptr;
    if (dynamic_cast<const ContainerSlot*>(origin.get())) { // taken from the container and used
        // Weight is checked first, and Add runs only if it passes. If either refuses, the stack
        // goes back to the container and nothing is used.
        if (!inventory.HasFreeWeightToAdd(item, _movingSlot->Quantity()) ||
            !inventory.Add(item, _movingSlot->Quantity(), _movingSlot->Condition())) {
            ReturnItemToOriginalSlot();
            return;
        }
        FinishDrop();
        inventory.UseAfterAddFromContainer(item);
        OnDraggingItem.Raise(PlayerActionsTypes::PlacingClothToCharZone);
        return;
    }
    if (fromHotbar) {
        // The hotbar entry goes back whatever the item is. Food is then used from the refilled
        // cell; other kinds simply stay.
        ReturnItemToOriginalSlot();
        if (item->ItemType == ItemFilterType::Food) {
            inventory.Usage().Use(origin);
            OnDraggingItem.Raise(PlayerActionsTypes::PlacingFoodToCharZone);
        }
        return;
    }
    switch (item->ItemType) {
    case ItemFilterType::Instrument:
    case ItemFilterType::Weapon: {
        // Both answers and the flight depend on the copy, so they come before the return below.
        const bool placeable = _movingSlot->IsHotbarPlaceable();
        const bool inHotbar = placeable && inventory.CheckHotbarContainsItem(item);
        if (placeable && !inHotbar) FlyToHotbar();
        ReturnItemToOriginalSlot();
        if (!placeable) return;
        // An item already in the hotbar is passed on as the active one instead of being entered
        // twice. With no free cell nothing is placed and the stack stays where it was returned.
        if (inHotbar) inventory.UpdateActiveHotbarItem(item);
        else if (SlotPtr free = inventory.GetFreeSlotInHotbar()) inventory.SetDefiniteHotbarSlot(free, origin, origin);
        if (item->ItemType == ItemFilterType::Weapon) OnDraggingItem.Raise(PlayerActionsTypes::PlacingBowToCharZone);
        else if (!inHotbar) OnDraggingItem.Raise(PlayerActionsTypes::PlacingAxeToCharZone);
        return;
    }
    case ItemFilterType::Food:
        // Use is given the origin cell, so the food has to be back in it first.
        ReturnItemToOriginalSlot();
        inventory.Usage().Use(origin);
        OnDraggingItem.Raise(PlayerActionsTypes::PlacingFoodToCharZone);
        return;
    case ItemFilterType::Cloth: {
        // The clothing type doubles as the index into _wearSlots; -1 marks an item without one and
        // skips the flight.
        const int place = item->Is<Cloth>() ? static_cast<int>(static_cast<const Cloth*>(item)->ClothType) : -1;
        if (place >= 0 && place < static_cast<int>(_wearSlots.size())) FlyTo(_wearSlots[static_cast<size_t>(place)]);
        ReturnItemToOriginalSlot();
        // A piece dragged from its own clothes cell is only put back, not worn a second time.
        if (IsInventorySlot(origin)) inventory.WearClothItem(origin, true);
        OnDraggingItem.Raise(PlayerActionsTypes::PlacingClothToCharZone);
        return;
    }
    case ItemFilterType::Other:
        if (item->Is<Consumable>() && static_cast<const Consumable*>(item)->ConsumableType == Consumable::ConsumableTypes::RawMeat)
            ShowThought(LocalizationIDs::Thought_CantEatRawMeat);
        ReturnItemToOriginalSlot();
        return;
    default:
        ReturnItemToOriginalSlot();
        return;
    }
}

// The hand lets go of it when it was the item in hand; the backpack cell is no longer mirrored.
void InventoryDragHandler::LeaveHotbar() {
    _inventory->ClearHotbarItem(_movingSlot);
    if (const SlotPtr& link = _movingSlot->LinkedSlot()) link->IsLinkedSlot = false;
}

// The quantity chooser has the stack now: the drag is over, and the chooser's answer either moves
// the stack or sends it home.
void InventoryDragHandler::HandOver() {
    _awaitingChooser = true;
    // Lowering the drag flag keeps the final check in ReleaseOn from sending the stack home while
    // the chooser still needs it. Until the answer comes, the stack exists only in the copy.
    _isDraggingItem = false;
    ShowDraggedImage(false);
}

bool InventoryDragHandler::ChooserOpen() const {
    const InventorySliderView* chooser = match::FindFirst<InventorySliderView>(true);
    // A chooser that cannot be found counts as closed, so callers settle the stack at once instead
    // of waiting.
    return chooser && chooser->IsOpen();
}

void InventoryDragHandler::ForgetMovedStack() {
    _awaitingChooser = false;
    EmptyCopy();
}

void InventoryDragHandler::ReturnItemToOriginalSlot() {
    _awaitingChooser = false;
    // Safe to repeat: after the first return the copy is empty and nothing is added twice. The
    // link travels along, so a hotbar or clothes entry keeps its tie to the backpack cell.
    if (_originalSlot && _movingSlot && _movingSlot->HasItem())
        _originalSlot->AddLinkedItem(_movingSlot->GetItem(), _movingSlot->Quantity(), _movingSlot->Condition(), _movingSlot->LinkedSlot());
    EmptyCopy();
}

void InventoryDragHandler::EmptyCopy() {
    // The shared slot is cleared in place rather than replaced, so others holding the same pointer
    // see it empty too.
    if (_movingSlot) _movingSlot->Clear();
    _isDraggingItem = false;
    ShowDraggedImage(false);
}

void InventoryDragHandler::CancelDrag() {
    // A hold still being timed must not lift a stack after the cancel.
    CancelInvoke("CheckToBeginDragged");
    if (_awaitingChooser) {
        // A stack waiting on the chooser's answer is cancelled back to where it came from.
        if (InventorySliderView* chooser = match::FindFirst<InventorySliderView>(true)) chooser->Cancel();
        // Cancelling the chooser may already have returned the stack and lowered the flag; this
        // covers the case where it did not.
        if (_awaitingChooser) ReturnItemToOriginalSlot();
        // OnFinishDrag is left out here because the release that opened the chooser has already
        // raised it.
        OnInventoryChanged.Raise();
        return;
    }
    if (!_isDraggingItem) return;
    // The stack is home before the events go out, so listeners find it in its cell.
    ReturnItemToOriginalSlot();
    OnInventoryChanged.Raise();
    OnFinishDrag.Raise();
}

void InventoryDragHandler::OnCancelTakingFromContainer() {
    // Refilled before the change is announced, so a redraw does not show the container cell empty.
    ReturnItemToOriginalSlot();
    OnInventoryChanged.Raise();
}

void InventoryDragHandler::OnCancelPlacingToContainer() {
    ReturnItemToOriginalSlot();
    OnInventoryChanged.Raise();
}

// ---- tutorial and helpers -----------------------------------------------------------------------

void InventoryDragHandler::OnStartTutorial() {
    _isCheckingTutorailItem = true;
    _dragDelayCoef = TutorialDelayCoef;
}

void InventoryDragHandler::OnUpdateTutorialItem(Item* item) {
    // A null item lifts the restriction to one item, while the trash stays closed until the
    // tutorial finishes.
    _tutorialItem = item;
    _dragDelayCoef = TutorialDelayCoef;
}

void InventoryDragHandler::OnFinishTutorial() {
    // The named item is left set, but MayDrag ignores it while this flag is down.
    _isCheckingTutorailItem = false;
    _dragDelayCoef = 1;
}

void InventoryDragHandler::ShowThought(LocalizationIDs key) const {
    if (PlayerManager* player = PlayerManager::Instance()) player->Thought(Localize(key));
}

} // namespace fp
