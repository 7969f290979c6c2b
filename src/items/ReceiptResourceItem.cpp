/*
 * Shows one ingredient as an icon and a coloured have/need text. Init sets the icon and the need
 * once per recipe, and UpdateCounters then changes only the amount held.
 */
#include "items/ReceiptResourceItem.h"

#include "engine/ui/Graphic.h"
#include "items/Item.h"

namespace fp {

FP_REGISTER(ReceiptResourceItem);

void ReceiptResourceItem::Describe(TypeBuilder<ReceiptResourceItem>& t) {
    t.Field("_resourceIcon", &ReceiptResourceItem::_resourceIcon)
        .Field("_resourceCounter", &ReceiptResourceItem::_resourceCounter)
        .Field("_enoughResourceColor", &ReceiptResourceItem::_enoughResourceColor)
        .Field("_notEnoughResourceColor", &ReceiptResourceItem::_notEnoughResourceColor)
        .Field("_totalCount", &ReceiptResourceItem::_totalCount)
        .Field("_currentCount", &ReceiptResourceItem::_currentCount);
}

void ReceiptResourceItem::Init(const Item& item, int currentCount, int totalCount) {
    if (Image* icon = _resourceIcon.Get()) icon->sprite = item.Icon;
    // Set before UpdateCounters, which uses it for both text and colour; a reused counter would
    // otherwise show its former need.
    _totalCount = totalCount;
    UpdateCounters(currentCount);
}

void ReceiptResourceItem::UpdateCounters(int currentCount) {
    // Stored even without a text to draw, since IsOpen compares it.
    _currentCount = currentCount;
    if (Text* counter = _resourceCounter.Get()) {
        counter->SetText(std::to_string(currentCount) + "/" + std::to_string(_totalCount));
        // 2 of 5 takes the shortage colour; 5 of 5 and 7 of 5 both count as enough.
        counter->color = currentCount < _totalCount ? _notEnoughResourceColor : _enoughResourceColor;
    }
}

} // namespace fp
