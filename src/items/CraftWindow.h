// Frostpath: the craft panel of the inventory window. It lists the recipes of one category as
// rows, judges them against the backpack and where the player stands, and runs a craft as a
// game-time skip: the ingredients are taken and the product given only when the skip's overlay
// finishes, and only when every ingredient could be taken.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "items/CraftRules.h"
#include "items/Receipt.h"
#include "items/ReceiptPanel.h"

#include <functional>
#include <memory>
#include <vector>

namespace fp {

class InventoryManager;
class Item;
class Quest;
class Text;

class CraftWindow : public Component, public IPausable, public IEventable {
    FP_TYPE(CraftWindow, Component)
public:
    static constexpr float InfoShowTime = 2.5f;

    static inline Event<Item*, int> OnCraftItem;
    static inline Event<Receipt*> OnStartCraftProcess;
    // Only a craft that completed: its ingredients were taken and its product given or placed.
    static inline Event<Receipt*> OnFinishCraftProcess;

    // Once per scene, after the starting preset or the saved inventory.
    void Init(InventoryManager& inventory);
    void Start() override;

    // Shows the recipes of one category (ReceiptCategoryFilter's value); a quest lock shows weapons.
    void CraftCategoryButton(int filterNum);
    // The window's category tabs, one each: the interface click, then the category. The context
    // button and the quests choose categories through CraftCategoryButton, without a click.
    void ShowWeapons() { OnTabClick(ReceiptCategoryFilter::Weapons); }
    void ShowTools() { OnTabClick(ReceiptCategoryFilter::Tools); }
    void ShowBuild() { OnTabClick(ReceiptCategoryFilter::Build); }
    void ShowCloth() { OnTabClick(ReceiptCategoryFilter::Cloth); }
    void ShowFood() { OnTabClick(ReceiptCategoryFilter::Food); }
    void CreateReceiptList(ReceiptCategoryFilter filter);
    // Re-reads what the backpack pays toward each row.
    void UpdateReceipts();
    // Re-reads the nearness of a fire and a workbench, then the rows.
    void UpdateConditions();
    void ClearBonfire();
    void ReviveBonfire();

    // Starts the timed craft of the chosen row. A building recipe passes the placement step,
    // which runs only when the craft completes, before the game is saved.
    bool TryCraftItem(std::function<void()> placeBuilding = {});
    void SetCraftedReceipt(ReceiptPanel* receiptPanel) { _craftedReceiptPanel = receiptPanel; }
    // The minimised game cancels a running craft: nothing is taken and nothing given.
    void ClearCraftProccess(bool status);
    // Hands a building recipe over to placement.
    void StartBuilding(const ReceiptPanel& row);

    // The info bubble beside a row: the product and its description (with what a food restores),
    // or what a requirement marker means. One bubble at a time, for InfoShowTime.
    void TryToShowInfoPanel(Receipt* receipt);
    void TryToShowReceiptNeedInfoPanel(Receipt* receipt, const std::string& headerCode, const std::string& descCode);
    void HideInfoPanel();
    bool IsInfoShown() const { return _isInfoShow; }

    void OnShowCraftWindow();
    void OnHideCraftWindow() { _isCraftWindowOpen = false; }
    void OnCloseInventory();

    // Quest lock: while a quest asks for one exact product, only that product can be crafted and
    // every category shows the weapons.
    void OnNewQuest(Quest* quest, int questNumber);
    void OnCompleteQuest(Quest* quest, int questNumber);

    void Pause() override {}
    void Resume() override {}
    void SetEvents() override;
    void ClearEvents() override;
    void OnDestroy() override;

    CraftSituation Situation() const;
    std::vector<LocalizationIDs> RefusalsFor(const Receipt& receipt) const;
    bool Bonfire() const { return _isNearBonfire; }
    bool Workbench() const { return _isNearWorkbench; }
    bool Knife() const;
    bool QuestBlocked() const { return _isQuestBlock; }
    bool IsBuilding() const { return _isInBuilding; }
    Item* QuestItem() const { return _questItem; }
    bool IsCrafting() const { return _isCraftProcessActive; }
    int ShownCategory() const { return _shownCategory; }
    int ReceiptUpdates() const { return _receiptUpdates; }
    const std::vector<Receipt*>& ActiveReceipts() const { return _activeReceiptList; }
    const std::vector<std::unique_ptr<ReceiptPanel>>& ActiveRows() const { return _activeReceiptPanels; }
    // The row of a recipe in the shown list, or none.
    ReceiptPanel* RowOf(const Receipt* receipt) const;

    static void Describe(TypeBuilder<CraftWindow>& t);

private:
    void OnTabClick(ReceiptCategoryFilter category);
    void FinishCraft();
    // Shows the bubble at x, and at the chosen row's height scaled and shifted.
    void ShowInfo(const Receipt& receipt, float x, float rowScale, float rowShift);
    // Takes every ingredient or none: a removal that fails gives back what was taken.
    bool RemoveCraftedResources(const Receipt& receipt);
    void AddCraftedItem(const Receipt& receipt);
    void EndCraft();
    void ReadNearness();

    // Designer data.
    std::vector<Receipt*> _receiptCollection;
    Item* _bonfire = nullptr;
    Item* _shelter = nullptr;
    Item* _smallCraftedContainer = nullptr;
    Item* _largeCraftedContainer = nullptr;
    Handle<GameObject> _craftItemTutorialFinger; // the hint pointer of a quest lock, may be absent
    // Where rows are drawn, and the row template; without them the rows are not drawn.
    Handle<GameObject> _receiptPanelContainer;
    std::string _receiptPanel;
    // The info bubble.
    Handle<GameObject> _receiptInfoPanel;
    Handle<Text> _infoHeader, _infoDescription;
    Handle<GameObject> _foodInfoPanel;
    Handle<GameObject> _healthInfoGroup, _temperatureInfoGroup, _thirstInfoGroup, _hungerInfoGroup, _energyInfoGroup;
    Handle<Text> _healthText, _temperatureText, _thirstText, _hungerText, _energyText;

    InventoryManager* _inventory = nullptr;
    std::vector<Receipt*> _activeReceiptList;
    std::vector<std::unique_ptr<ReceiptPanel>> _activeReceiptPanels;
    ReceiptPanel* _craftedReceiptPanel = nullptr;
    Receipt* _craftingReceipt = nullptr;
    std::function<void()> _placeBuilding;
    Item* _questItem = nullptr;
    EventConnections _wiring;
    EventConnections _sensorWiring;
    EventConnections _craftWiring;
    EventConnections _infoWiring;
    int _shownCategory = -1;
    int _receiptUpdates = 0;
    bool _isNearBonfire = false;
    bool _isNearWorkbench = false;
    bool _isCraftProcessActive = false;
    bool _isQuestBlock = false;
    bool _isCraftWindowOpen = false;
    bool _isInBuilding = false;
    bool _isInfoShow = false;
};

} // namespace fp
