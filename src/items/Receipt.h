// Frostpath: a recipe, as designers write it in content/assets/recipes/. A recipe either adds
// its product to the backpack or, for buildings, hands over to placement.
#pragma once

#include "engine/core/Asset.h"
#include "foundation/LocalizationIDs.h"

#include <string>
#include <vector>

namespace fp {

class Item;

// The value is also the index of the category's filter button.
enum class ReceiptCategoryFilter : int { Weapons = 0, Tools = 1, Build = 2, Cloth = 3, Food = 4 };

class Receipt : public Asset {
    FP_TYPE(Receipt, Asset)
public:
    // Two parallel lists: Counts[i] units of Items[i]; an item is listed once.
    struct ReceiptResource {
        FP_RECORD(ReceiptResource)
        std::vector<Item*> Items;
        std::vector<int> Counts;
        static void Describe(TypeBuilder<ReceiptResource>& t);
    };

    ReceiptCategoryFilter CraftCategory = ReceiptCategoryFilter::Tools;
    Item* CraftedItem = nullptr;
    int CraftItemCount = 1;
    ReceiptResource Resources;
    LocalizationIDs LocalDesc{};
    std::string CraftSound;
    int CraftMinutes = 0;     // game minutes before the remote craft factor
    int MinLevel = 0;
    bool IsBuildedItem = false; // placed in the world, never added to the backpack
    bool IsNeedKnife = false;
    int KnifeConditionLoss = 10;
    bool IsNeedBonfire = false;
    bool IsNeedWorkbench = false;
    bool AvailableInBuilding = true; // may be crafted in the indoor scenes
    int ExperienceOnUse = 0;

    // Both ingredient lists the same length; a mismatch is a content fault reported at load.
    void OnLoaded() override;
    static void Describe(TypeBuilder<Receipt>& t);
};

} // namespace fp

FP_ENUM_NAMES(fp::ReceiptCategoryFilter, Weapons, Tools, Build, Cloth, Food)
