// Frostpath: the arithmetic of crafting, with no views and no engine: what the backpack pays
// toward a recipe, whether the recipe may be crafted where the player stands, why not, and how
// long it takes. The craft panel applies these rules and raises the events.
#pragma once

#include "foundation/LocalizationIDs.h"

#include <optional>
#include <string>
#include <vector>

namespace fp {

class Item;
class Receipt;
class ResourceCountHandler;

// Where the player stands when a recipe is judged.
struct CraftSituation {
    bool HasKnife = false;
    bool NearBonfire = false;   // in the warm zone of a burning bonfire
    bool NearWorkbench = false;
    bool InBuilding = false;    // an indoor scene
    const Item* QuestItem = nullptr; // set while a quest allows only this product
};

class CraftRules {
public:
    CraftRules() = delete;

    // The units of an ingredient the backpack's counters report, by the ingredient's exact kind and
    // type; nothing for a kind crafting does not count (such an ingredient can never be paid).
    static std::optional<int> CountedUnits(const ResourceCountHandler& counter, const Item* ingredient);
    static int HaveCount(const ResourceCountHandler& counter, const Item* ingredient) {
        return CountedUnits(counter, ingredient).value_or(0);
    }

    static bool ResourcesEnough(const Receipt& receipt, const ResourceCountHandler& counter);
    // Knife, bonfire and workbench, each only when the recipe asks for it.
    static bool InstrumentsMet(const Receipt& receipt, const CraftSituation& where);
    static bool QuestAllows(const Receipt& receipt, const CraftSituation& where);
    static bool BuildingAllows(const Receipt& receipt, const CraftSituation& where);
    static bool ReadyToOpen(const Receipt& receipt, const ResourceCountHandler& counter, const CraftSituation& where);

    // The thoughts a refused craft button gives, in the order the player hears them.
    static std::vector<LocalizationIDs> Refusals(const Receipt& receipt, const ResourceCountHandler& counter,
                                                 const CraftSituation& where);

    // Game minutes of a craft under the remote factor: integer division, a factor of 0 (or
    // below) makes the craft take no game time.
    static int CraftMinutes(int recipeMinutes, int craftTimeKoef);
    // "HH:MM" with at least two digits each: 95 minutes read 01:35.
    static std::string CraftTimeText(int minutes);
};

} // namespace fp
