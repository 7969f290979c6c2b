// Frostpath: the player's inventory. It owns every cell the player has (backpack, hotbar, the four
// clothes places, trash, in-hand, and the open container's cells) and the carried-weight model.
// Other subsystems use Add, Remove, GetItemCount, HasFreeWeightToAdd and the events. The
// backpack's rules live in Backpack; this component applies them, announces the changes and
// keeps the window and the weight bar in step.
//
// The weight limit holds only where the caller asks: test HasFreeWeightToAdd before Add.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SaveHooks.h"
#include "foundation/SingletonBehaviour.h"
#include "items/Backpack.h"
#include "items/ItemsList.h"
#include "items/ClothesHandler.h"
#include "items/InventorySlotView.h"
#include "items/ResourceCountHandler.h"
#include "items/ToolWear.h"
#include "items/Slot.h"
#include "player/WeightHandler.h"

#include <memory>
#include <vector>

namespace fp {

class AdditionalWeightBonus;
class ContainerItemsManager;
class ContainerItemsView;
class InventorySliderView;
class CraftWindow;
class GridLayoutGroup;
class InventoryCharacter;
class InventoryDragHandler;
class InventoryFilter;
class InventoryTrashHolder;
class InventoryView;
class ItemUsageController;
class WeightView;

class InventoryManager : public Component, public IPausable, public IEventable, public IInventoryRecords {
    FP_TYPE(InventoryManager, Component)
public:
    static constexpr float DelayBetweenOverweightThought = 10.0f;
    // A load at or over this (the carried weight over the maximum) is overweight.
    static constexpr float OverweightLoad = 1.0f;
    // The starting contents wait for the scene's other components to start.
    static constexpr float StartingContentsDelay = 0.2f;

    // Adds units (new items come at condition 100). Into a full backpack it stores nothing,
    // raises nothing and answers false, so the caller keeps what it tried to give.
    bool Add(Item* item, int count, int condition = Slot::FullCondition);
    // Takes units from the first backpack cell holding the item only; false (and nothing
    // changes) when that cell holds fewer.
    bool Remove(Item* item, int count, bool isShowThought);
    int GetItemCount(const Item* item) const;
    // Whether the units fit under the hard limit (inclusive, without bonuses); tells the player
    // when not.
    bool HasFreeWeightToAdd(const Item* item, int count);
    bool IsOverweightLongerThan(float delay) const;
    // Removes units of the stack that any cell showing it mirrors.
    void DeleteItem(const SlotPtr& deletedItem, int count);
    void RefreshInventoryView();
    void UpdateWeight();
    // Joins equal stackable stacks into the earlier cell, then closes the grid's gaps.
    void MergeAndCloseGaps();
    // Drops units of a backpack stack into the trash (confirming a part of a larger stack first).
    void DeleteToTrash(const SlotPtr& deletedItem, int count, bool needToConfirm);
    // Hands a thrown stack to the trash holder, which drops it in a bag when the window closes.
    void AddItemToTrashHolder(Item* item, int count, int condition);

    // The cell under the pointer: the nearest cell view whose squared distance (in fifths of the
    // screen height) is within the threshold; the hotbar answers within 1.35 times it and the
    // trash, when the hotbar is nearest, within 1.6 times. None when nothing is near.
    SlotPtr GetClosestSlot(float distance) const;
    SlotPtr ClosestSlotAt(Vector2 screen, float distance) const;
    static constexpr float ScreenHeightUnits = 5.0f;
    // The open container's cells in the window: the container's own cells, then empty ones up to
    // the panel's designed count. A container holding more gets a cell for each stack, smaller.
    void SetContainerSlots(const std::vector<SlotPtr>& containerSlots);
    static constexpr size_t MaxContainerStacksPlanned = 40;
    // The side of a square container cell that fits `cells` cells into the grid area.
    static float ContainerCellSide(int cells, Vector2 area, Vector2 spacing, Vector2 designed);
    // Copies of the window's container cells that hold an item, in window order.
    std::vector<SlotPtr> GetContainerSlots() const;
    const std::vector<SlotPtr>& ContainerItems() const { return _containerItems; }
    float ContainerCellsWeight() const;
    ContainerItemsManager* Containers() const { return _containerManager; }
    // Puts a stack into the open container: onto an equal stackable stack, else the first free
    // cell; false (nothing stored) when there is neither.
    bool AddToContainer(const SlotPtr& addedSlot);
    // A stack dragged from the backpack onto the container, or back; a stack of two or more asks
    // how many first. False when the stack may not go (the caller returns it).
    bool TryToAddToContainer(const SlotPtr& slot);
    bool TryToAddFromContainer(const SlotPtr& slot);
    void UseAfterAddFromContainer(const Item* item);
    // The item menu's Move: a backpack stack into the open container or a container stack into
    // the backpack, whole, with the weight and placement refusals as thoughts.
    void ReplaceSlot(const SlotPtr& slot);
    // The take-all button: money becomes coins, every stack that fits the weight limit moves.
    void TakeAllFromContainer();
    void UpdateContainerView();
    // Marks the backpack cells a dragged repair kit can mend.
    void UpdateRepairableSlots(ItemFilterType itemType);

    // Clothes and mirrors.
    void WearClothItem(const SlotPtr& clothSlot, bool shouldUpdateView);
    void ClearItemFromPanels(const SlotPtr& deletedItem);

    // The hotbar and the item in hand. Hotbar and in-hand cells mirror backpack cells, so wear
    // always lands on the backpack cell.
    void UseHotbarItem(int hotbarNumber);
    void TakeActiveItem(const SlotPtr& activeTool);
    void SetDefiniteHotbarSlot(const SlotPtr& hotbarSlot, const SlotPtr& addedSlot, const SlotPtr& linkedSlot);
    // The first empty hotbar cell (and its place); cell 0 when every cell is occupied.
    SlotPtr GetFreeSlotInHotbar() const;
    int GetFreeHotbarSlotNumber() const;
    bool CheckHotbarContainsItem(const Item* itemToPlace) const;
    void ClearHotbarItem(const SlotPtr& clearedSlot);
    // Takes in hand the hotbar cell that holds the item.
    void UpdateActiveHotbarItem(const Item* item);
    // The first backpack cell with the same item and condition, or none.
    SlotPtr GetLinkedSlot(const SlotPtr& activeSlot) const;
    // Changes the in-hand item's condition by the signed value (negative wears); true when the
    // item broke and is gone.
    bool TryToChangeActiveSlotCondition(int conditionLoss);
    // Wears the first knife in the backpack by a positive loss.
    void DecreaseKnifeConditionOnCraft(int conditionLoss);
    // The inventory's records: the backpack, the hotbar, the four clothes places and the hand.
    // Loading links the hotbar and clothes again by item and condition and takes the saved hand.
    void SaveInventoryData() override;
    void LoadInventoryData() override;
    // The hotbar place of the item in hand (-1 before the first equip).
    int ActiveSlotNumber() const { return _currentActiveSlotNumber; }

    // Read-only views.
    const std::vector<SlotPtr>& Items() const { return _backpack.Cells(); }
    // The backpack cells themselves, for the saved records and the drag handler that rewrite them.
    std::vector<SlotPtr>& BackpackCells() { return _backpack.Cells(); }
    const std::vector<SlotPtr>& ViewedItems() const { return _viewedItems; }
    const std::vector<SlotPtr>& HotbarItems() const { return _hotbarItems; }
    const SlotPtr& TrashItem() const { return _trashItem; }
    InventoryDragHandler* DragHandler() const { return _dragHandler; }
    const SlotPtr& ActiveSlot() const { return _activeItem; }
    const SlotPtr& HeadItem() const { return _headItem; }
    const SlotPtr& BodyItem() const { return _bodyItem; }
    const SlotPtr& LegsItem() const { return _legsItem; }
    const SlotPtr& FeetItem() const { return _feetItem; }
    WeightHandler& Weight() { return *_weightHandler; }
    // The load and the limit with every bonus, for the state dump.
    float CarriedWeight() const;
    float CarriedWeightLimit() const;
    const ResourceCountHandler& ResourceCounter() const { return _resourceCounter; }
    ClothesHandler& Clothes() { return _clothesHandler; }
    // The one item-use controller of the inventory.
    ItemUsageController& Usage();
    InventoryView* View() const { return _inventoryView; }
    CraftWindow* Craft() const { return _craftWindow; }
    // The cell drawer that also lays out the backpack grid (none in a bare inventory).
    InventorySlotView* CellView() const { return _cellView; }
    int CellsSizeNumber() const { return _cellView ? _cellView->CellsSizeNumber() : 0; }
    bool IsOpen() const { return _isOpenInventory; }
    // Set by the save system when it restored the inventory: no starting preset then.
    void MarkLoaded() { _isLoadingInventory = true; }

    // Events (static unless noted).
    static inline Event<int> OnGettingMoney;
    static inline Event<Weapon*> OnGettingWeapon;
    static inline Event<Tool::ToolTypes> OnGettingTool;
    static inline Event<> OnClearActiveSlot;
    static inline Event<> OnAddToTrash;
    static inline Event<const SlotPtr&> OnWearCloth;
    Event<const std::vector<SlotPtr>&> OnChangeCounters; // instance event
    static inline Event<float> OnChangeWeight;           // the load

    // Component life.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Pause() override;
    void Resume() override;
    void SetEvents() override;
    void ClearEvents() override;

    static void Describe(TypeBuilder<InventoryManager>& t);

private:
    void InitInventory();
    void InitializeInventorySystem();
    // Hands the weight model what the cells weigh now.
    void WeighCells() { _weightHandler->UpdateWeight(_backpack.Weight()); }
    // The weight bar, the bonus button, the craft panel and the character preview are wired along
    // with the store.
    void ClearCompanionEvents();
    void RaiseWeight() {
        RefreshContents();
        OnChangeWeight.Raise(_weightHandler->WeightLoad());
    }
    void RefreshContents();
    void RaiseCounters() { OnChangeCounters.Raise(_backpack.Cells()); }
    void UpdateReceipts();
    void ShowThought(LocalizationIDs key);
    void ShowResourceThought(const Item* item, int count);
    float Now() const;

    void OnOpenInventory();
    void OnCloseInventory();
    void OnStartDrag();
    void OnFinishDrag();
    void OnRVWeightBonus(float value);
    void OnFinishRVWeightBonus();
    void OnPermanentWeightBonus(float value);
    void OnCountersChanged(const std::vector<SlotPtr>& slots) { _resourceCounter.UpdateCounters(slots); }
    // The thought of a worn tool: the tool's name between its two halves.
    void ToolWearThought(const Item* item, WearOutcome outcome);
    void UpdateHotbarView();
    // Makes (from the first cell) and shows the container cell views, and sizes the grid to them.
    void ShowContainerCells(size_t cells, size_t stacks);
    void UpdateClothSlotsView();
    void UpdateActiveSlotView();
    void DrawView(GameObject* view, const Slot& cell, bool chosen = false) const;
    void ConfirmDropping(const SlotPtr& slot, int count);
    void CancelDropping();
    void ConfirmAddToContainer(const SlotPtr& slot, int count);
    void CancelAddToContainer();
    void ConfirmAddFromContainer(const SlotPtr& slot, int count);
    void CancelAddFromContainer();
    InventorySliderView* AskHowMany(const SlotPtr& slot, int maxValue, void (InventoryManager::*confirm)(const SlotPtr&, int),
                                    void (InventoryManager::*cancel)());
    // The grid's layout belongs to the cell view; the state dump keeps showing it here.
    Handle<GridLayoutGroup> ShownGrid() const;
    std::vector<InventorySlotView::InventoryCellSizeStruct> ShownCellsSizes() const;
    void OnNewHour(int hour) { _clothesHandler.OnNewHour(hour); }
    void OnClothDamage(float damage) { _clothesHandler.OnClothDamage(damage); }

    // Designer data.
    StartInventoryItemsSettings* _presetForTutorial = nullptr;
    StartInventoryItemsSettings* _presetSkipTutorial = nullptr;
    Item* _bodyClothForStart = nullptr;
    Item* _legsClothForStart = nullptr;
    Item* _feetClothForStart = nullptr;
    float _maxWeight = 30;
    float _maxOverWeight = 40;
    Handle<WeightView> _weightView;
    // The grid's holder for an inventory built without a cell view (a bare inventory gets one
    // that lays out this holder); afterwards it names the holder the cell view uses.
    Handle<GameObject> _slotHolder;
    Handle<GameObject> _hotbarSlotHolder;
    Handle<GameObject> _trashSlotHolder;
    Handle<GameObject> _containerSlotsHolder;
    Handle<GameObject> _headSlotHolder, _bodySlotHolder, _legsSlotHolder, _feetSlotHolder;
    Item* _knife = nullptr;

    // Cells.
    std::vector<SlotPtr> _viewedItems;
    std::vector<SlotPtr> _spareViewCells; // empty grid cells kept for the next refresh
    std::vector<SlotPtr> _hotbarItems;
    std::vector<SlotPtr> _containerItems;
    Backpack _backpack;
    SlotPtr _trashItem;
    SlotPtr _headItem, _bodyItem, _legsItem, _feetItem;
    SlotPtr _activeItem;
    std::vector<Handle<GameObject>> _slots, _hotbarSlots, _containerSlots;
    size_t _designedContainerCells = 0;
    Vector2 _designedContainerCellSize{};

    // Companions.
    InventoryDragHandler* _dragHandler = nullptr;
    InventoryFilter* _filter = nullptr;
    InventoryView* _inventoryView = nullptr;
    InventorySlotView* _cellView = nullptr;
    ContainerItemsManager* _containerManager = nullptr;
    ContainerItemsView* _containerView = nullptr;
    InventoryTrashHolder* _trashHolder = nullptr;
    CraftWindow* _craftWindow = nullptr;
    InventoryCharacter* _character = nullptr;
    AdditionalWeightBonus* _additionalBonus = nullptr;
    std::unique_ptr<WeightHandler> _weightHandler;
    ResourceCountHandler _resourceCounter;
    ClothesHandler _clothesHandler{this};
    std::shared_ptr<ItemUsageController> _usage;

    float _lastOverweightThoughtTime = 0;
    int _currentActiveSlotNumber = -1;
    bool _isLoadingInventory = false;
    bool _isOpenInventory = false;
    EventConnections _wiring;
    EventConnections _hotbarClicks;
    // The quantity chooser's answer to a drop into the trash; wired only while it asks.
    EventConnections _chooserWiring;
    // What the backpack holds ("Wood x2"), refreshed with the weight, for the state dump.
    std::vector<std::string> _contents;
};

} // namespace fp
