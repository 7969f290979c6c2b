/*
 * Judges recipes as pure functions of a receipt, the backpack's counters and the player's
 * situation. ReadyToOpen joins four separate checks, for resources, instruments, quest and
 * building, and Refusals runs the same checks to name the reasons. The two must stay in step: a
 * check added to one needs its counterpart in the other, or a blocked recipe gives no thought.
 */
#include "items/CraftRules.h"

#include "items/ItemKinds.h"
#include "items/Receipt.h"
#include "items/ResourceCountHandler.h"

#include <fmt/format.h>

namespace fp {

std::optional<int> CraftRules::CountedUnits(const ResourceCountHandler& counter, const Item* ingredient) {
    if (!ingredient) return std::nullopt;
    if (ingredient->Is<Consumable>()) {
        using T = Consumable::ConsumableTypes;
        switch (static_cast<const Consumable*>(ingredient)->ConsumableType) {
        case T::Wood: return counter.Wood();
        case T::Branch: return counter.Branch();
        case T::Stone: return counter.Stone();
        case T::Iron: return counter.Iron();
        case T::Skin: return counter.Skin();
        case T::RawMeat: return counter.RawMeat();
        case T::Feather: return counter.Feathers();
        case T::TinderFungus: return counter.Mushrooms();
        case T::DryBuckwheat: return counter.DryBuckwheat();
        // Listed as uncounted on purpose of the result: HaveCount turns the empty answer into 0,
        // so a recipe asking for one coal is not payable.
        case T::QuestItem:
        case T::Coal: return std::nullopt;
        }
    }
    if (ingredient->Is<Food>()) {
        const Food::FoodTypes type = static_cast<const Food*>(ingredient)->FoodType;
        if (type == Food::FoodTypes::Berries) return counter.Berries();
        if (type == Food::FoodTypes::Water) return counter.Water();
    }
    return std::nullopt;
}

bool CraftRules::ResourcesEnough(const Receipt& receipt, const ResourceCountHandler& counter) {
    const auto& items = receipt.Resources.Items;
    // Items and Counts are parallel lists, read up to the shorter one; a recipe without entries
    // passes. Needing 4 wood and 2 stone with 5 and 1 at hand fails on the stone.
    for (size_t i = 0; i < items.size() && i < receipt.Resources.Counts.size(); ++i)
        if (HaveCount(counter, items[i]) < receipt.Resources.Counts[i]) return false;
    return true;
}

bool CraftRules::InstrumentsMet(const Receipt& receipt, const CraftSituation& where) {
    return (!receipt.IsNeedKnife || where.HasKnife) && (!receipt.IsNeedBonfire || where.NearBonfire) &&
           (!receipt.IsNeedWorkbench || where.NearWorkbench);
}

bool CraftRules::QuestAllows(const Receipt& receipt, const CraftSituation& where) {
    // Compares item pointers, so the product must be the very same object as the quest's item.
    return !where.QuestItem || receipt.CraftedItem == where.QuestItem;
}

bool CraftRules::BuildingAllows(const Receipt& receipt, const CraftSituation& where) {
    return receipt.AvailableInBuilding || !where.InBuilding;
}

bool CraftRules::ReadyToOpen(const Receipt& receipt, const ResourceCountHandler& counter, const CraftSituation& where) {
    return ResourcesEnough(receipt, counter) && InstrumentsMet(receipt, where) && QuestAllows(receipt, where) &&
           BuildingAllows(receipt, where);
}

std::vector<LocalizationIDs> CraftRules::Refusals(const Receipt& receipt, const ResourceCountHandler& counter,
                                                  const CraftSituation& where) {
    std::vector<LocalizationIDs> thoughts;
    if (ReadyToOpen(receipt, counter, where)) return thoughts;
    // A shortage hides the quest and instrument reasons, and a quest mismatch hides the
    // instruments. Missing instruments are listed together: no knife and no bonfire give two
    // thoughts.
    if (!ResourcesEnough(receipt, counter)) {
        thoughts.push_back(LocalizationIDs::Thought_NotEnoughResourcesToCraft);
    } else if (!QuestAllows(receipt, where)) {
        thoughts.push_back(LocalizationIDs::Thought_NeedToCraftQuestItem);
    } else {
        if (receipt.IsNeedKnife && !where.HasKnife) thoughts.push_back(LocalizationIDs::Thought_NeedKnifeToCraftItem);
        if (receipt.IsNeedBonfire && !where.NearBonfire) thoughts.push_back(LocalizationIDs::Thought_NeedBonfireToCraftItem);
        if (receipt.IsNeedWorkbench && !where.NearWorkbench)
            thoughts.push_back(LocalizationIDs::Thought_NeedWorkbenchToCraftItem);
    }
    // Stands outside the chain, so it joins any other reason: too little wood for an outdoor
    // recipe, tried indoors, gives the resource thought and then this one.
    if (!BuildingAllows(receipt, where)) thoughts.push_back(LocalizationIDs::Thought_CantBuildItHere);
    return thoughts;
}

int CraftRules::CraftMinutes(int recipeMinutes, int craftTimeKoef) {
    // The remainder is lost: 95 minutes at factor 2 take 47, and 5 at factor 10 take 0.
    return craftTimeKoef > 0 ? recipeMinutes / craftTimeKoef : 0;
}

// Hours do not wrap at a day: 1500 minutes read 25:00.
std::string CraftRules::CraftTimeText(int minutes) { return fmt::format("{:02}:{:02}", minutes / 60, minutes % 60); }

} // namespace fp
