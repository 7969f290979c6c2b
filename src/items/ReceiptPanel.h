// Frostpath: one row of the craft panel: a recipe with what the backpack pays toward it, its
// requirement markers and its craft button. The inventory window draws the rows.
#pragma once

#include "engine/core/Event.h"
#include "player/PlayerActionsTypes.h"

#include <string>
#include <vector>

namespace fp {

class CraftWindow;
class Receipt;
class ResourceCountHandler;

class ReceiptPanel {
public:
    static inline Event<PlayerActionsTypes> OnCraft;
    static inline Event<Receipt*> OnInfoClicked;
    static inline Event<Receipt*, const std::string&, const std::string&> OnNeedInfoClicked;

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

private:
    CraftWindow* _craftWindow = nullptr;
    Receipt* _currentReceipt = nullptr;
    std::vector<int> _haveCounts;
    std::string _itemName;
    std::string _craftTime;
    bool _instrumentConditionCheck = true;
};

} // namespace fp
