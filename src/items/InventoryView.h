// Frostpath: the inventory window. It is no modal window: it does not pause the game, and the
// rest of the game switches itself off and on by its open and close events.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class InventoryManager;
class ItemsContainer;

class InventoryView : public Component {
    FP_TYPE(InventoryView, Component)
public:
    // Called by the inventory store when it starts.
    void Init(InventoryManager& inventory);

    // Nothing when already open (or closed); the gates let the tutorial hold the window.
    void OpenInventoryButtonPressed();
    void CloseInventoryButtonPressed();
    // Binds a world container before the window opens on it.
    void SetContainer(ItemsContainer* container) { _container = container; }
    ItemsContainer* Container() const { return _container; }

    bool IsOpen() const { return _isInventoryOpen; }
    bool TutorialAccessOpen = true;
    bool TutorialAccessClose = true;
    bool TutorialCraftOpen = true;

    // Opening raises OnOpenInventory then OnOpenInventoryAction; closing mirrors it.
    static inline Event<> OnOpenInventory;
    static inline Event<> OnOpenInventoryAction;
    static inline Event<> OnCloseInventory;
    static inline Event<> OnCloseInventoryAction;

    static void Describe(TypeBuilder<InventoryView>& t);

private:
    InventoryManager* _inventory = nullptr;
    ItemsContainer* _container = nullptr;
    bool _isInventoryOpen = false;
};

} // namespace fp
