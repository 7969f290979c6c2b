// Frostpath: the inventory window's category tabs: which backpack cells the grid shows.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "items/Slot.h"

#include <vector>

namespace fp {

class Image;
class Text;

// The window's tabs: which backpack cells the grid shows.
enum class FilterButtonType : int { All = 0, Tools = 1, Food = 2, Clothes = 3, Other = 4, Notes = 5 };

class InventoryFilter : public Component {
    FP_TYPE(InventoryFilter, Component)
public:
    void FilterButtonClick(int buttonNum);
    // Whether the grid shows the cell under the current tab; the inventory puts an empty cell of
    // its own in the place of one that does not, and closes the gaps afterwards.
    bool Passes(const SlotPtr& cell) const;
    FilterButtonType CurrentFilter() const { return _currentFilterType; }
    // Whether an item of this category shows under the tab.
    static bool Shows(FilterButtonType tab, ItemFilterType category);
    static constexpr float FilterClickTimeDelay = 0.2f;
    static constexpr float TabPopTime = 0.2f;

    Event<> OnFilterChange;

    // Names the tabs in the player's language.
    void Start() override;

    static void Describe(TypeBuilder<InventoryFilter>& t);

private:
    void ColourTabs();

    // Designer data: one tab image per FilterButtonType, in its order.
    std::vector<Handle<Image>> _buttonImages;
    Color _chooseColor{0.85f, 0.62f, 0.25f, 1};
    Color _normalColor{0.2f, 0.26f, 0.36f, 0.95f};
    Handle<Text> _allButtonText, _weaponButtonText, _foodButtonText, _clothesButtonText, _otherButtonText, _notesButtonText;
    EventConnections _tabClicks;

    FilterButtonType _currentFilterType = FilterButtonType::All;
    float _lastFilterTime = -FilterClickTimeDelay;
};

} // namespace fp

FP_ENUM_NAMES(fp::FilterButtonType, All, Tools, Food, Clothes, Other, Notes)
