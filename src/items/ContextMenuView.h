// Frostpath: the item menu panel of the inventory window: name, description, weight, what a food
// restores, and the Use, Trash and Move buttons. It only shows and reports; the inventory's item
// menu carries the actions out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "player/PlayerActionsTypes.h"

#include <memory>

namespace fp {

class Image;
class InventorySliderView;
class Slot;
class Text;
using SlotPtr = std::shared_ptr<Slot>;

class ContextMenuView : public Component {
    FP_TYPE(ContextMenuView, Component)
public:
    static constexpr float BackgroundAlpha = 0.5f;

    // Nothing while open or for an empty cell.
    void TryToShowContextMenu(const SlotPtr& slot, bool isOpenContainer);
    // The menu's buttons: each press clicks once, here, so the handlers they raise stay silent.
    void UseButtonClick();
    void DropButtonClick();
    void ReplaceButtonClick();
    void CloseButtonClick();
    // Closing from code (after a use or a throw) makes no sound of its own.
    void HidePanel();
    bool IsOpen() const { return _isOpen; }
    const SlotPtr& CurrentSlot() const { return _currentSlot; }

    // The weight line: "5 x 2.5 kg" for a stack (its whole weight), "0.5 kg" for one unit.
    static std::string WeightLine(const Slot& slot, const std::string& unit);

    Event<const SlotPtr&, ContextMenuView*> OnUse;
    Event<const SlotPtr&> OnReplace;
    Event<const SlotPtr&, int> OnDrop;
    static inline Event<int> OnGettingMoney;
    static inline Event<PlayerActionsTypes> OnShowContext;
    static inline Event<PlayerActionsTypes> OnUseContext;

    void Awake() override;
    void Start() override;

    static void Describe(TypeBuilder<ContextMenuView>& t);

private:
    void ConfirmDropping(const SlotPtr& slot, int count);
    void CancelDropping();
    bool InTutorial() const;

    Handle<Image> _background;
    Handle<GameObject> _contextMenuPanel;
    Handle<GameObject> _foodInfoPanel;
    Handle<Text> _name, _description, _useText, _deleteText, _moveText, _weightCountText;
    Handle<GameObject> _healthInfoGroup, _temperatureInfoGroup, _thirstInfoGroup, _hungerInfoGroup, _energyInfoGroup;
    Handle<Text> _healthText, _temperatureText, _thirstText, _hungerText, _energyText;
    Handle<GameObject> _useButton, _dropButton, _replaceButton, _closeButton;

    SlotPtr _currentSlot;
    InventorySliderView* _confirmationWindow = nullptr;
    bool _isOpen = false;
    EventConnections _chooser;
};

} // namespace fp
