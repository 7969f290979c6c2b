/*
 * Owns the backpack cells and the places that mirror them: the hotbar, four clothes places and the
 * hand, which link to a backpack stack and copy its values. Add, DeleteItem and the container
 * moves change stacks, then weigh them, raise weight and counters and redraw. RefreshInventoryView
 * rebuilds the filtered grid list and brings the mirrors up to date. Awake builds the cells from
 * the views, Start schedules the starting contents, LoadInventoryData replaces them with saved
 * ones, and SetEvents connects the inventory to the rest of the game.
 */
#include "items/InventoryManager.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/OutsideServices.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "foundation/GameController.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "economy/InAppSystem.h"
#include "foundation/BraskLibrary.h"
#include "foundation/MoneySource.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/ContainerItemsManager.h"
#include "items/ContainerItemsView.h"
#include "items/CraftWindow.h"
#include "items/InventoryDragHandler.h"
#include "items/InventoryFilter.h"
#include "items/InventorySaveSystem.h"
#include "items/InventorySliderView.h"
#include "items/InventoryTrashHolder.h"
#include "items/InventoryCharacter.h"
#include "items/InventoryView.h"
#include "items/ToolWear.h"
#include "player/ItemUsageController.h"
#include "foundation/VibrateSystem.h"
#include "player/AdditionalWeightBonus.h"
#include "player/HealthController.h"
#include "player/PlayerManager.h"
#include "screens/SoundSystem.h"
#include "screens/WeightView.h"

#include <algorithm>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace fp {

FP_REGISTER(InventoryManager);
static const MoneySource containerCoins{InventoryManager::OnGettingMoney, MoneyKind::Containers};


void InventoryManager::Describe(TypeBuilder<InventoryManager>& t) {
    t.Field("_presetForTutorial", &InventoryManager::_presetForTutorial)
        .Field("_presetSkipTutorial", &InventoryManager::_presetSkipTutorial)
        .Field("_bodyClothForStart", &InventoryManager::_bodyClothForStart)
        .Field("_legsClothForStart", &InventoryManager::_legsClothForStart)
        .Field("_feetClothForStart", &InventoryManager::_feetClothForStart)
        .Field("_maxWeight", &InventoryManager::_maxWeight)
        .Field("_maxOverWeight", &InventoryManager::_maxOverWeight)
        .Field("_weightView", &InventoryManager::_weightView)
        .ReadOnly("_gridGroup", &InventoryManager::ShownGrid)
        .Field("_slotHolder", &InventoryManager::_slotHolder)
        .Field("_hotbarSlotHolder", &InventoryManager::_hotbarSlotHolder)
        .Field("_trashSlotHolder", &InventoryManager::_trashSlotHolder)
        .Field("_containerSlotsHolder", &InventoryManager::_containerSlotsHolder)
        .Field("_headSlotHolder", &InventoryManager::_headSlotHolder)
        .Field("_bodySlotHolder", &InventoryManager::_bodySlotHolder)
        .Field("_legsSlotHolder", &InventoryManager::_legsSlotHolder)
        .Field("_feetSlotHolder", &InventoryManager::_feetSlotHolder)
        .Field("_knife", &InventoryManager::_knife)
        .ReadOnly("CellsSizes", &InventoryManager::ShownCellsSizes)
        .Field("_currentActiveSlotNumber", &InventoryManager::_currentActiveSlotNumber)
        .ReadOnly("_lastCellsSizeNumber", &InventoryManager::CellsSizeNumber)
        .Field("_isLoadingInventory", &InventoryManager::_isLoadingInventory)
        .Field("_isOpenInventory", &InventoryManager::_isOpenInventory)
        .Field("_contents", &InventoryManager::_contents)
        .ReadOnly("CurrentWeight", &InventoryManager::CarriedWeight)
        .Method("TakeAllFromContainer", &InventoryManager::TakeAllFromContainer)
        .ReadOnly("MaxWeight", &InventoryManager::CarriedWeightLimit);
}

// ---- creation ---------------------------------------------------------------------------------

void InventoryManager::Awake() {
    GameObject& self = GetGameObject();
    _dragHandler = self.GetComponent<InventoryDragHandler>();
    _filter = self.GetComponent<InventoryFilter>();
    _additionalBonus = self.GetComponent<AdditionalWeightBonus>();
    _inventoryView = self.GetComponentInChildren<InventoryView>(true);
    _craftWindow = self.GetComponentInChildren<CraftWindow>(true);
    _character = self.GetComponentInChildren<InventoryCharacter>(true);
    _cellView = self.GetComponent<InventorySlotView>();
    _containerManager = self.GetComponent<ContainerItemsManager>();
    _containerView = self.GetComponentInChildren<ContainerItemsView>(true);
    _trashHolder = self.GetComponent<InventoryTrashHolder>();
    // A scene that sets a slot holder but has no cell view gets one here. The next step gives the
    // view that holder if it has none, then takes the view's holder back, so both sides end up
    // with the same one.
    if (!_cellView && _slotHolder) _cellView = self.AddComponent<InventorySlotView>();
    if (_cellView) {
        if (!_cellView->SlotHolder()) _cellView->SetSlotHolder(_slotHolder);
        _slotHolder = _cellView->SlotHolder();
    }

    // Add and the weight bonus handlers dereference the weight model directly, so it has to exist
    // before any of them runs.
    _weightHandler = std::make_unique<WeightHandler>(_weightView.Get(), _maxWeight);
    InitializeInventorySystem();
}

namespace {
// The trash and clothes holders show their place through their first child. Gives null for an
// unset holder, and callers treat that as a place without a view.
GameObject* FirstChild(const Handle<GameObject>& holder) {
    Transform* child = holder ? holder->GetTransform().GetChild(0) : nullptr;
    return child ? &child->GetGameObject() : nullptr;
}
} // namespace

// Child order is cell order: the view at index k is later paired with the hotbar or container cell
// at index k.
static std::vector<Handle<GameObject>> ChildViews(const Handle<GameObject>& holder) {
    std::vector<Handle<GameObject>> views;
    if (GameObject* h = holder.Get())
        for (Transform* child : h->GetTransform().Children()) views.emplace_back(&child->GetGameObject());
    return views;
}

void InventoryManager::InitializeInventorySystem() {
    if (_cellView) _cellView->CollectCells();
    else Log::Warning("Inventory: no cell view on '{}', so the backpack has no cells", GetGameObject().Name());
    // The number of cell views sets the size of the backpack. With no cell view it has no cells,
    // and Add can store nothing.
    const size_t backpackCells = _cellView ? _cellView->CellViews().size() : 0;
    _hotbarSlots = ChildViews(_hotbarSlotHolder);
    _containerSlots = ChildViews(_containerSlotsHolder);
    // Remembered before ShowContainerCells can add clones, because it is the smallest number of
    // cells a container window shows.
    _designedContainerCells = _containerSlots.size();
    _backpack = Backpack(static_cast<int>(backpackCells));
    _viewedItems.clear();
    for (size_t i = 0; i < backpackCells; ++i) _viewedItems.push_back(std::make_shared<Slot>());
    _hotbarItems.clear();
    for (size_t i = 0; i < _hotbarSlots.size(); ++i) _hotbarItems.push_back(std::make_shared<HotbarSlot>());
    _containerItems.clear();
    for (size_t i = 0; i < _containerSlots.size(); ++i) _containerItems.push_back(std::make_shared<ContainerSlot>());
    _trashItem = std::make_shared<TrashSlot>();
    // On the HUD a hotbar cell is a button that uses its item; in the window the drag handler has
    // the cells.
    _hotbarClicks.Reset();
    // The index is captured by value, so each button keeps its own hotbar number after the loop
    // ends. The open flag is read at the click, not here.
    for (size_t i = 0; i < _hotbarSlots.size(); ++i)
        if (Button* button = _hotbarSlots[i] ? _hotbarSlots[i]->GetComponent<Button>() : nullptr)
            _hotbarClicks.Add(button->onClick, [this, i] {
                if (!_isOpenInventory) UseHotbarItem(static_cast<int>(i));
            });
    _headItem = std::make_shared<HeadClothSlot>();
    _bodyItem = std::make_shared<BodyClothSlot>();
    _legsItem = std::make_shared<LegsClothSlot>();
    _feetItem = std::make_shared<FeetClothSlot>();
    _activeItem = std::make_shared<Slot>();
}

void InventoryManager::Start() {
    if (_inventoryView) _inventoryView->Init(*this);
    // The delay leaves room for LoadInventoryData to run first. It sets _isLoadingInventory, and
    // InitInventory then leaves the loaded cells alone.
    Invoke("InitInventory", StartingContentsDelay, [this] { InitInventory(); });
}

void InventoryManager::OnDestroy() {
    // An empty wiring means SetEvents has not run or has already been undone, so the companions
    // are not told to clear again.
    if (!_wiring.Empty()) ClearEvents();
}

void InventoryManager::InitInventory() {
    if (!_isLoadingInventory) {
        const SaveSystem* save = SaveSystem::Instance();
        // Without a save system the tutorial counts as not passed, so the tutorial preset is used.
        const bool passed = save && const_cast<SaveSystem*>(save)->Tutorial().IsBaseTutorialPassed;
        const StartInventoryItemsSettings* preset = passed ? _presetSkipTutorial : _presetForTutorial;
        std::vector<SlotPtr>& cells = _backpack.Cells();
        if (preset) {
            if (preset->AddedItems.size() > cells.size())
                Log::Warning("Inventory preset '{}' has {} stacks for {} cells: the rest is left out", preset->Name(),
                             preset->AddedItems.size(), cells.size());
            // Stops at the shorter list: a preset of 12 stacks for 10 cells fills 10 and leaves
            // out 2.
            for (size_t j = 0; j < preset->AddedItems.size() && j < cells.size(); ++j) {
                cells[j] = std::make_shared<Slot>(preset->AddedItems[j]);
                WeighCells();
                Item* item = cells[j]->GetItem();
                // Starting clothes are recognised by item pointer and worn straight from the cell
                // they were just put in, so the body place links to that backpack stack.
                if (item && (item == _bodyClothForStart || item == _legsClothForStart || item == _feetClothForStart))
                    WearClothItem(cells[j], false);
            }
        }
        RaiseWeight();
        _backpack.MergeStacks();
        // The counters are filled before the craft window is initialised. After a load,
        // LoadInventoryData initialises that window itself, which is why this sits inside the
        // branch.
        _resourceCounter.UpdateCounters(cells);
        if (_craftWindow) _craftWindow->Init(*this);
    }
    // Runs for a loaded inventory too, so the views are drawn once the delay is over in either
    // case.
    RefreshInventoryView();
}

// ---- adding and removing ------------------------------------------------------------------------

bool InventoryManager::Add(Item* item, int count, int condition) {
    // The result is the index of the cell that took the item, or NoCell. Weight is not tested
    // here; the container moves call HasFreeWeightToAdd first.
    const int stored = _backpack.Add(item, count, condition);
    if (stored == Backpack::NoCell) return false; // a full backpack: nothing stored, nothing announced
    WeighCells();

    if (_isOpenInventory && _cellView) _cellView->PopCell(stored);
    RaiseWeight();
    RaiseCounters();
    UpdateReceipts();
    _backpack.MergeStacks();
    ShowResourceThought(item, count);

    // With the window open everything is redrawn. With it closed the grid is left for
    // OnOpenInventory to refresh, and only the hotbar and the hand are updated.
    if (_isOpenInventory) {
        RefreshInventoryView();
        return true;
    }
    UpdateHotbarView();
    UpdateActiveSlotView();
    // Reached only while the window is closed. The stored time spaces these thoughts out, so
    // picking up several things in a row does not repeat the message.
    if (_weightHandler->WeightLoad() >= OverweightLoad && IsOverweightLongerThan(DelayBetweenOverweightThought)) {
        _lastOverweightThoughtTime = Now();
        ShowThought(LocalizationIDs::Thought_OnStartOverWeight);
    }
    return true;
}

bool InventoryManager::Remove(Item* item, int count, bool isShowThought) {
    // Removes by item kind rather than by cell. The refresh below then empties a hotbar mirror
    // whose backpack cell has become empty.
    if (_backpack.Remove(item, count)) {
        WeighCells();
        RaiseWeight();
        RaiseCounters();
        UpdateReceipts();
        RefreshInventoryView();
        // The count is negated so that the player's resource message shows a loss.
        if (isShowThought) ShowResourceThought(item, -count);
        return true;
    }
    // The counters are raised on failure as well, so their listeners are brought back to the real
    // amounts.
    RaiseCounters();
    // A developer fault, reported to analytics like the game's other warnings.
    const std::string report = fmt::format("Попытка удалить {}:{} из инвентаря объект в количестве, которого там нет",
                                           item ? std::string(ToKey(item->LocalName)) : std::string("null"), count);
    Log::Warning("{}", report);
    OutsideServices::Analytics().ErrorEvent(AnalyticsSeverity::Warning, report);
    return false;
}

int InventoryManager::GetItemCount(const Item* item) const { return _backpack.Count(item); }

bool InventoryManager::HasFreeWeightToAdd(const Item* item, int count) {
    // The limit is _maxOverWeight, not _maxWeight, so reaching the normal limit does not by itself
    // refuse an item. A refusal also makes the player speak, so call this when an item is really
    // about to be added, not as a silent query.
    if (_backpack.WeightFits(item, count, _maxOverWeight)) return true;
    ShowThought(LocalizationIDs::Thought_NotEnoughSpaceInInventory);
    return false;
}

bool InventoryManager::IsOverweightLongerThan(float delay) const { return Now() - _lastOverweightThoughtTime >= delay; }

void InventoryManager::DeleteItem(const SlotPtr& deletedItem, int count) {
    if (!deletedItem) return;
    if (count < 1) {
        Log::Warning("Inventory: deleting {} units of a stack is refused", count);
        return;
    }
    // A hotbar, clothes or hand cell is only a mirror, so the deletion goes to the backpack stack
    // behind it. A cell without a link is taken as the stack itself.
    SlotPtr stack = deletedItem->LinkedSlot() ? deletedItem->LinkedSlot() : deletedItem;
    if (!stack->HasItem() || stack->GetItem()->Icon.empty()) return;
    ShowResourceThought(stack->GetItem(), -count);

    // Mirrors let go of a stack before it empties, so the hand hears of it first.
    if (Backpack::TakesWholeStack(*stack, count)) ClearItemFromPanels(stack);
    // A whole stack the backpack does not hold weighed nothing here.
    const bool wholeStack = _backpack.TakeFromStack(stack, count);
    // Evaluated after the units are gone. Taking 2 of 5 always weighs again; taking all 5 does so
    // only when the stack belongs to the backpack.
    if (!wholeStack || _backpack.Holds(stack)) WeighCells();
    RaiseWeight();
    RaiseCounters();
    UpdateReceipts();
    _backpack.MergeStacks();
    _backpack.CloseGaps();
    RefreshInventoryView();
}

// ---- drawing ------------------------------------------------------------------------------------

void InventoryManager::RefreshInventoryView() {
    // The layout follows the occupied length of the whole backpack, not the filtered list, so
    // changing the tab does not change the cell size.
    if (_cellView) _cellView->FitLayout(_backpack.OccupiedLength());
    // The grid's empty cells are its own, never the backpack's. The last refresh's that nothing
    // else holds (a drag, a menu) are emptied and shown again: a refresh on every game hour made
    // a new one for each empty place.
    for (SlotPtr& cell : _viewedItems)
        if (cell && cell.use_count() == 1) {
            *cell = Slot();
            // A stack shown in the grid is also held by the backpack, so its count is at least two
            // and it is not wiped. A count of one means that this list is the last owner.
            _spareViewCells.push_back(std::move(cell));
        }
    _viewedItems.clear();
    for (const SlotPtr& cell : _backpack.Cells()) {
        if (_filter ? _filter->Passes(cell) : cell->HasItem()) {
            // The grid shares the backpack's own slot, so a tap or drag on it acts on the real
            // stack, not on a copy.
            _viewedItems.push_back(cell);
        } else if (!_spareViewCells.empty()) {
            _viewedItems.push_back(std::move(_spareViewCells.back()));
            _spareViewCells.pop_back();
        } else {
            _viewedItems.push_back(std::make_shared<Slot>());
        }
    }
    // Only the shown list is packed. With axe, bread, nothing, rope and the Food tab, bread moves
    // to grid place 0 while it stays at backpack index 1, so a grid index must not be used on the
    // backpack.
    Backpack::CloseGaps(_viewedItems);
    if (_cellView) _cellView->DrawGrid(_viewedItems);
    // The hand is drawn after the hotbar because it redraws its own hotbar cell with the chosen
    // frame; the other way round that frame would be overwritten.
    UpdateWeight();
    UpdateHotbarView();
    UpdateClothSlotsView();
    UpdateActiveSlotView();
    UpdateContainerView();
}

void InventoryManager::MergeAndCloseGaps() {
    _backpack.MergeStacks();
    _backpack.CloseGaps();
}

void InventoryManager::DeleteToTrash(const SlotPtr& deletedItem, int count, bool needToConfirm) {
    if (!deletedItem || !deletedItem->HasItem() || count < 1) return;
    // The question is put only for more than one unit. When it is not needed, or no chooser exists
    // in the scene, the drop goes ahead at once.
    InventorySliderView* chooser = needToConfirm && count > 1 ? match::FindFirst<InventorySliderView>(true) : nullptr;
    if (chooser) {
        // The same chooser serves the container moves. A connection left over from one of them
        // would run the wrong handler on this confirm.
        _chooserWiring.Reset();
        _chooserWiring.Add(chooser->OnConfirm, this, &InventoryManager::ConfirmDropping);
        _chooserWiring.Add(chooser->OnCancel, this, &InventoryManager::CancelDropping);
        // The chooser offers the whole stack, whatever count was passed in.
        chooser->ShowPanel(deletedItem, GroupOperationTypes::Delete, deletedItem->Quantity());
        return;
    }
    // A request for 5 from a stack of 3 becomes 3, so the trash does not receive more than the
    // stack gives up.
    count = std::min(count, deletedItem->Quantity());
    // The trash gets its copy first: DeleteItem may empty the stack, and then its item and
    // condition could no longer be read.
    AddItemToTrashHolder(deletedItem->GetItem(), count, deletedItem->Condition());
    DeleteItem(deletedItem, count);
}

void InventoryManager::ConfirmDropping(const SlotPtr& slot, int count) {
    _chooserWiring.Reset();
    // The stack may have shrunk or emptied while the chooser was open, so it is checked and
    // clamped again.
    if (slot && slot->HasItem() && count >= 1) {
        count = std::min(count, slot->Quantity());
        AddItemToTrashHolder(slot->GetItem(), count, slot->Condition());
        DeleteItem(slot, count);
    }
}

// Thrown stacks wait in the trash holder for the bag it drops when the window closes.
void InventoryManager::AddItemToTrashHolder(Item* item, int count, int condition) {
    if (!_trashHolder || !_trashHolder->TryToAddItem(std::make_shared<Slot>(item, count, condition))) {
        Log::Warning("Не получается добавить предмет в мусорку");
        return;
    }
    UpdateWeight();
    OnAddToTrash.Raise();
}

void InventoryManager::CancelDropping() { _chooserWiring.Reset(); }

namespace {
float SquaredDistance(const GameObject* view, Vector2 pointer, float unit) {
    const Vector3 p = view->GetTransform().Position();
    const float dx = (p.x - pointer.x) / unit, dy = (p.y - pointer.y) / unit;
    return dx * dx + dy * dy;
}
} // namespace

SlotPtr InventoryManager::GetClosestSlot(float distance) const { return ClosestSlotAt(Input::mousePosition(), distance); }

SlotPtr InventoryManager::ClosestSlotAt(Vector2 screen, float distance) const {
    // Pixels per design unit. Dividing by it makes the same reach cover the same share of the
    // screen height at any resolution; the lower bound of 1 keeps a zero height from making the
    // unit zero.
    const float unit = std::max(1.0f, static_cast<float>(Screen::Height())) / ScreenHeightUnits;
    std::vector<std::pair<const GameObject*, SlotPtr>> candidates;
    // View k is paired with shown cell k, so under a filter the result is the stack the player
    // sees at that place.
    if (_cellView)
        for (size_t k = 0; k < _cellView->CellViews().size() && k < _viewedItems.size(); ++k)
            candidates.emplace_back(_cellView->CellViews()[k].Get(), _viewedItems[k]);
    for (size_t k = 0; k < _containerSlots.size() && k < _containerItems.size(); ++k) candidates.emplace_back(_containerSlots[k].Get(), _containerItems[k]);
    GameObject* trashView = FirstChild(_trashSlotHolder);
    candidates.emplace_back(trashView, _trashItem);
    const std::pair<const SlotPtr*, const Handle<GameObject>*> places[] = {
        {&_headItem, &_headSlotHolder}, {&_bodyItem, &_bodySlotHolder}, {&_legsItem, &_legsSlotHolder}, {&_feetItem, &_feetSlotHolder}};
    for (const auto& [place, holder] : places) candidates.emplace_back(FirstChild(*holder), *place);

    constexpr float none = std::numeric_limits<float>::max();
    float best = none, bestHotbar = none, trash = none;
    SlotPtr bestCell, bestHotbarCell;
    // Hidden or missing views are passed over, so a closed container or an unset holder can't win.
    // On equal distance the earlier candidate stays: backpack, then container, trash and clothes.
    for (const auto& [view, cell] : candidates) {
        if (!view || !view->ActiveInHierarchy()) continue;
        const float d = SquaredDistance(view, screen, unit);
        if (view == trashView) trash = d;
        if (d < best) best = d, bestCell = cell;
    }
    // Kept apart from the other candidates because the hotbar is allowed a longer reach.
    for (size_t k = 0; k < _hotbarSlots.size() && k < _hotbarItems.size(); ++k) {
        const GameObject* view = _hotbarSlots[k].Get();
        if (!view || !view->ActiveInHierarchy()) continue;
        const float d = SquaredDistance(view, screen, unit);
        if (d < bestHotbar) bestHotbar = d, bestHotbarCell = _hotbarItems[k];
    }
    constexpr float HotbarReach = 1.35f, TrashReach = 1.6f;
    // The distances compared here are squared, so a distance of 4 means a reach of 2 units. The
    // hotbar's limit is then 4 times 1.35, or 5.4: a hotbar cell at 5 still counts when the
    // nearest other cell is at 6, and at 5.5 neither does.
    if (best > distance && bestHotbar > HotbarReach * distance) return nullptr;
    if (bestHotbar >= best) return bestCell;
    const GameController* game = GameController::Instance();
    const bool tutorial = game && game->IsTutorial;
    // During the tutorial a hotbar cell that wins gives nothing, so callers get null rather than
    // the next best cell.
    if (bestHotbar <= HotbarReach * distance) return tutorial ? nullptr : bestHotbarCell;
    if (trash <= TrashReach * distance && !tutorial) return _trashItem;
    return nullptr;
}

// ---- the open container ------------------------------------------------------------------------

void InventoryManager::SetContainerSlots(const std::vector<SlotPtr>& containerSlots) {
    // The window holds every stack of the container, however many: a cell it could not show would
    // be lost when the window hands its cells back.
    const size_t cells = std::max(_designedContainerCells, containerSlots.size());
    ShowContainerCells(cells, containerSlots.size());
    _containerItems.resize(cells);
    // The given slots themselves become the window's cells, so later moves change the caller's
    // slots. GetContainerSlots is the way to get independent copies.
    for (size_t i = 0; i < cells; ++i)
        _containerItems[i] = i < containerSlots.size() ? containerSlots[i] : std::make_shared<ContainerSlot>();
    UpdateContainerView();
}

void InventoryManager::ShowContainerCells(size_t cells, size_t stacks) {
    GameObject* holder = _containerSlotsHolder.Get();
    GameObject* model = FirstChild(_containerSlotsHolder);
    if (!holder || !model) return; // a bare inventory keeps its cells without views
    // Missing views are cloned from the first cell. They are kept after the container closes, and
    // a smaller container hides the surplus below instead of destroying it.
    while (_containerSlots.size() < cells) {
        GameObject* view = Engine::Current().Instantiate(*model, &holder->GetTransform());
        if (!view) break;
        view->SetName(fmt::format("Cell {}", _containerSlots.size()));
        _containerSlots.emplace_back(view);
    }
    for (size_t k = 0; k < _containerSlots.size(); ++k)
        if (GameObject* view = _containerSlots[k].Get()) view->SetActive(k < cells);
    if (auto* grid = holder->GetComponent<GridLayoutGroup>()) {
        // The designed size is read once, before the first overwrite. Reading it again later would
        // take an already shrunken size for the designed one, and the cells could not grow back.
        if (_designedContainerCellSize.x <= 0) _designedContainerCellSize = grid->cellSize;
        const RectTransform* area = holder->GetComponent<RectTransform>();
        const float side = ContainerCellSide(static_cast<int>(cells), area ? area->Size() : Vector2{}, grid->spacing, _designedContainerCellSize);
        grid->cellSize = {side, side};
    }
    if (stacks > MaxContainerStacksPlanned) Log::Warning("Не рассчитано, что в ящике будет больше 40 вещей");
}

float InventoryManager::ContainerCellSide(int cells, Vector2 area, Vector2 spacing, Vector2 designed) {
    // The largest square cell, no larger than the designed one, that lays every cell out inside
    // the panel's grid area.
    float best = std::min(designed.x, designed.y);
    // With no cells or no usable area there is nothing to fit, so the designed size is used.
    if (cells <= 0 || area.x <= 0 || area.y <= 0) return best;
    float fitting = 0;
    // Tries each column count and keeps the largest side. For 6 cells in 300 by 200 without
    // spacing, 2 columns give 66.7, 3 give 100 and 4 give 75; a designed side of 120 therefore
    // becomes 100.
    for (int columns = 1; columns <= cells; ++columns) {
        // Rounds up so that a part-filled row counts: 7 cells in 3 columns need 3 rows.
        const int rows = (cells + columns - 1) / columns;
        const float side = std::min((area.x - spacing.x * static_cast<float>(columns - 1)) / static_cast<float>(columns),
                                    (area.y - spacing.y * static_cast<float>(rows - 1)) / static_cast<float>(rows));
        fitting = std::max(fitting, side);
    }
    // Rounded down so that the rows and columns still fit, and held at 1 or more when the spacing
    // alone uses up the area.
    return std::max(1.0f, std::min(best, std::floor(fitting)));
}

std::vector<SlotPtr> InventoryManager::GetContainerSlots() const {
    std::vector<SlotPtr> copies;
    // Empty cells are left out, so the copies are packed and their indexes do not match the
    // window's cells.
    for (const SlotPtr& cell : _containerItems)
        if (cell && cell->HasItem()) copies.push_back(std::make_shared<ContainerSlot>(*cell));
    return copies;
}

float InventoryManager::ContainerCellsWeight() const {
    float weight = 0;
    for (const SlotPtr& cell : _containerItems)
        if (cell) weight += cell->Weight();
    return weight;
}

void InventoryManager::UpdateContainerView() {
    // Stops at the shorter list, because a bare inventory may have cells without views.
    for (size_t k = 0; k < _containerSlots.size() && k < _containerItems.size(); ++k) DrawView(_containerSlots[k].Get(), *_containerItems[k]);
    if (_containerManager) _containerManager->UpdatePanel();
}

bool InventoryManager::AddToContainer(const SlotPtr& addedSlot) {
    if (!addedSlot || !addedSlot->HasItem()) return false;
    Item* item = addedSlot->GetItem();
    SlotPtr target;
    // A stackable item joins the first stack of the same item, which keeps its own condition.
    // Everything else takes the first empty cell with the condition it brought.
    if (item->IsStackable)
        for (const SlotPtr& cell : _containerItems)
            if (cell->HasItem() && cell->GetItem() == item) {
                target = cell;
                break;
            }
    if (target) {
        target->AddQuantity(addedSlot->Quantity());
    } else {
        for (const SlotPtr& cell : _containerItems)
            if (!cell->HasItem()) {
                cell->AddItem(item, addedSlot->Quantity(), addedSlot->Condition());
                target = cell;
                break;
            }
    }
    UpdateContainerView();
    // False means that no cell could take the item and none was changed. Weight is not looked at
    // here, so callers test the free space first.
    return target != nullptr;
}

InventorySliderView* InventoryManager::AskHowMany(const SlotPtr& slot, int maxValue, void (InventoryManager::*confirm)(const SlotPtr&, int),
                                                  void (InventoryManager::*cancel)()) {
    InventorySliderView* chooser = match::FindFirst<InventorySliderView>(true);
    // An open chooser is still waiting for an answer. Rewiring it now would send that answer to
    // the wrong handler, so the new question is refused.
    if (!chooser || chooser->IsOpen()) return nullptr;
    _chooserWiring.Reset();
    _chooserWiring.Add(chooser->OnConfirm, this, confirm);
    _chooserWiring.Add(chooser->OnCancel, this, cancel);
    chooser->ShowPanel(slot, GroupOperationTypes::Move, maxValue);
    return chooser;
}

bool InventoryManager::TryToAddToContainer(const SlotPtr& slot) {
    // True means there is nothing more for the caller to do, or that a question has been put to
    // the player; the move itself may still be pending. False is left for a chooser that is
    // missing or already open.
    if (!slot || !slot->HasItem()) return true;
    if (slot->Quantity() <= 1) {
        ConfirmAddToContainer(slot, slot->Quantity());
        return true;
    }
    // An item of no weight fits whole: its stack is the limit, never a division by zero.
    const float unit = slot->GetItem()->Weight;
    const float free = _containerManager ? _containerManager->GetFreeSpace() : 0.0f;
    // With 5.0 free and a unit of 0.5, ten units fit. The small addition keeps a quotient that
    // rounding left at 2.99999 from being cut down to 2.
    const int fits = unit > 0 ? static_cast<int>(std::floor(free / unit + 1e-4f)) : slot->Quantity();
    // At least one unit is offered even when none fits; ConfirmAddToContainer tests the space
    // again and refuses with a thought.
    return AskHowMany(slot, std::max(1, std::min(slot->Quantity(), fits)), &InventoryManager::ConfirmAddToContainer,
                      &InventoryManager::CancelAddToContainer) != nullptr;
}

void InventoryManager::ConfirmAddToContainer(const SlotPtr& slot, int count) {
    _chooserWiring.Reset();
    if (!slot || !slot->HasItem()) return;
    // The stack may have changed while the question was open, so the answer is held between one
    // unit and what is there now.
    count = std::clamp(count, 1, slot->Quantity());
    Item* item = slot->GetItem();
    const bool room = _containerManager && _containerManager->CheckFreeSpaceForWeight(item->Weight * static_cast<float>(count));
    const auto moved = std::make_shared<ContainerSlot>(item, count, slot->Condition());
    // The order matters: AddToContainer changes the cells, so it must not run unless the weight
    // has passed.
    if (!room || !AddToContainer(moved)) {
        if (_dragHandler) _dragHandler->OnCancelPlacingToContainer();
        ShowThought(LocalizationIDs::Thought_NotEnoughSpaceInContainer);
    } else {
        ShowResourceThought(item, -count);
        // The rest goes back to its own cell with its own condition.
        slot->SubQuantity(count);
        if (_dragHandler) {
            if (slot->HasItem()) _dragHandler->OnCancelPlacingToContainer();
            else _dragHandler->ForgetMovedStack();
        }
    }
    // The units left the backpack through SubQuantity, not DeleteItem, so the weight and counters
    // have to be brought up to date here.
    WeighCells();
    RaiseWeight();
    RaiseCounters();
    RefreshInventoryView();
}

void InventoryManager::CancelAddToContainer() {
    _chooserWiring.Reset();
    if (_dragHandler) _dragHandler->OnCancelPlacingToContainer();
}

bool InventoryManager::TryToAddFromContainer(const SlotPtr& slot) {
    if (!slot || !slot->HasItem()) return false;
    if (slot->Quantity() < 2) {
        // A single unit is tested for weight at once, with no question.
        if (!HasFreeWeightToAdd(slot->GetItem(), slot->Quantity())) return false;
        Add(slot->GetItem(), slot->Quantity(), slot->Condition());
        return true;
    }
    // The whole quantity is offered whatever it weighs; ConfirmAddFromContainer tests the weight
    // of the number chosen.
    return AskHowMany(slot, slot->Quantity(), &InventoryManager::ConfirmAddFromContainer, &InventoryManager::CancelAddFromContainer) != nullptr;
}

void InventoryManager::ConfirmAddFromContainer(const SlotPtr& slot, int count) {
    _chooserWiring.Reset();
    if (!slot || !slot->HasItem()) return;
    count = std::clamp(count, 1, slot->Quantity());
    // Units leave the container cell only after the backpack has stored them. A refusal by weight
    // or by a full backpack leaves the stack whole.
    if (HasFreeWeightToAdd(slot->GetItem(), count) && Add(slot->GetItem(), count, slot->Condition())) {
        slot->SubQuantity(count);
        if (_dragHandler) {
            if (slot->HasItem()) _dragHandler->OnCancelTakingFromContainer(); // the rest stays in its container cell
            else _dragHandler->ForgetMovedStack();
        }
    } else if (_dragHandler) {
        _dragHandler->OnCancelTakingFromContainer();
    }
    RefreshInventoryView();
}

void InventoryManager::CancelAddFromContainer() {
    _chooserWiring.Reset();
    if (_dragHandler) _dragHandler->OnCancelTakingFromContainer();
}

void InventoryManager::UseAfterAddFromContainer(const Item* item) {
    // Takes the first cell with the item, which need not be the one the last Add filled. The loop
    // ends right after the use, since a use may change the cells.
    for (const SlotPtr& cell : _backpack.Cells())
        if (cell->HasItem() && cell->GetItem() == item) {
            Usage().Use(cell);
            return;
        }
}

// The item menu's Move: the whole stack to the other side of the open container. Only backpack
// and container cells move; hotbar and clothes cells mirror backpack cells and are not offered.
void InventoryManager::ReplaceSlot(const SlotPtr& slot) {
    if (!slot || !slot->HasItem()) return;
    // Read up front because both directions end with the source stack emptied.
    Item* item = slot->GetItem();
    const int quantity = slot->Quantity();
    if (InventoryDragHandler::IsInventorySlot(slot)) {
        // The tests run from the general to the particular: whether this container accepts items,
        // whether the whole stack's weight fits, then whether a cell is free. The last one already
        // makes the move.
        if (!_containerManager || !_containerManager->CheckContainerIsPlaceable()) {
            ShowThought(LocalizationIDs::Thought_CantPlaceInShopContainer);
        } else if (!_containerManager->CheckFreeSpaceForWeight(slot->Weight()) ||
                   !AddToContainer(std::make_shared<ContainerSlot>(item, quantity, slot->Condition()))) {
            // Too heavy, or every cell of the container taken: the stack stays in the backpack.
            ShowThought(LocalizationIDs::Thought_NotEnoughSpaceInContainer);
        } else {
            // The backpack stack goes only after its copy is in the container. DeleteItem also
            // clears the hotbar, clothes and hand mirrors linked to it.
            DeleteItem(slot, quantity);
        }
    } else if (dynamic_cast<const ContainerSlot*>(slot.get()) && HasFreeWeightToAdd(item, quantity) &&
               Add(item, quantity, slot->Condition())) {
        slot->Clear();
        UpdateContainerView();
    }
    RefreshInventoryView();
}

void InventoryManager::TakeAllFromContainer() {
    for (const SlotPtr& cell : _containerItems) {
        if (!cell->HasItem()) continue;
        Item* item = cell->GetItem();
        // Money does not go into the backpack: its amount is raised as an event for the game's
        // money system, so it needs neither a free cell nor weight.
        if (item->ItemType == ItemFilterType::Money) {
            OnGettingMoney.Raise(cell->Quantity());
            cell->Clear();
            ShowThought(LocalizationIDs::Thought_AboutShop);
        } else if (HasFreeWeightToAdd(item, cell->Quantity()) && Add(item, cell->Quantity(), cell->Condition())) {
            cell->Clear();
        }
    }
    RefreshInventoryView();
}

void InventoryManager::UpdateRepairableSlots(ItemFilterType itemType) {
    if (!_cellView) return;
    const auto& views = _cellView->CellViews();
    for (size_t k = 0; k < views.size() && k < _viewedItems.size(); ++k) {
        const SlotPtr& cell = _viewedItems[k];
        if (!cell->HasItem()) continue;
        const Item* item = cell->GetItem();
        // The knife is matched by item, so it is marked along with the instruments although its
        // own type may differ.
        const bool kind = item->ItemType == itemType || (itemType == ItemFilterType::Instrument && item == _knife);
        _cellView->UpdateSlotView(views[k].Get(), *cell, kind && cell->Condition() < Slot::FullCondition, false);
    }
}

void InventoryManager::RefreshContents() {
    // Rebuilds the described text list from the backpack, one entry per filled cell, such as a
    // name followed by x3.
    _contents.clear();
    for (const SlotPtr& cell : _backpack.Cells())
        if (cell && cell->HasItem()) _contents.push_back(fmt::format("{} x{}", cell->GetItem()->Name(), cell->Quantity()));
}

// Before Awake there is no weight model, so this gives 0 and the limit below falls back to the
// configured one.
float InventoryManager::CarriedWeight() const { return _weightHandler ? _weightHandler->CurrentWeight() : 0.0f; }
float InventoryManager::CarriedWeightLimit() const { return _weightHandler ? _weightHandler->MaxWeight() : _maxWeight; }

void InventoryManager::UpdateWeight() {
    WeighCells();
    RaiseWeight();
}

// ---- clothes and mirrors ------------------------------------------------------------------------

void InventoryManager::WearClothItem(const SlotPtr& clothSlot, bool /*shouldUpdateView*/) {
    // Wearing moves nothing: the cloth stays in its backpack cell and the body place becomes a
    // mirror linked to it, so wear on that cell shows on the body. Empty cells and items that are
    // not clothes are ignored.
    if (!clothSlot || !clothSlot->HasItem() || !clothSlot->GetItem()->Is<Cloth>()) return;
    const auto* cloth = static_cast<const Cloth*>(clothSlot->GetItem());
    if (!cloth->HasBodyPlace()) return; // reported when the content loaded
    SlotPtr* place = nullptr;
    switch (cloth->ClothType) {
    case ClothTypes::Head: place = &_headItem; break;
    case ClothTypes::Body: place = &_bodyItem; break;
    case ClothTypes::Legs: place = &_legsItem; break;
    case ClothTypes::Shoes: place = &_feetItem; break;
    }
    (*place)->AddLinkedItem(clothSlot->GetItem(), clothSlot->Quantity(), clothSlot->Condition(), clothSlot);
    OnWearCloth.Raise(*place);
}

void InventoryManager::ClearItemFromPanels(const SlotPtr& deletedItem) {
    // Compares the link, not the item, so a mirror of another stack of the same item is left
    // alone.
    auto clearMirror = [&](const SlotPtr& mirror) {
        if (mirror && mirror->LinkedSlot() == deletedItem) mirror->Clear();
    };
    for (const SlotPtr& cell : _hotbarItems) clearMirror(cell);
    for (const SlotPtr& cell : {_headItem, _bodyItem, _legsItem, _feetItem}) clearMirror(cell);
    // The hand also raises an event, so listeners learn that the player holds nothing; the other
    // mirrors are cleared quietly.
    if (_activeItem && _activeItem->LinkedSlot() == deletedItem) {
        _activeItem->Clear();
        OnClearActiveSlot.Raise();
    }
    deletedItem->IsLinkedSlot = false;
}

// ---- hotbar and hand ----------------------------------------------------------------------------

namespace {
bool SameStack(const SlotPtr& a, const SlotPtr& b) {
    // A mirror and its backpack cell are different objects, so they are matched by value: an axe
    // at 80 matches another at 80 but not one at 75. Two equal stacks can't be told apart this
    // way.
    return a && b && a->GetItem() == b->GetItem() && a->Condition() == b->Condition();
}
} // namespace

ItemUsageController& InventoryManager::Usage() {
    // Created at the first use and kept, so later uses go through the same controller.
    if (!_usage) _usage = std::make_shared<ItemUsageController>(this);
    return *_usage;
}

void InventoryManager::UseHotbarItem(int hotbarNumber) {
    // The number may come from outside the buttons, so it is checked against the cells. A cell
    // without a view is still used; only the pop is left out.
    if (hotbarNumber < 0 || hotbarNumber >= static_cast<int>(_hotbarItems.size())) return;
    const SlotPtr& cell = _hotbarItems[static_cast<size_t>(hotbarNumber)];
    if (!cell->HasItem()) return;
    Usage().Use(cell);
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (hotbarNumber < static_cast<int>(_hotbarSlots.size()))
        if (GameObject* view = _hotbarSlots[static_cast<size_t>(hotbarNumber)].Get())
            StartRoutine(BraskLibrary::PopScale(Handle<Transform>(&view->GetTransform()), 0.2f, true));
}

void InventoryManager::TakeActiveItem(const SlotPtr& activeTool) {
    // Being handed its own hand slot must do nothing: the steps below first unmark the hand and
    // then overwrite it.
    if (!activeTool || activeTool == _activeItem || !activeTool->HasItem()) return;
    // The stack held until now loses its mark, and so does the backpack cell behind it, before the
    // hand is overwritten and the link to them is lost.
    if (_activeItem->HasItem()) {
        _activeItem->IsLinkedSlot = false;
        if (const SlotPtr& target = _activeItem->LinkedSlot()) target->IsLinkedSlot = false;
    }
    *_activeItem = Slot(*activeTool);
    // Taken straight from the backpack, the hand mirrors that cell, so the wear lands on it even
    // when the hotbar shows the item already.
    const auto& backpack = _backpack.Cells();
    if (!_activeItem->LinkedSlot() && std::find(backpack.begin(), backpack.end(), activeTool) != backpack.end())
        _activeItem->AddLinkedSlot(activeTool);
    // Only the first matching hotbar cell becomes the active one. The other filled cells and their
    // backpack stacks lose their marks, so a single stack stays marked as in hand.
    bool matched = false;
    for (size_t i = 0; i < _hotbarItems.size(); ++i) {
        const SlotPtr& cell = _hotbarItems[i];
        if (!cell->HasItem()) continue;
        const SlotPtr& target = cell->LinkedSlot();
        if (!matched && SameStack(cell, activeTool)) {
            matched = true;
            _currentActiveSlotNumber = static_cast<int>(i);
            activeTool->IsLinkedSlot = true;
            if (const SlotPtr& link = activeTool->LinkedSlot(); link && link->HasItem()) link->IsLinkedSlot = true;
            cell->IsLinkedSlot = true;
        } else {
            cell->IsLinkedSlot = false;
            if (target) target->IsLinkedSlot = false;
        }
    }
    // An item that is not on the hotbar yet is put there. For weapons and instruments
    // SetDefiniteHotbarSlot calls back into this method with the new hotbar cell; that cell
    // matches itself in the loop, so the nesting stops after one level.
    if (!matched && !_hotbarItems.empty()) SetDefiniteHotbarSlot(GetFreeSlotInHotbar(), _activeItem, activeTool);
    // Announced after the hand and the hotbar number are set, so listeners that read them see the
    // new item.
    Item* item = _activeItem->GetItem();
    if (item && item->Is<Tool>()) OnGettingTool.Raise(item->GetTool()->ToolType);
    else if (item && item->Is<Weapon>()) OnGettingWeapon.Raise(item->GetWeapon());
    RefreshInventoryView();
}

void InventoryManager::SetDefiniteHotbarSlot(const SlotPtr& hotbarSlot, const SlotPtr& addedSlot, const SlotPtr& linkedSlot) {
    if (!hotbarSlot || !addedSlot || !addedSlot->HasItem()) return;
    hotbarSlot->AddLinkedItem(addedSlot->GetItem(), addedSlot->Quantity(), addedSlot->Condition(), linkedSlot);
    if (linkedSlot) linkedSlot->IsLinkedSlot = true;
    const ItemFilterType category = addedSlot->GetItem()->ItemType;
    // Weapons and instruments go straight into the hand when placed; other items just stay on the
    // hotbar.
    if (category == ItemFilterType::Weapon || category == ItemFilterType::Instrument) TakeActiveItem(hotbarSlot);
}

SlotPtr InventoryManager::GetFreeSlotInHotbar() const {
    // GetFreeHotbarSlotNumber falls back to 0, which would be out of range for a hotbar without
    // cells.
    if (_hotbarItems.empty()) return nullptr;
    return _hotbarItems[static_cast<size_t>(GetFreeHotbarSlotNumber())];
}

int InventoryManager::GetFreeHotbarSlotNumber() const {
    for (size_t i = 0; i < _hotbarItems.size(); ++i)
        if (!_hotbarItems[i]->HasItem()) return static_cast<int>(i);
    // With all the cells taken the first is chosen, so a new item replaces what cell 0 mirrored.
    // The backpack stack behind it is not lost.
    return 0;
}

bool InventoryManager::CheckHotbarContainsItem(const Item* itemToPlace) const {
    for (const SlotPtr& cell : _hotbarItems)
        if (cell->HasItem() && cell->GetItem() == itemToPlace) return true;
    return false;
}

void InventoryManager::UpdateActiveHotbarItem(const Item* item) {
    for (const SlotPtr& cell : _hotbarItems)
        if (cell->HasItem() && cell->GetItem() == item) {
            TakeActiveItem(cell);
            return;
        }
}

void InventoryManager::ClearHotbarItem(const SlotPtr& clearedSlot) {
    // Acts only when the item in hand is the one being cleared; otherwise the hotbar is left as it
    // is.
    if (!clearedSlot || !_activeItem->HasItem() || _activeItem->GetItem() != clearedSlot->GetItem()) return;
    for (const SlotPtr& cell : _hotbarItems) {
        if (cell->HasItem() && cell->GetItem() == clearedSlot->GetItem()) {
            cell->IsLinkedSlot = false;
            cell->Clear();
            break;
        }
    }
    if (const SlotPtr& target = _activeItem->LinkedSlot()) target->IsLinkedSlot = false;
    _activeItem->Clear();
    OnClearActiveSlot.Raise();
}

SlotPtr InventoryManager::GetLinkedSlot(const SlotPtr& activeSlot) const {
    // Saved hotbar and clothes records carry no link, so the backpack cell is found again by item
    // and condition. The first match wins, and null leaves the place empty.
    for (const SlotPtr& cell : _backpack.Cells())
        if (cell->HasItem() && SameStack(cell, activeSlot)) return cell;
    return nullptr;
}

void InventoryManager::ToolWearThought(const Item* item, WearOutcome outcome) {
    // A tool in good condition says nothing; the two other outcomes differ only in the ending of
    // the sentence.
    if (outcome == WearOutcome::Fine || !item) return;
    const LocalizationIDs tail =
        outcome == WearOutcome::Broken ? LocalizationIDs::Thought_ToolBreak : LocalizationIDs::Thought_ToolSoonBreak;
    if (PlayerManager* player = PlayerManager::Instance())
        player->Thought(Localize(LocalizationIDs::Thought_Tool) + " " + Localize(item->LocalName) + " " + Localize(tail));
}

bool InventoryManager::TryToChangeActiveSlotCondition(int conditionLoss) {
    // A copy of the pointer, not a reference: deleting a broken tool clears the hand's link, and
    // the stack is still needed until then.
    const SlotPtr target = _activeItem->LinkedSlot();
    if (!_activeItem->HasItem() || !target || !target->HasItem()) return false;
    // The number is passed on as given, whereas DecreaseKnifeConditionOnCraft negates its own. The
    // change is made on the backpack stack, and the hand then copies the result.
    target->ChangeCondition(conditionLoss);
    _activeItem->UpdateConditionFromLinkedSlot();
    const WearOutcome outcome = ToolWear::Judge(target->Condition());
    ToolWearThought(target->GetItem(), outcome);
    if (outcome == WearOutcome::Broken) {
        // Keeps the item known after DeleteItem, which empties the hand when the last unit goes.
        // If the stack had more units, the hand is still filled, and ClearHotbarItem uses this
        // copy to empty it.
        const SlotPtr hand = std::make_shared<Slot>(*_activeItem);
        DeleteItem(target, 1);
        ClearHotbarItem(hand);
        if (_activeItem->HasItem()) {
            _activeItem->Clear();
            OnClearActiveSlot.Raise();
        }
        // True tells the caller that the tool broke; false also covers an empty hand or a missing
        // link.
        return true;
    }
    RefreshInventoryView();
    return false;
}

void InventoryManager::DecreaseKnifeConditionOnCraft(int conditionLoss) {
    for (const SlotPtr& cell : _backpack.Cells()) {
        if (!cell->HasItem() || !cell->GetItem()->Is<Weapon>() || cell->GetItem()->GetWeapon()->WeaponType != WeaponTypes::Knife)
            continue;
        // Only the first knife in backpack order wears, however many are carried.
        cell->ChangeCondition(-conditionLoss);
        const WearOutcome outcome = ToolWear::Judge(cell->Condition());
        ToolWearThought(cell->GetItem(), outcome);
        if (outcome == WearOutcome::Broken) DeleteItem(cell, 1);
        // Ends the loop at once: DeleteItem merges stacks and closes gaps in the very list being
        // walked.
        break;
    }
    RefreshInventoryView();
}

// Mirrors copy what their backpack cell holds now; a mirror of an emptied cell is emptied.
void InventoryManager::UpdateHotbarView() {
    for (const SlotPtr& cell : _hotbarItems) {
        if (!cell->HasItem()) continue;
        const SlotPtr& target = cell->LinkedSlot();
        // A stack worn down to condition 0 counts as gone, even if it still holds units, so its
        // hotbar cell is emptied below.
        if (target && target->HasItem() && target->Quantity() != 0 && target->Condition() != 0) {
            cell->UpdateConditionFromLinkedSlot();
            cell->UpdateQuantityFromLinkedSlot();
            continue;
        }
        if (target && target->HasItem()) target->IsLinkedSlot = false;
        cell->IsLinkedSlot = false;
        cell->Clear();
    }
    // Drawn in a separate pass, after all the cells are settled, so emptied cells are redrawn too.
    for (size_t i = 0; i < _hotbarItems.size() && i < _hotbarSlots.size(); ++i) DrawView(_hotbarSlots[i].Get(), *_hotbarItems[i]);
}

void InventoryManager::UpdateClothSlotsView() {
    const std::pair<const SlotPtr*, const Handle<GameObject>*> places[] = {
        {&_headItem, &_headSlotHolder}, {&_bodyItem, &_bodySlotHolder}, {&_legsItem, &_legsSlotHolder}, {&_feetItem, &_feetSlotHolder}};
    for (const auto& [place, holder] : places) {
        // Clothes places copy only the condition; the quantity set when the cloth was put on
        // stays.
        if ((*place)->HasItem() && (*place)->LinkedSlot()) (*place)->UpdateConditionFromLinkedSlot();
        GameObject* view = FirstChild(*holder);
        DrawView(view, **place);
        // A worn place keeps its frame: it marks the body part as dressed.
        if (Transform* frame = view && view->GetTransform().ChildCount() > 0 ? view->GetTransform().GetChild(0) : nullptr)
            if (auto* image = frame->GetGameObject().GetComponent<Image>()) image->SetEnabled((*place)->HasItem());
    }
    // Comes after the conditions have been copied, so the clothes handler works with the current
    // ones.
    _clothesHandler.UpdateClothes(_headItem, _bodyItem, _legsItem, _feetItem);
    DrawView(FirstChild(_trashSlotHolder), *_trashItem);
}

void InventoryManager::UpdateActiveSlotView() {
    if (!_activeItem->HasItem()) return;
    if (_activeItem->LinkedSlot()) _activeItem->UpdateConditionFromLinkedSlot();
    // Over the hotbar drawing: the in-hand item's hotbar cell carries the chosen frame.
    const int place = _currentActiveSlotNumber;
    // The stored number may be out of date once the hotbar cell holds something else, so the frame
    // is drawn only while that cell and the hand hold the same item.
    if (place >= 0 && place < static_cast<int>(_hotbarSlots.size()) && place < static_cast<int>(_hotbarItems.size()) &&
        _hotbarItems[static_cast<size_t>(place)]->GetItem() == _activeItem->GetItem())
        DrawView(_hotbarSlots[static_cast<size_t>(place)].Get(), *_activeItem, true);
}

Handle<GridLayoutGroup> InventoryManager::ShownGrid() const { return _cellView ? _cellView->Grid() : Handle<GridLayoutGroup>(); }
std::vector<InventorySlotView::InventoryCellSizeStruct> InventoryManager::ShownCellsSizes() const {
    return _cellView ? _cellView->CellsSizes() : std::vector<InventorySlotView::InventoryCellSizeStruct>();
}

void InventoryManager::DrawView(GameObject* view, const Slot& cell, bool chosen) const {
    if (_cellView) _cellView->UpdateSlotView(view, cell, false, chosen);
}

// ---- saved records ------------------------------------------------------------------------------

void InventoryManager::SaveInventoryData() {
    if (_dragHandler) _dragHandler->CancelDrag(); // a stack in the hand of a drag is still the player's
    InventorySaveSystem::SaveInventory(_backpack.Cells());
    InventorySaveSystem::SaveHotbar(_hotbarItems);
    InventorySaveSystem::SaveHeadClothes(*_headItem);
    InventorySaveSystem::SaveBodyClothes(*_bodyItem);
    InventorySaveSystem::SaveFeetClothes(*_feetItem);
    InventorySaveSystem::SaveLegsClothes(*_legsItem);
    // What is in hand is saved as a hotbar position, not as an item of its own. If the cell at
    // that position holds another item, it is treated as an empty hand.
    SlotPtr inHand;
    if (_activeItem->HasItem() && _currentActiveSlotNumber >= 0 && _currentActiveSlotNumber < static_cast<int>(_hotbarItems.size()))
        inHand = _hotbarItems[static_cast<size_t>(_currentActiveSlotNumber)];
    if (inHand && inHand->GetItem() != _activeItem->GetItem()) inHand.reset();
    InventorySaveSystem::SaveActiveSlotNumber(InventorySaveSystem::ActiveIndexAmongOccupied(_hotbarItems, inHand));
}

void InventoryManager::LoadInventoryData() {
    // Starts over from the configured limit, dropping whatever the earlier weight model had
    // gathered.
    _weightHandler = std::make_unique<WeightHandler>(_weightView.Get(), _maxWeight);
    std::vector<SlotPtr> cells = InventorySaveSystem::LoadInventory();
    std::vector<SlotPtr>& backpack = _backpack.Cells();
    // Makes the record match the number of cells the backpack has now, since a saved list may be
    // of another length.
    InventorySaveSystem::FitInto(cells, backpack.size(), InventorySaveSystem::InventorySaveFilename);
    // Set before the cells are filled: the delayed InitInventory checks it and would otherwise
    // write the starting preset over the loaded stacks.
    _isLoadingInventory = true;
    for (size_t i = 0; i < backpack.size(); ++i) backpack[i] = i < cells.size() ? cells[i] : std::make_shared<Slot>();
    WeighCells();
    RaiseWeight();

    // Must follow the backpack, because the links are looked up among its cells.
    std::vector<SlotPtr> hotbar = InventorySaveSystem::LoadHotbar();
    InventorySaveSystem::FitInto(hotbar, _hotbarItems.size(), InventorySaveSystem::HotbarSaveFilename);
    for (size_t i = 0; i < _hotbarItems.size(); ++i) {
        _hotbarItems[i] = std::make_shared<HotbarSlot>();
        const SlotPtr link = i < hotbar.size() ? GetLinkedSlot(hotbar[i]) : nullptr;
        // A saved item that the backpack no longer holds leaves an empty hotbar cell rather than a
        // mirror of nothing.
        if (!link) continue;
        _hotbarItems[i]->AddLinkedItem(link->GetItem(), link->Quantity(), link->Condition(), link);
        link->IsLinkedSlot = true;
    }
    const std::pair<SlotPtr*, std::vector<SlotPtr> (*)()> places[] = {
        {&_headItem, &InventorySaveSystem::LoadHeadCloth}, {&_bodyItem, &InventorySaveSystem::LoadBodyCloth},
        {&_legsItem, &InventorySaveSystem::LoadLegsCloth}, {&_feetItem, &InventorySaveSystem::LoadFeetCloth}};
    for (const auto& [place, load] : places) {
        (*place)->Clear();
        const std::vector<SlotPtr> worn = load();
        // A clothes record is a list, but a body place takes one item, so just the first entry is
        // used.
        const SlotPtr link = worn.empty() ? nullptr : GetLinkedSlot(worn.front());
        if (!link) continue;
        (*place)->AddLinkedItem(link->GetItem(), link->Quantity(), link->Condition(), link);
        link->IsLinkedSlot = true;
    }
    _activeItem->Clear();
    _currentActiveSlotNumber = InventorySaveSystem::LoadActiveSlotNumber();
    // Checked before it is used as an index. A negative number passes through and means that
    // nothing is in hand.
    if (_currentActiveSlotNumber >= static_cast<int>(_hotbarItems.size())) {
        Log::Warning("Record '{}': hotbar place {} is beyond the hotbar; nothing is taken in hand",
                     InventorySaveSystem::ActiveSlotNumberFilename, _currentActiveSlotNumber);
        _currentActiveSlotNumber = -1;
    }
    // Needs the hotbar filled above, since the hand copies that cell together with its link. An
    // empty cell is ignored and the hand stays empty.
    if (_currentActiveSlotNumber >= 0) TakeActiveItem(_hotbarItems[static_cast<size_t>(_currentActiveSlotNumber)]);
    RaiseCounters();
    RefreshInventoryView();
    if (_craftWindow) _craftWindow->Init(*this);
}

// ---- events and pause ---------------------------------------------------------------------------

void InventoryManager::OnOpenInventory() {
    // From here on the hotbar buttons stop using items and Add redraws the whole window.
    _isOpenInventory = true;
    RefreshInventoryView();
    if (_craftWindow) _craftWindow->UpdateConditions();
}

void InventoryManager::OnCloseInventory() {
    // Cleared before the container and the trash are told, so whatever they do in response finds
    // the window already closed.
    _isOpenInventory = false;
    if (_containerManager) _containerManager->OnCloseInventory();
    if (_trashHolder) _trashHolder->OnCloseInventory();
}

void InventoryManager::OnStartDrag() {
    RaiseCounters();
    if (_craftWindow) _craftWindow->UpdateConditions();
}

void InventoryManager::OnFinishDrag() { OnStartDrag(); }

// The weight model takes the bonus first, so the load raised here includes it.
void InventoryManager::OnRVWeightBonus(float value) {
    _weightHandler->OnRVWeightBonus(value);
    RaiseWeight();
}

void InventoryManager::OnFinishRVWeightBonus() {
    _weightHandler->OnFinishRVWeightBonus();
    RaiseWeight();
}

void InventoryManager::OnPermanentWeightBonus(float value) { _weightHandler->OnPermanentWeightBonus(value); }

void InventoryManager::SetEvents() {
    // Wiring again replaces the earlier wiring, the companions' too: the scene controller's start
    // wires every eventable.
    if (!_wiring.Empty()) ClearCompanionEvents();
    _wiring.Reset();
    if (_dragHandler) _wiring.Add(_dragHandler->OnInventoryChanged, this, &InventoryManager::RefreshInventoryView);
    if (_filter) _wiring.Add(_filter->OnFilterChange, this, &InventoryManager::RefreshInventoryView);
    _wiring.Add(InventoryView::OnOpenInventory, this, &InventoryManager::OnOpenInventory);
    _wiring.Add(InventoryView::OnCloseInventory, this, &InventoryManager::OnCloseInventory);
    _wiring.Add(OnChangeCounters, this, &InventoryManager::OnCountersChanged);
    // Attached through this component (not the plain weight model), so a destroyed inventory is
    // skipped by the static events instead of leaving a dangling handler.
    _wiring.Add(AdditionalWeightBonus::OnAddAdditionalWeight, this, &InventoryManager::OnRVWeightBonus);
    _wiring.Add(AdditionalWeightBonus::OnRemoveAdditionalWeight, this, &InventoryManager::OnFinishRVWeightBonus);
    _wiring.Add(InAppSystem::OnPermanentWeightBonus, this, &InventoryManager::OnPermanentWeightBonus);
    _wiring.Add(InventoryDragHandler::OnStartDrag, this, &InventoryManager::OnStartDrag);
    _wiring.Add(InventoryDragHandler::OnFinishDrag, this, &InventoryManager::OnFinishDrag);
    _wiring.Add(TimeSystem::NewHour, this, &InventoryManager::OnNewHour);
    _wiring.Add(HealthController::OnClothDamage, this, &InventoryManager::OnClothDamage);
    // The purchase event comes only at the moment of buying. A bonus bought earlier has to be
    // applied here, when the store already knows of it.
    if (const InAppSystem* store = InAppSystem::Instance(); store && store->OffersData.IsBought(SpecialOfferType::Weight))
        _weightHandler->OnPermanentWeightBonus(store->OffersData.PermanentWeightSize);
    // Comes after OnChangeCounters is connected above, so this inventory's own handler hears it as
    // well.
    RaiseCounters();
    if (_craftWindow) {
        _craftWindow->SetEvents();
        _craftWindow->UpdateReceipts();
    }
    if (_character) _character->SetEvents();
    if (_containerView) _containerView->SetEvents();
    if (_additionalBonus) _additionalBonus->SetEvents();
    if (WeightView* view = _weightView.Get()) view->SetEvents();
    // Left to the end so that the weight view and the other companions are already listening and
    // show the current load at once.
    RaiseWeight();
}

void InventoryManager::ClearEvents() {
    // The companions hold wiring of their own, so resetting this component's list alone would
    // leave them connected.
    ClearCompanionEvents();
    _wiring.Reset();
}

void InventoryManager::ClearCompanionEvents() {
    if (_craftWindow) _craftWindow->ClearEvents();
    if (_character) _character->ClearEvents();
    if (_containerView) _containerView->ClearEvents();
    if (_additionalBonus) _additionalBonus->ClearEvents();
    if (WeightView* view = _weightView.Get()) view->ClearEvents();
}

void InventoryManager::Pause() {
    if (_inventoryView) _inventoryView->CloseInventoryButtonPressed();
    // The parent is hidden, not the holder itself, so whatever sits beside the hotbar under that
    // parent disappears with it. Resume shows it again but does not reopen the inventory window.
    if (GameObject* hotbar = _hotbarSlotHolder.Get())
        if (Transform* parent = hotbar->GetTransform().Parent()) parent->GetGameObject().SetActive(false);
}

void InventoryManager::Resume() {
    if (GameObject* hotbar = _hotbarSlotHolder.Get())
        if (Transform* parent = hotbar->GetTransform().Parent()) parent->GetGameObject().SetActive(true);
}

// ---- helpers ------------------------------------------------------------------------------------

void InventoryManager::UpdateReceipts() {
    if (_craftWindow) _craftWindow->UpdateReceipts();
}

void InventoryManager::ShowThought(LocalizationIDs key) {
    if (PlayerManager* player = PlayerManager::Instance()) player->Thought(Localize(key));
}

void InventoryManager::ShowResourceThought(const Item* item, int count) {
    // A missing item is passed on as an empty icon name. The sign of the count tells a gain from a
    // loss.
    if (PlayerManager* player = PlayerManager::Instance()) player->ResourceThought(item ? item->Icon : std::string(), count);
}

// Overweight thoughts are spaced by this clock, not by the Time::time that taps and tab clicks
// use, so the two kinds of times must not be mixed.
float InventoryManager::Now() const { return Time::realtimeSinceStartup(); }

} // namespace fp
