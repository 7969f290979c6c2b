#include "items/ItemsContainer.h"

#include "engine/core/Transform.h"
#include "items/Container.h"
#include "items/Item.h"
#include "items/ItemsList.h"

namespace fp {

FP_REGISTER(ItemsContainer);

void ItemsContainer::Describe(TypeBuilder<ItemsContainer>& t) {
    t.Field("_type", &ItemsContainer::_type)
        .Field("_containerName", &ItemsContainer::_containerName)
        .Field("_predefinedSlots", &ItemsContainer::_predefinedSlots)
        .Field("_maxWeight", &ItemsContainer::_maxWeight)
        .Field("_isOverridedPredefined", &ItemsContainer::_isOverridedPredefined)
        .ReadOnly("Contents", &ItemsContainer::Contents);
}

float ItemsContainer::KindMaxWeight(ContainerType type, float filledWeight) {
    switch (type) {
    case ContainerType::Predefined: return PredefinedMaxWeight;
    case ContainerType::Crafted_Small: return CraftedMaxWeight;
    case ContainerType::Crafted_Large: return LargeCraftedMaxWeight;
    default: return filledWeight;
    }
}

bool ItemsContainer::IsPlaceable() const {
    return _type == ContainerType::Trash || _type == ContainerType::Predefined || _type == ContainerType::Crafted_Small ||
           _type == ContainerType::Crafted_Large;
}

float ItemsContainer::CurrentWeight() const {
    float weight = 0;
    for (const SlotPtr& cell : _slots)
        if (cell) weight += cell->Weight();
    return weight;
}

// Saved contents, when the scene has them, replace the starting ones.
void ItemsContainer::Start() {
    if (_isFilled) return;
    std::vector<SlotPtr> cells;
    if (_type == ContainerType::Predefined || _type == ContainerType::Tutorial)
        for (const Slot& s : _predefinedSlots)
            if (s.HasItem() && s.Quantity() > 0) cells.push_back(std::make_shared<ContainerSlot>(s));
    Fill(cells);
}

void ItemsContainer::Fill(const std::vector<SlotPtr>& slots) {
    _isFilled = true;
    _slots.clear();
    for (const SlotPtr& s : slots)
        if (s && s->HasItem()) _slots.push_back(s);
    _maxWeight = KindMaxWeight(_type, CurrentWeight());
}

void ItemsContainer::SetSlots(std::vector<SlotPtr> slots) {
    _slots.clear();
    for (SlotPtr& s : slots)
        if (s && s->HasItem()) _slots.push_back(std::move(s));
}

void ItemsContainer::AddSlot(const Slot& slot) {
    Item* item = slot.GetItem();
    if (!item || slot.Quantity() < 1) return;
    _isFilled = true; // a delivery before the scene's start must not be replaced by the starting contents
    if (item->IsStackable)
        for (const SlotPtr& cell : _slots)
            if (cell && cell->GetItem() == item) {
                cell->AddQuantity(slot.Quantity());
                return;
            }
    _slots.push_back(std::make_shared<ContainerSlot>(item, slot.Quantity(), slot.Condition()));
}

void ItemsContainer::AddSlots(const std::vector<SlotPtr>& slots) {
    for (const SlotPtr& s : slots)
        if (s) AddSlot(*s);
}

std::vector<std::string> ItemsContainer::Contents() const {
    std::vector<std::string> shown;
    for (const SlotPtr& cell : _slots)
        if (cell && cell->HasItem()) shown.push_back(cell->GetItem()->Name() + " x" + std::to_string(cell->Quantity()));
    return shown;
}

Container ItemsContainer::Record() const {
    return Container(_maxWeight, _slots, GetTransform().Position(), GetTransform().LocalEulerAngles(), _type == ContainerType::Shop);
}

void ItemsContainer::LoadRecord(const Container& record) {
    Fill(record.CreateCells<ContainerSlot>(ItemsList::Instance(), "Container"));
    _isOverridedPredefined = true;
    // A give-only store keeps the limit it was saved with.
    if (!IsPlaceable()) _maxWeight = record.MaxWeight();
}

} // namespace fp
