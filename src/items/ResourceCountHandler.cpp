#include "items/ResourceCountHandler.h"

namespace fp {

void ResourceCountHandler::UpdateCounters(const std::vector<SlotPtr>& slots) {
    _counts.clear();
    for (const SlotPtr& cell : slots)
        if (cell && cell->HasItem() && cell->GetItem()->IsStackable) _counts[cell->GetItem()] += cell->Quantity();
}

int ResourceCountHandler::GetCount(const Item* item) const {
    const auto it = _counts.find(item);
    return it == _counts.end() ? 0 : it->second;
}

} // namespace fp
