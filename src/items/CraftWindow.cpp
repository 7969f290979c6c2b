/*
 * Builds the recipe rows of the craft panel and carries one craft from request to result. Init
 * supplies the inventory and must come before rows can be counted or a craft paid for. A category
 * choice goes through CraftCategoryButton to CreateReceiptList, which rebuilds the rows, and
 * UpdateReceipts refreshes them while the window is open. TryCraftItem stores the pending recipe
 * and waits; FinishCraft or ClearCraftProccess then ends it through EndCraft. Fire and workbench
 * flags, the quest lock and the building flag are shared state that Situation gathers for the
 * craft rules. Event connections sit in four groups because each has its own lifetime.
 */
#include "items/CraftWindow.h"

#include "economy/AnalyticsSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "foundation/TransitionManager.h"
#include "foundation/VibrateSystem.h"
#include "screens/SoundSystem.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/Item.h"
#include "items/ItemKinds.h"
#include "player/CollisionHandler.h"
#include "player/PlayerManager.h"
#include "progression/QuestSystem.h"
#include "screens/TimeSkipUI.h"
#include "world/BuildingHandler.h"

#include <algorithm>

namespace fp {

FP_REGISTER(CraftWindow);

void CraftWindow::Describe(TypeBuilder<CraftWindow>& t) {
    t.Field("_receiptCollection", &CraftWindow::_receiptCollection)
        .Field("_bonfire", &CraftWindow::_bonfire)
        .Field("_shelter", &CraftWindow::_shelter)
        .Field("_smallCraftedContainer", &CraftWindow::_smallCraftedContainer)
        .Field("_largeCraftedContainer", &CraftWindow::_largeCraftedContainer)
        .Field("_craftItemTutorialFinger", &CraftWindow::_craftItemTutorialFinger)
        .Field("_receiptPanelContainer", &CraftWindow::_receiptPanelContainer)
        .Field("_receiptPanel", &CraftWindow::_receiptPanel)
        .Field("_receiptInfoPanel", &CraftWindow::_receiptInfoPanel)
        .Field("_infoHeader", &CraftWindow::_infoHeader)
        .Field("_infoDescription", &CraftWindow::_infoDescription)
        .Field("_foodInfoPanel", &CraftWindow::_foodInfoPanel)
        .Field("_healthInfoGroup", &CraftWindow::_healthInfoGroup)
        .Field("_temperatureInfoGroup", &CraftWindow::_temperatureInfoGroup)
        .Field("_thirstInfoGroup", &CraftWindow::_thirstInfoGroup)
        .Field("_hungerInfoGroup", &CraftWindow::_hungerInfoGroup)
        .Field("_energyInfoGroup", &CraftWindow::_energyInfoGroup)
        .Field("_healthText", &CraftWindow::_healthText)
        .Field("_temperatureText", &CraftWindow::_temperatureText)
        .Field("_thirstText", &CraftWindow::_thirstText)
        .Field("_hungerText", &CraftWindow::_hungerText)
        .Field("_energyText", &CraftWindow::_energyText)
        .Field("_isInfoShow", &CraftWindow::_isInfoShow)
        .Field("_shownCategory", &CraftWindow::_shownCategory)
        .Field("_isCraftProcessActive", &CraftWindow::_isCraftProcessActive);
    t.Method("ShowWeapons", &CraftWindow::ShowWeapons)
        .Method("ShowTools", &CraftWindow::ShowTools)
        .Method("ShowBuild", &CraftWindow::ShowBuild)
        .Method("ShowCloth", &CraftWindow::ShowCloth)
        .Method("ShowFood", &CraftWindow::ShowFood);
}

namespace {

void Pulse() {
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}

void ShowCursor() {
    if (PlayerManager* player = PlayerManager::Instance())
        if (PCInputHelper* input = player->PCInput()) input->EnableMouseCursor();
}

// A one-time design event, marked in the preferences so it goes once per install.
void FirstTimeEvent(const char* marker, const char* eventName) {
    // The preferences are reached through Services, so nothing may be read before the services are
    // installed.
    if (!Services::Installed()) return;
    Preferences& prefs = Services::Prefs();
    // An event goes out only once the tutorial's own key is present. Until then the marker stays
    // unwritten, so a later call can still send it.
    if (prefs.HasKey(marker) || !prefs.HasKey(Initializer::AnalyticFTUETutorial)) return;
    prefs.SetInt(marker, 1);
    if (AnalyticsSystem* analytics = AnalyticsSystem::Instance()) analytics->DesignEvent(eventName, 1);
}

} // namespace

void CraftWindow::Init(InventoryManager& inventory) {
    _inventory = &inventory;
    // Resetting first keeps a second Init from connecting the same handlers twice.
    _infoWiring.Reset();
    _infoWiring.Add(ReceiptPanel::OnInfoClicked, this, &CraftWindow::TryToShowInfoPanel);
    _infoWiring.Add(ReceiptPanel::OnNeedInfoClicked, this, &CraftWindow::TryToShowReceiptNeedInfoPanel);
    if (CollisionHandler* sensor = CollisionHandler::Instance()) {
        _sensorWiring.Reset();
        _sensorWiring.Add(sensor->OnLosingBonfire, this, &CraftWindow::ClearBonfire);
        _sensorWiring.Add(sensor->OnReviveBonfire, this, &CraftWindow::ReviveBonfire);
    }
    // Comes last because the list it builds is counted against _inventory. Under a quest lock the
    // weapons appear instead of the building recipes.
    CraftCategoryButton(static_cast<int>(ReceiptCategoryFilter::Build));
}

void CraftWindow::Start() {
    const GameController* controller = GameController::Instance();
    const TransitionManager* travel = controller ? controller->TransitionManagerOf() : nullptr;
    // Without a controller or a transition manager the scene is unknown, and _isInBuilding keeps
    // its default of false.
    if (!travel) return;
    const Initializer::SceneNames scene = travel->CurrentScene();
    _isInBuilding = scene == Initializer::SceneNames::SCENE_02 || scene == Initializer::SceneNames::SCENE_04;
}

void CraftWindow::OnTabClick(ReceiptCategoryFilter category) {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    CraftCategoryButton(static_cast<int>(category));
}

void CraftWindow::CraftCategoryButton(int filterNum) {
    // The lock is handled before the activity check, so the hint pointer is switched on even when
    // the window itself is inactive and no list gets built.
    if (_isQuestBlock) {
        if (GameObject* finger = _craftItemTutorialFinger.Get()) finger->SetActive(true);
        filterNum = static_cast<int>(ReceiptCategoryFilter::Weapons);
    }
    if (!GetGameObject().ActiveInHierarchy()) return;
    // The check relies on Food being the highest category value. A category added after it would
    // be refused here until the bound is moved.
    if (filterNum < 0 || filterNum > static_cast<int>(ReceiptCategoryFilter::Food)) {
        Log::Warning("CraftWindow: no recipe category {}", filterNum);
        return;
    }
    _shownCategory = filterNum;
    CreateReceiptList(static_cast<ReceiptCategoryFilter>(filterNum));
}

// With no sensor both flags keep the values they last had.
void CraftWindow::ReadNearness() {
    if (const CollisionHandler* sensor = CollisionHandler::Instance()) {
        _isNearBonfire = sensor->Bonfire();
        _isNearWorkbench = sensor->Workbench();
    }
}

void CraftWindow::CreateReceiptList(ReceiptCategoryFilter filter) {
    ReadNearness();
    // The two lists are filled in step, so index i names the same recipe in both. ShowInfo uses an
    // index found in the first to pick a row from the second.
    _activeReceiptList.clear();
    _activeReceiptPanels.clear(); // the rows' counters go back to the pool first
    GameObject* container = _receiptPanelContainer.Get();
    if (container)
        for (Transform* child : container->GetTransform().Children()) Object::Destroy(&child->GetGameObject());
    for (Receipt* receipt : _receiptCollection) {
        if (!receipt || receipt->CraftCategory != filter) continue;
        _activeReceiptList.push_back(receipt);
        auto row = std::make_unique<ReceiptPanel>();
        // A row is made even when there is no container or template. It then has no view, but it
        // still counts in ActiveRows and can be found by RowOf.
        if (container && !_receiptPanel.empty()) row->SetView(Engine::Current().Instantiate(_receiptPanel, &container->GetTransform()));
        row->InitReceiptPanel(*this, *receipt);
        _activeReceiptPanels.push_back(std::move(row));
    }
    UpdateReceipts();
}

void CraftWindow::UpdateReceipts() {
    // Counts every call, including those that return below because the window is closed or has no
    // inventory.
    ++_receiptUpdates;
    if (!_isCraftWindowOpen || !_inventory) return;
    for (const auto& row : _activeReceiptPanels) row->UpdateCounters(_inventory->ResourceCounter());
}

void CraftWindow::UpdateConditions() {
    ReadNearness();
    UpdateReceipts();
}

// The event itself tells that the fire is gone, so the sensor is not asked again and the workbench
// flag keeps its last reading.
void CraftWindow::ClearBonfire() {
    _isNearBonfire = false;
    UpdateReceipts();
}

void CraftWindow::ReviveBonfire() {
    _isNearBonfire = true;
    UpdateReceipts();
}

bool CraftWindow::Knife() const { return _inventory && _inventory->ResourceCounter().Knife(); }

CraftSituation CraftWindow::Situation() const {
    // The quest item is passed on only under the lock. OnNewQuest can lift the lock without
    // clearing _questItem, and this test keeps the leftover item out of the rules.
    return CraftSituation{Knife(), _isNearBonfire, _isNearWorkbench, _isInBuilding, _isQuestBlock ? _questItem : nullptr};
}

std::vector<LocalizationIDs> CraftWindow::RefusalsFor(const Receipt& receipt) const {
    if (!_inventory) return {};
    return CraftRules::Refusals(receipt, _inventory->ResourceCounter(), Situation());
}

// The row belongs to the current list. The pointer is good only until the next CreateReceiptList,
// which destroys the rows.
ReceiptPanel* CraftWindow::RowOf(const Receipt* receipt) const {
    for (const auto& row : _activeReceiptPanels)
        if (row->GetReceipt() == receipt) return row.get();
    return nullptr;
}

void CraftWindow::StartBuilding(const ReceiptPanel& row) {
    const Item* product = row.GetReceipt() ? row.GetReceipt()->CraftedItem : nullptr;
    PlayerManager* player = PlayerManager::Instance();
    if (!product || !player) return;
    const std::pair<Item*, BuildingTypes> buildings[] = {{_bonfire, BuildingTypes::Bonfire},
                                                         {_shelter, BuildingTypes::Shelter},
                                                         {_smallCraftedContainer, BuildingTypes::SmallContainer},
                                                         {_largeCraftedContainer, BuildingTypes::LargeContainer}};
    // Products are matched by pointer against the four designer items. An unset item is skipped,
    // and a product that matches none of them starts no placement.
    for (const auto& [item, type] : buildings)
        if (item && item == product) player->OnStartBuilding(type);
}

// --- The craft --------------------------------------------------------------------------

bool CraftWindow::TryCraftItem(std::function<void()> placeBuilding) {
    // One craft at a time: a second start would overwrite the recipe and the placement step of the
    // one still running.
    if (_isCraftProcessActive) return false;
    Receipt* receipt = _craftedReceiptPanel ? _craftedReceiptPanel->GetReceipt() : nullptr;
    if (!receipt) {
        Log::Warning("CraftWindow: a craft was asked for with no recipe chosen");
        return false;
    }
    PlayerManager* player = PlayerManager::Instance();
    // A fire nearby lifts the ban on crafting under attack. The refusal comes before any state
    // changes, so nothing has to be undone.
    if (player && player->IsUnderAttack() && !_isNearBonfire) {
        player->Thought(Localize(LocalizationIDs::Thought_CantCraftUnderAttack));
        return false;
    }
    // Set before the overlay starts, because FinishCraft and ClearCraftProccess both ignore calls
    // while this flag is false. A finish signal arriving earlier would be lost.
    _isCraftProcessActive = true;
    _craftingReceipt = receipt;
    _placeBuilding = std::move(placeBuilding);
    _craftWiring.Reset();
    // These connections last for this craft only; EndCraft drops them, so a skip started for
    // another reason does not reach FinishCraft.
    _craftWiring.Add(TimeSkipUI::OnFinishSkip, this, &CraftWindow::FinishCraft);
    _craftWiring.Add(GameController::OnGameMinimized, this, &CraftWindow::ClearCraftProccess);

    const GameController* controller = GameController::Instance();
    const int minutes = CraftRules::CraftMinutes(receipt->CraftMinutes, controller ? controller->CraftTimeKoef : 1);
    if (TimeSystem* clock = TimeSystem::Instance()) clock->SkipTime(minutes);
    const std::string name = receipt->CraftedItem ? Localize(receipt->CraftedItem->LocalName) : std::string();
    if (TimeSkipUI* overlay = player ? player->TimeSkipUI() : nullptr) {
        overlay->Init(SkipTypes::Craft, minutes, name);
    } else {
        // No overlay in this scene: the craft still takes the overlay's time.
        Invoke("FinishCraft", TimeSystem::SkippingProccessTime, [this] { FinishCraft(); });
    }
    OnStartCraftProcess.Raise(receipt);
    Pulse();
    return true;
}

// Shared by the finished and the cancelled craft. It leaves _placeBuilding to the callers, since
// FinishCraft still has to run that step while a cancel throws it away.
void CraftWindow::EndCraft() {
    _isCraftProcessActive = false;
    _craftingReceipt = nullptr;
    _craftWiring.Reset();
    // Stops the fallback timer used when there is no overlay. If it survived a cancel, a craft
    // started soon after would be finished early by the old timer.
    CancelInvoke("FinishCraft");
}

// The event's value is not read, so true and false both cancel the craft.
void CraftWindow::ClearCraftProccess(bool) {
    if (!_isCraftProcessActive) return;
    EndCraft();
    _placeBuilding = nullptr;
}

void CraftWindow::FinishCraft() {
    if (!_isCraftProcessActive || !_craftingReceipt) return;
    // The reference is taken before EndCraft sets _craftingReceipt to null; the rest of the method
    // works from it.
    Receipt& receipt = *_craftingReceipt;
    const std::function<void()> place = std::move(_placeBuilding);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    _placeBuilding = nullptr;
    // The craft is closed before any event is raised. A listener therefore sees IsCrafting() as
    // false, and if it starts a new craft, this method will not wipe that craft's state.
    EndCraft();
    // Payment decides everything that follows. If it fails, the knife is not worn, no finish event
    // is raised, the placement step is dropped and nothing is saved here.
    if (!_inventory || !RemoveCraftedResources(receipt)) {
        ShowCursor();
        return;
    }
    if (receipt.IsNeedKnife) _inventory->DecreaseKnifeConditionOnCraft(receipt.KnifeConditionLoss);
    // An ordinary product is in the backpack before the finish event is raised. For a building the
    // event comes first and place() runs further down.
    if (!receipt.IsBuildedItem) AddCraftedItem(receipt);
    OnFinishCraftProcess.Raise(&receipt);
    if (SaveSystem* saves = SaveSystem::Instance()) {
        TutorialData& tutorial = saves->Tutorial();
        tutorial.IsCraftTutorialEnabled = false;
        tutorial.InfoAboutLookAtGroundCraftShowed = true;
        tutorial.IsFirstStageCraftTutorialShowed = true;
        tutorial.InfoAboutCraftPanelShowed = true;
    }
    // An ordinary craft ends here with the cursor back on. Only a building goes on to placement
    // and the save below.
    if (!receipt.IsBuildedItem) {
        ShowCursor();
        return;
    }
    // A building is always reported as one piece, whereas AddCraftedItem reports the recipe's
    // CraftItemCount.
    OnCraftItem.Raise(receipt.CraftedItem, 1);
    // The save comes once the building stands, so a kill never loses both.
    if (place) place();
    if (SaveSystem* saves = SaveSystem::Instance()) saves->Save(false, false);
}

// Checks every ingredient first, then takes them one by one. It needs _inventory set, which
// FinishCraft has tested, and a count for each item, since counts is indexed without a bounds
// check. A recipe without ingredients succeeds at once.
bool CraftWindow::RemoveCraftedResources(const Receipt& receipt) {
    const auto& items = receipt.Resources.Items;
    const auto& counts = receipt.Resources.Counts;
    bool enough = true;
    // Each entry is checked on its own. If one item is listed twice at 2 each and the backpack
    // holds 3, both checks pass, and the shortage can only show when the second Remove fails.
    for (size_t i = 0; i < items.size(); ++i) enough = enough && _inventory->GetItemCount(items[i]) >= counts[i];
    size_t taken = 0;
    if (enough)
        for (; taken < items.size(); ++taken)
            if (!_inventory->Remove(items[taken], counts[taken], true)) break;
    if (enough && taken == items.size()) return true;
    // Here taken is the number of removals that succeeded. If the first of two ingredients, 3
    // pieces, was removed and the second failed, taken is 1 and only those 3 go back. If the check
    // failed, taken is 0 and nothing is added.
    for (size_t i = 0; i < taken; ++i) _inventory->Add(items[i], counts[i]);
    const std::string report = "Нехватка ресурсов при попытке скрафтить " +
                               std::string(receipt.CraftedItem ? ToKey(receipt.CraftedItem->LocalName) : "null");
    Log::Warning("{}", report);
    OutsideServices::Analytics().ErrorEvent(AnalyticsSeverity::Warning, report);
    if (PlayerManager* player = PlayerManager::Instance())
        player->Thought(Localize(LocalizationIDs::Thought_NotEnoughResourcesToCraft));
    return false;
}

void CraftWindow::AddCraftedItem(const Receipt& receipt) {
    _inventory->Add(receipt.CraftedItem, receipt.CraftItemCount);
    // Raised before the tutorial test, so listeners hear of tutorial crafts as well; only the
    // analytics below are held back.
    OnCraftItem.Raise(receipt.CraftedItem, receipt.CraftItemCount);
    const GameController* controller = GameController::Instance();
    if (!controller || controller->IsTutorial) return;
    FirstTimeEvent("AnalyticFirstCraft", "First_Craft");
    // Water gets its own event on top of the general one, so a first craft that is water can send
    // both.
    if (receipt.CraftedItem && ToKey(receipt.CraftedItem->LocalName) == "Item_Water_Name")
        FirstTimeEvent("AnalyticFirstCraftWater", "First_Craft_Water");
}

// --- Info bubble ------------------------------------------------------------------------

namespace {

void SetText(const Handle<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}

void Show(const Handle<GameObject>& object, bool shown) {
    if (GameObject* g = object.Get()) g->SetActive(shown);
}

} // namespace

void CraftWindow::TryToShowInfoPanel(Receipt* receipt) {
    if (_isInfoShow || !receipt) return;
    // Claimed before the bubble is filled, so a second click cannot change its texts while it is
    // shown. HideInfoPanel releases it.
    _isInfoShow = true;
    Item* product = receipt->CraftedItem;
    SetText(_infoHeader, product ? Localize(product->LocalName) : std::string());
    SetText(_infoDescription, Localize(receipt->LocalDesc));
    // Both tests must hold because GetFood() is dereferenced below. For other products the food
    // panel is hidden, since the same bubble may have shown a food before.
    const bool food = product && product->ItemType == ItemFilterType::Food && product->Is<Food>();
    Show(_foodInfoPanel, food);
    if (food) {
        const Food& f = *product->GetFood();
        // A restore worth showing is a whole percent or more.
        const auto share = [](const Handle<GameObject>& group, const Handle<Text>& text, float value) {
            // The cast drops the fraction: 0.256 becomes 25 and is shown as 25%, while 0.004
            // becomes 0 and hides its group. A negative value hides it too.
            const int percent = static_cast<int>(value * 100);
            Show(group, percent > 0);
            if (percent > 0) SetText(text, std::to_string(percent) + "%");
        };
        share(_healthInfoGroup, _healthText, f.HealthValue());
        share(_temperatureInfoGroup, _temperatureText, f.TemperatureValue());
        share(_hungerInfoGroup, _hungerText, f.HungerValue());
        share(_thirstInfoGroup, _thirstText, f.ThirstValue());
        share(_energyInfoGroup, _energyText, f.EnergyValue());
    }
    ShowInfo(*receipt, -350, 0.2f, 0);
}

void CraftWindow::TryToShowReceiptNeedInfoPanel(Receipt* receipt, const std::string& headerCode, const std::string& descCode) {
    if (_isInfoShow || !receipt) return;
    _isInfoShow = true;
    SetText(_infoHeader, Services::Localization().Get(headerCode));
    SetText(_infoDescription, Services::Localization().Get(descCode));
    Show(_foodInfoPanel, false);
    ShowInfo(*receipt, -100, 1, -100);
}

void CraftWindow::ShowInfo(const Receipt& receipt, float x, float rowScale, float rowShift) {
    if (_activeReceiptList.empty()) {
        // With no rows there is nothing to point at and no hide is scheduled, so the flag the
        // caller has just set must be released here or no later bubble could open.
        _isInfoShow = false;
        return;
    }
    const auto found = std::find(_activeReceiptList.begin(), _activeReceiptList.end(), &receipt);
    // A recipe that is not in the list falls back to the first row's height.
    const size_t index = found == _activeReceiptList.end() ? 0 : static_cast<size_t>(found - _activeReceiptList.begin());
    const GameObject* rowView = index < _activeReceiptPanels.size() ? _activeReceiptPanels[index]->View() : nullptr;
    const float rowY = rowView ? rowView->GetTransform().LocalPosition().y : 0;
    if (GameObject* bubble = _receiptInfoPanel.Get()) {
        Transform& t = bubble->GetTransform();
        // For a row at y = -200, the product bubble lands at -200 * 0.2 + 0 = -40 and the
        // requirement bubble at -200 * 1 - 100 = -300.
        t.SetLocalPosition({x, rowY * rowScale + rowShift, 0});
        // Scaled to zero before it is switched on, so it does not flash at its old size before the
        // pop begins.
        t.SetLocalScale(Vector3(0));
        bubble->SetActive(true);
        StartRoutine(BraskLibrary::PopScaleFromZero(Handle<Transform>(&t), 0.1f));
        StartRoutine(BraskLibrary::LocalScaleWithDelay(InfoShowTime, Handle<Transform>(&t), Vector3(0), 0.1f));
    }
    // The shrink starts after 2.5 and lasts 0.1, so the hide at 2.6 falls at its end. It is
    // scheduled even without a bubble object, because it also releases _isInfoShow.
    Invoke("HideInfoPanel", InfoShowTime + 0.1f, [this] { HideInfoPanel(); });
}

void CraftWindow::HideInfoPanel() {
    Show(_receiptInfoPanel, false);
    _isInfoShow = false;
}

// --- Window and quest -------------------------------------------------------------------

void CraftWindow::OnShowCraftWindow() {
    // OnCloseInventory drops the fire connections, so each opening makes them again. The reset
    // keeps those made by Init from doubling on the first opening.
    if (CollisionHandler* sensor = CollisionHandler::Instance()) {
        _sensorWiring.Reset();
        _sensorWiring.Add(sensor->OnLosingBonfire, this, &CraftWindow::ClearBonfire);
        _sensorWiring.Add(sensor->OnReviveBonfire, this, &CraftWindow::ReviveBonfire);
    }
    // Must be set before the refresh, which skips the rows while the window counts as closed.
    _isCraftWindowOpen = true;
    UpdateReceipts();
}

// From here on fire events no longer reach the window. The flags become current again when
// ReadNearness next runs, from a list rebuild or UpdateConditions.
void CraftWindow::OnCloseInventory() { _sensorWiring.Reset(); }

void CraftWindow::OnNewQuest(Quest* quest, int) {
    if (!quest || !quest->IsCraftExcactItem) {
        _isQuestBlock = false;
        return;
    }
    auto* item = dynamic_cast<Item*>(quest->ItemToCraft);
    if (!item) Log::Warning("CraftWindow: the quest '{}' asks for a craft but names no item to craft", quest->Name());
    // Set before the category call, which checks the lock to switch on the hint pointer. The lock
    // holds even if the quest named no usable item, and _questItem is then null.
    _isQuestBlock = true;
    _questItem = item;
    CraftCategoryButton(static_cast<int>(ReceiptCategoryFilter::Weapons));
}

void CraftWindow::OnCompleteQuest(Quest* quest, int) {
    // Only an exact-craft quest lifts the lock; finishing any other quest leaves it in place.
    if (!quest || !quest->IsCraftExcactItem || !_isQuestBlock) return;
    _isQuestBlock = false;
    _questItem = nullptr;
    if (GameObject* finger = _craftItemTutorialFinger.Get()) finger->SetActive(false);
}

// Covers only the inventory and quest events. The info, fire and craft groups are connected
// elsewhere, and ClearEvents leaves them alone.
void CraftWindow::SetEvents() {
    _wiring.Reset();
    _wiring.Add(InventoryView::OnCloseInventory, this, &CraftWindow::OnCloseInventory);
    _wiring.Add(QuestSystem::OnNewQuest, this, &CraftWindow::OnNewQuest);
    _wiring.Add(QuestSystem::OnCompleteQuest, this, &CraftWindow::OnCompleteQuest);
}

void CraftWindow::ClearEvents() { _wiring.Reset(); }

// Drops all four groups, since the static events they connect to outlive this window.
void CraftWindow::OnDestroy() {
    _wiring.Reset();
    _infoWiring.Reset();
    _sensorWiring.Reset();
    _craftWiring.Reset();
}

} // namespace fp
