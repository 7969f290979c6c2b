// Frostpath: the inventory window. It is no modal window: it does not pause the game, and the
// rest of the game switches itself off and on by its open and close events. Tab and I open and
// close it on the desktop; Escape closes it.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/ITutoriable.h"

#include <memory>
#include <string>
#include <vector>

namespace fp {

class Animator;
class Canvas;
class CanvasRaycaster;
class CollectableResource;
class GameUI;
class Image;
class InventoryManager;
class Item;
class ItemsContainer;
class Slot;
class TemperatureController;
class Text;
using SlotPtr = std::shared_ptr<Slot>;
enum class WeaponTypes : int;

class InventoryView : public Component, public ITutoriable {
    FP_TYPE(InventoryView, Component)
public:
    static constexpr float BackgroundAlpha = 0.4f;
    static constexpr float AnimationTime = 0.1f;
    // Each child of the window pops in this much later than the one before it.
    static constexpr float PopStagger = 0.02f;
    // The warmth popup and the shop button's attention both last this long.
    static constexpr float AddedTemperatureTime = 1.0f;
    static constexpr float ShopButtonAnimationTime = 1.0f;
    static constexpr const char* ShopButtonAnimation = "Active";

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
    // The add-money and shop buttons leave the window for the shop.
    void AddMoneyClick();
    void OnShopButtonPressed();
    // The money label explains itself in the tooltip.
    void OnMoneyPanelClick();
    // The shop's hints draw the eye to its button for a moment; the amount is not used.
    void ShowShopButtonAnimation(int money);
    // After each shot the ammunition count follows.
    void OnShoot();

    bool IsOpen() const { return _isInventoryOpen; }
    // The notes badge shows while fewer notes were read than found; both counts are preferences.
    static constexpr const char* ViewedNotes = "ViewedNotes";
    static constexpr const char* TotalNotes = "TotalNotes";
    bool NotesBadgeShown() const { return _currentViewedNotes < _totalNotesCount; }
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

    // The craft panel's one-time hint, after the HUD's craft hint sent the player here; a tap
    // or the window's closing puts it away.
    void OnShowInventoryStage();
    void OnCraftHintClick();
    void HideCraftHint();
    bool CraftHintShown() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // A step says whether the window may be closed (its button and the desktop keys), whether
    // the craft panel, the hotbar and the trash show.
    void OnStartTutorial() override;
    void OnUpdateTutorialState(const TutorialStateSetting& setting) override;
    void OnFinishTutorial() override;

    static void Describe(TypeBuilder<InventoryView>& t);

private:
    // The desktop keys open the window only where the HUD would offer its button.
    bool KeysMayOpen() const;
    GameObject* TemperatureLine() const;
    GameObject* TrashZone() const;
    void ShowOpen(bool open);
    void UpdateMoney(int money);
    void OnNewMinute(int minute);
    void WriteTemperature();
    void ShowCraftPanel(bool show);
    void ShowBulletsPanel();
    void HideBulletsPanel();
    void UpdateBulletsCount();
    void OnWearCloth(const SlotPtr& cloth);
    void OnUnwearCloth(const SlotPtr& cloth);
    void ShowAddedTemperature(const SlotPtr& cloth, bool putOn);
    void OnClothesShieldBonus();
    static void ClickFeedback(bool pulse);
    void LoadNotesCounts();
    void OnCollectResource(CollectableResource* resource);
    void OnReadingNote();
    void UpdateNotesBadge();

    // Designer data.
    Handle<Canvas> _inventoryCanvas;
    Handle<CanvasRaycaster> _inventoryRaycaster;
    Handle<Image> _inventoryBackground;
    Handle<Text> _moneyText;
    Handle<Text> _temperatureText;
    Handle<GameObject> _inventoryWindow;
    Handle<GameObject> _closeInventoryButton;
    // The character drop zone, beside the clothes places.
    Handle<GameObject> _characterZone;
    // Recipes beside the backpack; an open container's panel takes its place.
    Handle<GameObject> _craftPanel;
    Handle<Text> _addedTemperatureText;
    Color _addedTempColorUp{1.0f, 0.62f, 0.25f, 1};
    Color _addedTempColorDown{0.45f, 0.7f, 1.0f, 1};
    // The ammunition panel rides beside the hotbar while the player aims.
    Handle<GameObject> _bulletsPanel;
    Handle<GameObject> _hotbarPanel;
    Handle<GameObject> _filterPanel;
    Handle<GameObject> _trash;
    Handle<GameObject> _plusMoneyButton;
    Handle<GameObject> _shopButton;
    Handle<Animator> _shopButtonAnimator;
    std::vector<Handle<Image>> _clothesOutline;
    Color _clothesOfferColor{1.0f, 0.8f, 0.3f, 1};
    Handle<Image> _bulletsIcon;
    Handle<Text> _bulletsCount;
    Handle<Text> _shopText;
    WeaponTypes _currentWeapon{};
    bool _isShopButtonAnimated = false;
    // The quest notes the badge counts when they are picked up, and the badge itself.
    std::vector<Item*> _notes;
    Handle<GameObject> _notesSign;
    Handle<GameObject> _craftTutorialPanel;
    Handle<Text> _craftTutorialText;
    int _currentViewedNotes = 0;
    int _totalNotesCount = 0;

    InventoryManager* _inventory = nullptr;
    ItemsContainer* _container = nullptr;
    bool _containerPending = false;
    bool _isInventoryOpen = false;
    EventConnections _wiring;
    // The cloth handlers, attached only while the window is open.
    EventConnections _openWiring;
};

} // namespace fp
