// Registration and the small behaviours of the world objects the player's context button uses.
#include "world/BuildableObject.h"
#include "world/InteractiveDoor.h"
#include "world/MiniGame.h"
#include "world/OutOfLevelDefender.h"
#include "world/Shelter.h"

#include "engine/core/GameObject.h"
#include "items/Item.h"

namespace fp {

FP_REGISTER(Shelter);
FP_REGISTER(InteractiveDoor);
FP_REGISTER(MiniGame);
FP_REGISTER(OutOfLevelDefender);

void BuildableObject::Requirement::Describe(TypeBuilder<Requirement>& t) {
    t.Field("RequiredItem", &Requirement::RequiredItem).Field("RequiredCount", &Requirement::RequiredCount)
        .Field("CurrentCount", &Requirement::CurrentCount);
}

void BuildableObject::Describe(TypeBuilder<BuildableObject>& t) { t.Field("_requirements", &BuildableObject::_requirements); }

void BuildableObject::AddItem(Item* item, int count) {
    if (!GetGameObject().ActiveInHierarchy()) return;
    for (Requirement& r : _requirements)
        if (r.RequiredItem == item && r.CurrentCount < r.RequiredCount) {
            r.CurrentCount += count;
            return;
        }
}

std::optional<std::vector<Item*>> BuildableObject::GetCurrentRequiredItem() const {
    if (!GetGameObject().ActiveInHierarchy()) return std::nullopt;
    std::vector<Item*> missing;
    for (const Requirement& r : _requirements)
        if (r.CurrentCount < r.RequiredCount) missing.push_back(r.RequiredItem);
    if (missing.empty()) return std::nullopt;
    return missing;
}

} // namespace fp
