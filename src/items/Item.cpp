/*
 * Lists the data fields that the base item exposes by name, and gives item kinds one shared way to
 * report an accessor that does not apply to them.
 */
#include "items/Item.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(Item);

void Item::Describe(TypeBuilder<Item>& t) {
    t.Field("ItemType", &Item::ItemType)
        .Field("LocalName", &Item::LocalName)
        .Field("LocalDesc", &Item::LocalDesc)
        .Field("Icon", &Item::Icon)
        .Field("PickupLook", &Item::PickupLook)
        .Field("PickupColor", &Item::PickupColor)
        .Field("Weight", &Item::Weight)
        .Field("IsStackable", &Item::IsStackable)
        .Field("HasCondition", &Item::HasCondition)
        .Field("IsQuestItem", &Item::IsQuestItem)
        .Field("IsThrowable", &Item::IsThrowable)
        .Field("IsHotbarPlaceable", &Item::IsHotbarPlaceable)
        .Field("IsHandable", &Item::IsHandable)
        .Field("ExperienceOnUse", &Item::ExperienceOnUse);
}

// Does not return. With accessor "Bullet" on an item named Axe of type Tool, the error reads
// "Bullet is not implemented for 'Axe' (Tool)".
void Item::NotThisKind(const char* accessor) const {
    throw ItemKindError(fmt::format("{} is not implemented for '{}' ({})", accessor, Name(), Type().name));
}

} // namespace fp
