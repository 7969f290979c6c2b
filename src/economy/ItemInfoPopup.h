// Frostpath: the item information popup of the shop's tiles and of the kit and special offer
// windows. A click on a cell pops a card with the item's name, description, icon and count over
// the cell for a moment; clicks are ignored until it has gone again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace fp {

class Image;
class Item;
class Text;

// The popup's parts, as each window lays them out.
struct ItemInfoPopup {
    static constexpr float PopTime = 0.3f;
    static constexpr float ShownSeconds = 1.5f; // before it shrinks
    static constexpr float GoneSeconds = 1.9f;  // when clicks are taken again

    Handle<GameObject>& panel;
    Handle<Image>& icon;
    Handle<Text>& header;
    Handle<Text>& countLabel;
    Handle<Text>& description;
    Handle<Text>& count;
};

// What one cell tells about itself.
struct ItemInfo {
    std::string_view headerKey;
    std::string_view descriptionKey;
    std::string icon;
    std::string count;
};

// What cell i of a row of items tells: item i with its count; nothing past the items.
std::optional<ItemInfo> ItemCellInfo(const std::vector<Item*>& items, const std::vector<int>& counts, int i);
// Cell i of a window's row; none outside the row.
GameObject* CellAt(const std::vector<Handle<GameObject>>& cells, int i);

// Shows the popup over `cell` and pops the cell over `cellPopTime`; `shown` stays set until the
// popup has gone. False, and nothing changes, while it is still up. The owner runs the
// animations, so they stop with it.
bool ShowItemInfo(Component& owner, const ItemInfoPopup& popup, GameObject& cell, const ItemInfo& info, float cellPopTime, bool& shown);
// The popup parked and hidden, as a window starts.
void HideItemInfo(const ItemInfoPopup& popup);
// A click on cell i (its button) calls onClick(i) for as long as `wiring` holds.
void WireCellClicks(EventConnections& wiring, const std::vector<Handle<GameObject>>& cells, std::function<void(int)> onClick);

} // namespace fp
