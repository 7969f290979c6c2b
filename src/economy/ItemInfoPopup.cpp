/*
 * Shows one item card over a clicked cell and keeps it from being opened twice. A window wires its
 * cells through WireCellClicks, turns the clicked index into an ItemInfo, and hands both to
 * ShowItemInfo, which fills the card and starts four timed routines on the window. The caller's
 * `shown` flag ties these together: it is set when the card opens and cleared by the last routine
 * to finish.
 */
#include "economy/ItemInfoPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/LocalizationIDs.h"
#include "foundation/VibrateSystem.h"
#include "items/Item.h"
#include "screens/SoundSystem.h"

namespace fp {

namespace {
// Writes through a pointer to the caller's flag after the wait, so that flag must live as long as
// the component running the routine, which a member of the owner does.
Routine ReleaseAfter(Handle<GameObject> panel, bool* shown, float seconds) {
    co_await WaitSeconds{seconds};
    *shown = false;
    if (GameObject* p = panel.Get()) p->SetActive(false);
}
void Key(const Handle<Text>& t, std::string_view key) {
    if (Text* text = t.Get()) text->SetKey(key);
}
} // namespace

std::optional<ItemInfo> ItemCellInfo(const std::vector<Item*>& items, const std::vector<int>& counts, int i) {
    const auto index = static_cast<size_t>(i);
    if (i < 0 || index >= items.size() || !items[index]) return std::nullopt;
    const Item& item = *items[index];
    // Counts may be shorter than items: with three items and two counts, cell 2 still gets its
    // name and icon but an empty count.
    return ItemInfo{ToKey(item.LocalName), ToKey(item.LocalDesc), item.Icon, index < counts.size() ? std::to_string(counts[index]) : ""};
}

GameObject* CellAt(const std::vector<Handle<GameObject>>& cells, int i) {
    return i >= 0 && static_cast<size_t>(i) < cells.size() ? cells[static_cast<size_t>(i)].Get() : nullptr;
}

bool ShowItemInfo(Component& owner, const ItemInfoPopup& popup, GameObject& cell, const ItemInfo& info, float cellPopTime, bool& shown) {
    GameObject* panel = popup.panel.Get();
    // The panel is tested before the flag is set, because without a panel no routine would ever
    // clear it.
    if (shown || !panel) return false;
    shown = true;
    Key(popup.countLabel, "Shop_Count");
    Key(popup.header, info.headerKey);
    Key(popup.description, info.descriptionKey);
    if (Image* icon = popup.icon.Get()) icon->sprite = info.icon;
    if (Text* count = popup.count.Get()) count->SetText(info.count);
    // Switched on first: a card that wakes now lays itself out where its window put it, which
    // would undo a move made before.
    panel->SetActive(true);
    Transform& card = panel->GetTransform();
    card.SetPosition(cell.GetTransform().Position());
    card.SetLocalScale(Vector3(0));
    owner.StartRoutine(BraskLibrary::PopScale(&cell.GetTransform(), cellPopTime, true));
    owner.StartRoutine(BraskLibrary::PopScaleFromZero(&card, ItemInfoPopup::PopTime));
    // The shrink starts at 1.5 s and takes 0.3 s, so it ends at 1.8 s, just before ReleaseAfter
    // switches the panel off at 1.9 s.
    owner.StartRoutine(BraskLibrary::LocalScaleWithDelay(ItemInfoPopup::ShownSeconds, &card, Vector3(0), ItemInfoPopup::PopTime));
    owner.StartRoutine(ReleaseAfter(Handle<GameObject>(panel), &shown, ItemInfoPopup::GoneSeconds));
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
    return true;
}

void HideItemInfo(const ItemInfoPopup& popup) {
    if (GameObject* panel = popup.panel.Get()) panel->SetActive(false);
}

void WireCellClicks(EventConnections& wiring, const std::vector<Handle<GameObject>>& cells, std::function<void(int)> onClick) {
    // Cells without an object or a Button are skipped but keep their index, so later cells still
    // report their own position.
    for (size_t i = 0; i < cells.size(); ++i)
        if (GameObject* cell = cells[i].Get())
            if (Button* b = cell->GetComponent<Button>()) wiring.Add(b->onClick, [onClick, i] { onClick(static_cast<int>(i)); });
}

} // namespace fp
