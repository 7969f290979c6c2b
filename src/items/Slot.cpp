/*
 * Holds one inventory cell: an item with its quantity and condition, and optionally a link to the
 * cell it mirrors. Hotbar and cloth cells are built as such mirrors and link to the original cell.
 * Plain cells copy values from their link only when asked, whereas a cloth cell passes its wear to
 * the linked cell and reads the result back.
 */
#include "items/Slot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "player/PlayerManager.h"

#include <algorithm>
#include <stdexcept>

namespace fp {

// The copy shares the source's link target but doesn't take over its IsLinkedSlot mark.
Slot::Slot(const Slot& source)
    : _item(source._item), _quantity(source._quantity), _linkedSlot(source._linkedSlot), _condition(source._condition) {}

Slot::Slot(Item* item, int quantity, int condition) : _item(item), _quantity(quantity), _condition(condition) {}

bool Slot::IsHandable() const {
    // An empty cell has no answer, so callers must check HasItem first.
    if (!_item) throw std::logic_error("IsHandable asked of an empty cell");
    return _item->IsHandable;
}

bool Slot::IsHotbarPlaceable() const {
    if (!_item) throw std::logic_error("IsHotbarPlaceable asked of an empty cell");
    return _item->IsHotbarPlaceable;
}

void Slot::SubQuantity(int n) {
    const int left = _quantity - n;
    // Tested before anything is written, so a failed call leaves the cell unchanged. Taking 5 from
    // 5 empties the cell; taking 6 throws.
    if (left < 0) throw std::logic_error("Quantity is less than zero!");
    _quantity = left;
    if (left == 0) Clear();
}

void Slot::Clear() {
    _item = nullptr;
    _linkedSlot.reset();
    _quantity = 0;
    _condition = FullCondition;
}

// Replaces whatever the cell held, quantity included, rather than adding to it, and drops the
// link.
void Slot::AddItem(Item* item, int quantity, int condition) {
    _item = item;
    _quantity = quantity;
    _condition = condition;
    _linkedSlot.reset();
}

// Unmarks the old target if it still holds an item, then points to the new one. Marking the new
// target is left to the caller.
void Slot::SetLink(const SlotPtr& target) {
    if (_linkedSlot && _linkedSlot->HasItem()) _linkedSlot->IsLinkedSlot = false;
    _linkedSlot = target;
}

void Slot::AddLinkedItem(Item* item, int quantity, int condition, const SlotPtr& linked) {
    _item = item;
    _quantity = quantity;
    _condition = condition;
    if (!linked) {
        _linkedSlot.reset();
        return;
    }
    // A link to a cell that is itself linked goes on to that cell's target, so this cell doesn't
    // depend on another mirror.
    SetLink(linked->_linkedSlot ? linked->_linkedSlot : linked);
    linked->IsLinkedSlot = true;
}

void Slot::AddLinkedSlot(const SlotPtr& linked) {
    SetLink(linked);
    // Comes after SetLink, which clears the old target's mark: linking the same cell again would
    // otherwise leave it unmarked. A null argument just removes the link.
    if (linked) linked->IsLinkedSlot = true;
}

// Limits the result to 0 through FullCondition: 10 with a change of -25 gives 0.
void Slot::ChangeCondition(int delta) { _condition = std::clamp(_condition + delta, 0, FullCondition); }

void Slot::UpdateConditionFromLinkedSlot() {
    if (!_linkedSlot) throw std::logic_error("UpdateConditionFromLinkedSlot on a cell without a link");
    _condition = _linkedSlot->_condition;
}

void Slot::UpdateQuantityFromLinkedSlot() {
    if (!_linkedSlot) throw std::logic_error("UpdateQuantityFromLinkedSlot on a cell without a link");
    _quantity = _linkedSlot->_quantity;
}

float Slot::GetRestoreValue(NeedType need) const {
    // The type test makes the cast valid; an empty cell or another kind of item restores 0 instead
    // of throwing.
    return _item && _item->Is<Food>() ? static_cast<const Food*>(_item)->GetValue(need) : 0.0f;
}

float Slot::GetRestoreHealthValue() const {
    return _item && _item->Is<Food>() ? static_cast<const Food*>(_item)->GetHealthValue() : 0.0f;
}

void Slot::Describe(TypeBuilder<Slot>& t) {
    // The link is not among the described fields, so it has to be set again on a cell built from
    // them.
    t.Field("_item", &Slot::_item).Field("_quantity", &Slot::_quantity).Field("_condition", &Slot::_condition);
}

HotbarSlot::HotbarSlot(const SlotPtr& source) : Slot(source->GetItem(), source->Quantity(), source->Condition()) {
    // Takes the source's own target when it has one, so a copy of a mirror still follows the
    // original cell. The source must not be null.
    _linkedSlot = source->LinkedSlot() ? source->LinkedSlot() : source;
}

ClothSlot::ClothSlot(const SlotPtr& source) : Slot(source->GetItem(), source->Quantity(), source->Condition()) {
    _linkedSlot = source->LinkedSlot() ? source->LinkedSlot() : source;
}

// With no link, this cell's ChangeCondition does nothing.
ClothSlot::ClothSlot(const Slot& source, Unlinked) : Slot(source.GetItem(), source.Quantity(), source.Condition()) {}

void ClothSlot::ChangeCondition(int delta) {
    if (!_linkedSlot || !_linkedSlot->HasItem()) return;
    // The linked cell takes the wear and applies the limits; this cell then copies the result,
    // which keeps the two equal.
    _linkedSlot->ChangeCondition(delta);
    _condition = _linkedSlot->Condition();
    if (_condition >= ConditionToShowThoughtAboutBrokenClothes) return;
    const float now = Time::realtimeSinceStartup();
    // Wear can come often, so the thought is repeated only after the delay has passed. The time is
    // renewed even when there is no player to voice it.
    if (now - _lastShowTime > DelayBetweenClothesMessages) {
        if (PlayerManager* player = PlayerManager::Instance()) player->Thought(Localize(LocalizationIDs::Thought_OnBadClothes));
        _lastShowTime = now;
    }
}

} // namespace fp
