/*
 * Binds a recipe's designer fields to their names and tidies its ingredient lists after loading.
 * OnLoaded first cuts both lists to a common length and then removes the unusable pairs, so code
 * that reads a recipe afterwards can index Items and Counts with the same number.
 */
#include "items/Receipt.h"

#include "engine/core/Log.h"
#include "items/Item.h"

#include <algorithm>

namespace fp {

FP_REGISTER(Receipt);

void Receipt::ReceiptResource::Describe(TypeBuilder<ReceiptResource>& t) {
    // The two lists are bound separately, so nothing here ties their lengths together; OnLoaded
    // does that.
    t.Field("Items", &ReceiptResource::Items).Field("Counts", &ReceiptResource::Counts);
}

void Receipt::Describe(TypeBuilder<Receipt>& t) {
    t.Field("CraftCategory", &Receipt::CraftCategory)
        .Field("CraftedItem", &Receipt::CraftedItem)
        .Field("CraftItemCount", &Receipt::CraftItemCount)
        .Field("Resources", &Receipt::Resources)
        .Field("LocalDesc", &Receipt::LocalDesc)
        .Field("CraftSound", &Receipt::CraftSound)
        .Field("CraftMinutes", &Receipt::CraftMinutes)
        .Field("MinLevel", &Receipt::MinLevel)
        .Field("IsBuildedItem", &Receipt::IsBuildedItem)
        .Field("IsNeedKnife", &Receipt::IsNeedKnife)
        .Field("KnifeConditionLoss", &Receipt::KnifeConditionLoss)
        .Field("IsNeedBonfire", &Receipt::IsNeedBonfire)
        .Field("IsNeedWorkbench", &Receipt::IsNeedWorkbench)
        .Field("AvailableInBuilding", &Receipt::AvailableInBuilding)
        .Field("ExperienceOnUse", &Receipt::ExperienceOnUse);
}

// A recipe the player could never pay for is worse than a short one: keep the pairs that exist
// and drop the unpaired tail and missing items, naming the file.
void Receipt::OnLoaded() {
    // References, so the cuts below change the recipe itself.
    std::vector<Item*>& items = Resources.Items;
    std::vector<int>& counts = Resources.Counts;
    if (items.size() != counts.size()) {
        Log::Warning("Recipe '{}' ({}): {} ingredients but {} counts; the unpaired ones are dropped", Name(),
                     SourceFile(), items.size(), counts.size());
        // Three ingredients with two counts leave two pairs; the third ingredient goes.
        const size_t n = std::min(items.size(), counts.size());
        items.resize(n);
        counts.resize(n);
    }
    // Runs from the back because erasing shifts only the later entries, which are already checked.
    // It also keeps the logged index equal to the entry's place before this loop removed anything.
    // An empty list ends the loop at once.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i] && counts[i] > 0) continue;
        Log::Warning("Recipe '{}' ({}): ingredient {} has no item or a count below 1; dropped", Name(), SourceFile(), i);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        counts.erase(counts.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Only reported: the recipe stays loaded with a null product, so its readers must test
    // CraftedItem.
    if (!CraftedItem) Log::Warning("Recipe '{}' ({}): no product", Name(), SourceFile());
}

} // namespace fp
