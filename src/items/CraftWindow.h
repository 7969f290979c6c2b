// Frostpath: the craft panel of the inventory window. The inventory keeps its recipe rows and its
// nearness to fire and workbench up to date.
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class InventoryManager;

class CraftWindow : public Component, public IEventable {
    FP_TYPE(CraftWindow, Component)
public:
    void Init(InventoryManager& inventory) { _inventory = &inventory; }
    // Re-reads which recipes the backpack can pay for.
    void UpdateReceipts() { ++_receiptUpdates; }
    // Re-reads the nearness of a fire and a workbench.
    void UpdateConditions() {}
    // Shows the recipes of one category (0 weapons, 4 food).
    void CraftCategoryButton(int category) { _shownCategory = category; }
    int ShownCategory() const { return _shownCategory; }
    void SetEvents() override {}
    void ClearEvents() override {}

    int ReceiptUpdates() const { return _receiptUpdates; }
    static void Describe(TypeBuilder<CraftWindow>&) {}

private:
    InventoryManager* _inventory = nullptr;
    int _receiptUpdates = 0;
    int _shownCategory = -1;
};

} // namespace fp
