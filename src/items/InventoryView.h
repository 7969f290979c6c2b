// Frostpath: the inventory window. It is no modal window: it does not pause the game, and the
// rest of the game switches itself off and on by its open and close events. Tab and I open and
// close it on the desktop; Escape closes it.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

#include <string>

namespace fp {

class Canvas;
class CanvasRaycaster;
class GameUI;
class Image;
class InventoryManager;
class ItemsContainer;
class TemperatureController;
class Text;

class InventoryView : public Component {
    FP_TYPE(InventoryView, Component)
public:
    static constexpr float BackgroundAlpha = 0.4f;
    static constexpr float AnimationTime = 0.1f;
    // Each child of the window pops in this much later than the one before it.
    static constexpr float PopStagger = 0.02f;

    // Called by the inventory store when it starts: the window starts closed.
    void Init(InventoryManager& inventory);

    // Nothing when already open (or closed); the gates let the tutorial hold the window.
    void OpenInventoryButtonPressed();
    void CloseInventoryButtonPressed();
    // Binds a world container before the window opens on it.
    void SetContainer(ItemsContainer* container) {
        _container = container;
        _containerPending = container != nullptr;
    }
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
    // The money panel was tapped: where, and the description the HUD tooltip shows there.
    static inline Event<Vector3, std::string> OnDescriptionMoneyPanelClick;
    static inline Event<> OnOpenCraftWindow;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<InventoryView>& t);

private:
    // The desktop keys open the window only where the HUD would offer its button.
    bool KeysMayOpen() const;
    void ShowOpen(bool open);
    void UpdateMoney(int money);
    void OnNewMinute(int minute);
    void WriteTemperature();
    void ShowCraftPanel(bool show);

    // Designer data.
    Handle<Canvas> _inventoryCanvas;
    Handle<CanvasRaycaster> _inventoryRaycaster;
    Handle<Image> _inventoryBackground;
    Handle<Text> _moneyText;
    Handle<Text> _temperatureText;
    Handle<GameObject> _inventoryWindow;
    Handle<GameObject> _closeInventoryButton;
    // The character drop zone gives way to the container panel while a container is open.
    Handle<GameObject> _characterZone;
    // Recipes beside the backpack; an open container's panel takes its place.
    Handle<GameObject> _craftPanel;

    InventoryManager* _inventory = nullptr;
    ItemsContainer* _container = nullptr;
    bool _containerPending = false;
    bool _isInventoryOpen = false;
    EventConnections _wiring;
};

} // namespace fp
