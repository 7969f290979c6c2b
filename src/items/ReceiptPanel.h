// Frostpath: one row of the craft panel: a recipe with what the backpack pays toward it, its
// requirement markers and its craft button. The inventory window draws the rows.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "player/PlayerActionsTypes.h"

#include <string>
#include <vector>

namespace fp {

class CraftWindow;
class Image;
class Receipt;
class ReceiptResourceItem;
class ResourceCountHandler;
class Text;

class ReceiptPanel {
public:
    static inline Event<PlayerActionsTypes> OnCraft;
    static inline Event<Receipt*> OnInfoClicked;
    static inline Event<Receipt*, const std::string&, const std::string&> OnNeedInfoClicked;

    ReceiptPanel() = default;
    ReceiptPanel(const ReceiptPanel&) = delete;
    ReceiptPanel& operator=(const ReceiptPanel&) = delete;
    // Hands its ingredient counters back to the pool.
    ~ReceiptPanel();

    // The row's drawn place, when the panel draws rows: its "Resources" child (or itself) holds
    // the ingredient counters; "Icon", "Name", "Time" and "Craft Button" show the product, the
    // craft time and whether the craft can start.
    void SetView(GameObject* view);
    GameObject* View() const { return _view.Get(); }

    void InitReceiptPanel(CraftWindow& craftWindow, Receipt& receipt);
    void UpdateCounters(const ResourceCountHandler& counter);

    bool CheckResourcesToOpenCraft() const;
    void CheckInstrumentConditions();
    bool CheckBuildingCondition() const;
    bool ReadyToOpen() const;

    // The craft button: starts the craft when ready, else tells the player why not.
    void CraftButtonClick();
    void CraftProccess();
    void OnInfoCraftButtonClick() { OnInfoClicked.Raise(_currentReceipt); }
    void OnReceiptNeedInfoClick(const std::string& instrument);

    Receipt* GetReceipt() const { return _currentReceipt; }
    // Units the backpack has of each ingredient, in ingredient order.
    const std::vector<int>& HaveCounts() const { return _haveCounts; }
    const std::string& ItemName() const { return _itemName; }
    const std::string& CraftTime() const { return _craftTime; }
    const std::vector<Handle<ReceiptResourceItem>>& ResourceItems() const { return _resourceItems; }

private:
    void ReturnCounters();
    void DrawRow() const;

    CraftWindow* _craftWindow = nullptr;
    Handle<GameObject> _view;
    Handle<GameObject> _resourcesPanel;
    Handle<Image> _itemIcon, _craftButtonImage;
    Handle<Text> _itemNameText, _craftTimeText;
    EventConnections _viewWiring; // the drawn craft button
    std::vector<Handle<ReceiptResourceItem>> _resourceItems;
    Receipt* _currentReceipt = nullptr;
    std::vector<int> _haveCounts;
    std::string _itemName;
    std::string _craftTime;
    bool _instrumentConditionCheck = true;
};

} // namespace fp
