/*
 * Ties one recipe to its drawn row and decides whether its craft may start. SetView finds the
 * widgets, InitReceiptPanel binds window and recipe and spawns the counters, and UpdateCounters
 * then refreshes the amounts and the button colour from the backpack totals. ReadyToOpen joins the
 * ingredient, instrument, quest and building conditions, and both the colour and the button press
 * rely on it. _haveCounts, _resourceItems and the recipe's lists share one index, the ingredient's
 * position.
 */
#include "items/ReceiptPanel.h"

#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameController.h"
#include "foundation/VibrateSystem.h"
#include "items/CraftRules.h"
#include "items/CraftWindow.h"
#include "items/Item.h"
#include "items/Receipt.h"
#include "items/ReceiptResourceItem.h"
#include "items/ResourceCountHandler.h"
#include "player/PlayerManager.h"
#include "screens/SoundSystem.h"

namespace fp {

ReceiptPanel::~ReceiptPanel() { ReturnCounters(); }

namespace {

// A missing view, child or component all give an empty handle, which the drawing code skips, so a
// view may leave out parts.
template <class T> Handle<T> Part(GameObject* view, std::string_view name) {
    Transform* t = view ? view->GetTransform().Find(name) : nullptr;
    return Handle<T>(t ? t->GetGameObject().GetComponent<T>() : nullptr);
}

// The colours of a met and an unmet condition, on the craft button as on the markers.
constexpr Color ReadyColor{0.45f, 0.8f, 0.4f, 1};
constexpr Color NotReadyColor{0.55f, 0.55f, 0.55f, 1};

} // namespace

// Call it before InitReceiptPanel, which spawns counters under the panel found here and draws the
// texts; this method draws nothing itself. A null view empties the handles, and the row still
// counts and crafts without being drawn.
void ReceiptPanel::SetView(GameObject* view) {
    _view = Handle<GameObject>(view);
    Transform* resources = view ? view->GetTransform().Find("Resources") : nullptr;
    _resourcesPanel = Handle<GameObject>(resources ? &resources->GetGameObject() : view);
    _itemIcon = Part<Image>(view, "Icon");
    _itemNameText = Part<Text>(view, "Name");
    _craftTimeText = Part<Text>(view, "Time");
    _craftButtonImage = Part<Image>(view, "Craft Button");
    // The old connection goes first, so a button of the former view no longer presses this row.
    _viewWiring.Reset();
    if (Button* button = Part<Button>(view, "Craft Button").Get()) _viewWiring.Add(button->onClick, [this] { CraftButtonClick(); });
}

void ReceiptPanel::DrawRow() const {
    if (Image* icon = _itemIcon.Get()) icon->sprite = _currentReceipt && _currentReceipt->CraftedItem ? _currentReceipt->CraftedItem->Icon : "";
    if (Text* name = _itemNameText.Get()) name->SetText(_itemName);
    if (Text* time = _craftTimeText.Get()) time->SetText(_craftTime);
}

void ReceiptPanel::ReturnCounters() {
    // A counter whose object is already gone is skipped. The list is emptied afterwards so that no
    // counter is returned twice.
    for (const Handle<ReceiptResourceItem>& counter : _resourceItems)
        if (ReceiptResourceItem* c = counter.Get()) ObjectPool::Get().Return(c->GetGameObject());
    _resourceItems.clear();
}

// Keeps plain pointers to the window and the recipe, so both must outlive their use by this row.
// Amounts start at 0 and the button colour is not set until UpdateCounters runs.
void ReceiptPanel::InitReceiptPanel(CraftWindow& craftWindow, Receipt& receipt) {
    _craftWindow = &craftWindow;
    _currentReceipt = &receipt;
    _itemName = receipt.CraftedItem ? Localize(receipt.CraftedItem->LocalName) : std::string();
    // A recipe yielding 3 shows its product name followed by x3; a single unit gets no suffix.
    if (receipt.CraftItemCount > 1) _itemName += " x" + std::to_string(receipt.CraftItemCount);
    // Sized to the ingredients, which lets the later loops index the recipe's Items and Counts by
    // this list's length.
    _haveCounts.assign(receipt.Resources.Items.size(), 0);
    // Counters of the previous recipe go back before new ones are spawned; otherwise they would
    // stay in the row beside the new ones.
    ReturnCounters();
    if (GameObject* panel = _resourcesPanel.Get())
        for (size_t i = 0; i < receipt.Resources.Items.size(); ++i) {
            const Item* ingredient = receipt.Resources.Items[i];
            GameObject* spawned = ObjectPool::Get().Spawn(ReceiptResourceItem::TemplateName, &panel->GetTransform());
            auto* counter = spawned ? spawned->GetComponent<ReceiptResourceItem>() : nullptr;
            if (counter && ingredient) counter->Init(*ingredient, 0, receipt.Resources.Counts[i]);
            // Added even when null, because skipping a failed spawn would shift the later counters
            // onto the wrong ingredients.
            _resourceItems.emplace_back(counter); // one per ingredient, in ingredient order
        }
    CheckInstrumentConditions();
    const GameController* controller = GameController::Instance();
    // With no game controller the craft time keeps a factor of 1.
    _craftTime = CraftRules::CraftTimeText(CraftRules::CraftMinutes(receipt.CraftMinutes, controller ? controller->CraftTimeKoef : 1));
    DrawRow();
}

void ReceiptPanel::UpdateCounters(const ResourceCountHandler& counter) {
    if (!_currentReceipt) return;
    // The amounts and the instrument check must both be renewed before the button is coloured,
    // since ReadyToOpen reads their stored results.
    for (size_t i = 0; i < _haveCounts.size(); ++i)
        _haveCounts[i] = CraftRules::HaveCount(counter, _currentReceipt->Resources.Items[i]);
    // The second bound matters for a row without a view: it has amounts but no counters.
    for (size_t i = 0; i < _haveCounts.size() && i < _resourceItems.size(); ++i)
        if (ReceiptResourceItem* c = _resourceItems[i].Get()) c->UpdateCounters(_haveCounts[i]);
    CheckInstrumentConditions();
    if (Image* button = _craftButtonImage.Get()) button->color = ReadyToOpen() ? ReadyColor : NotReadyColor;
    const CraftSituation where = _craftWindow->Situation();
    // Only a shortage of ingredients for the quest item is voiced during a refresh; other refusals
    // wait for a press of the button.
    if (!ReadyToOpen() && where.QuestItem && _currentReceipt->CraftedItem == where.QuestItem && !CheckResourcesToOpenCraft())
        if (PlayerManager* player = PlayerManager::Instance())
            player->Thought(Localize(LocalizationIDs::Thought_NotEnoughResourcesToCraftQuestKnife));
}

// Having 5 and 1 against needs of 3 and 2 fails on the second ingredient. A recipe without
// ingredients passes.
bool ReceiptPanel::CheckResourcesToOpenCraft() const {
    for (size_t i = 0; i < _haveCounts.size(); ++i)
        if (_haveCounts[i] < _currentReceipt->Resources.Counts[i]) return false;
    return true;
}

// Stores its answer for ReadyToOpen, so it has to run again after the instruments at hand change.
// With no recipe or window bound the condition counts as met.
void ReceiptPanel::CheckInstrumentConditions() {
    _instrumentConditionCheck = !_currentReceipt || !_craftWindow ||
                                CraftRules::InstrumentsMet(*_currentReceipt, _craftWindow->Situation());
}

bool ReceiptPanel::CheckBuildingCondition() const {
    return CraftRules::BuildingAllows(*_currentReceipt, _craftWindow->Situation());
}

// The recipe test comes first because the checks after it dereference the recipe. Quest and
// building rules are asked of the window afresh each time, while the instrument result is the
// stored one.
bool ReceiptPanel::ReadyToOpen() const {
    return _currentReceipt && CheckResourcesToOpenCraft() && _instrumentConditionCheck &&
           CraftRules::QuestAllows(*_currentReceipt, _craftWindow->Situation()) && CheckBuildingCondition();
}

void ReceiptPanel::CraftButtonClick() {
    if (!_currentReceipt || !_craftWindow) return;
    if (ReadyToOpen()) {
        // Placing a building closes the inventory first, and its closing clicks and pulses for
        // this press.
        const bool closesInventory = _currentReceipt->IsBuildedItem;
        CraftProccess();
        if (closesInventory) return;
        if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
        if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
        return;
    }
    // A refused press clicks too: the player pressed a live button and is answered with thoughts.
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    // The window may give several reasons, and each becomes its own thought.
    for (LocalizationIDs thought : _craftWindow->RefusalsFor(*_currentReceipt)) player->Thought(Localize(thought));
}

// Expects a bound recipe and window and doesn't test readiness; CraftButtonClick does both first.
// TryCraftItem takes no argument, so the window must be told the row beforehand, while
// StartBuilding receives it directly. OnCraft is raised here only for buildings.
void ReceiptPanel::CraftProccess() {
    if (!_currentReceipt->IsBuildedItem) {
        _craftWindow->SetCraftedReceipt(this);
        _craftWindow->TryCraftItem();
        return;
    }
    _craftWindow->StartBuilding(*this);
    _craftWindow->SetCraftedReceipt(this);
    OnCraft.Raise(PlayerActionsTypes::StartCrafting);
}

void ReceiptPanel::OnReceiptNeedInfoClick(const std::string& instrument) {
    // The instrument name becomes part of both text keys: Knife gives Receipt_Need_Knife_Header
    // and Receipt_Need_Knife_Desc.
    OnNeedInfoClicked.Raise(_currentReceipt, "Receipt_Need_" + instrument + "_Header", "Receipt_Need_" + instrument + "_Desc");
}

} // namespace fp
