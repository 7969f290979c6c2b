#include "items/InventoryFilter.h"

#include "engine/core/Time.h"

namespace fp {

FP_REGISTER(InventoryFilter);

void InventoryFilter::Describe(TypeBuilder<InventoryFilter>& t) {
    t.Field("_currentFilterType", &InventoryFilter::_currentFilterType);
}

bool InventoryFilter::Shows(FilterButtonType tab, ItemFilterType category) {
    using C = ItemFilterType;
    switch (tab) {
    case FilterButtonType::All: return category != C::Note;
    case FilterButtonType::Tools: return category == C::Instrument || category == C::Weapon || category == C::Ammunition;
    case FilterButtonType::Food: return category == C::Food || category == C::Aid;
    case FilterButtonType::Clothes: return category == C::Cloth || category == C::Repair || category == C::ClothesMaterials;
    case FilterButtonType::Other: return category == C::Other;
    case FilterButtonType::Notes: return category == C::Note;
    }
    return false;
}

void InventoryFilter::FilterButtonClick(int buttonNum) {
    const float now = Time::time();
    if (now - _lastFilterTime < FilterClickTimeDelay) return;
    if (buttonNum < 0 || buttonNum > static_cast<int>(FilterButtonType::Notes)) return;
    _lastFilterTime = now;
    _currentFilterType = static_cast<FilterButtonType>(buttonNum);
    OnFilterChange.Raise();
}

std::vector<SlotPtr> InventoryFilter::GetFilteredItems(const std::vector<SlotPtr>& items) const {
    std::vector<SlotPtr> shown;
    shown.reserve(items.size());
    for (const SlotPtr& cell : items) {
        const bool passes = cell && cell->HasItem() && Shows(_currentFilterType, cell->GetItem()->ItemType);
        shown.push_back(passes ? cell : std::make_shared<Slot>());
    }
    return shown;
}

} // namespace fp
