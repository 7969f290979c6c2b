#include "items/InventoryView.h"

namespace fp {

FP_REGISTER(InventoryView);

void InventoryView::Describe(TypeBuilder<InventoryView>& t) {
    t.Field("_isInventoryOpen", &InventoryView::_isInventoryOpen)
        .Field("TutorialAccessOpen", &InventoryView::TutorialAccessOpen)
        .Field("TutorialAccessClose", &InventoryView::TutorialAccessClose)
        .Field("TutorialCraftOpen", &InventoryView::TutorialCraftOpen);
}

void InventoryView::Init(InventoryManager& inventory) { _inventory = &inventory; }

void InventoryView::OpenInventoryButtonPressed() {
    if (_isInventoryOpen || !TutorialAccessOpen) return;
    _isInventoryOpen = true;
    OnOpenInventory.Raise();
    OnOpenInventoryAction.Raise();
}

void InventoryView::CloseInventoryButtonPressed() {
    if (!_isInventoryOpen || !TutorialAccessClose) return;
    _isInventoryOpen = false;
    OnCloseInventory.Raise();
    OnCloseInventoryAction.Raise();
}

} // namespace fp
