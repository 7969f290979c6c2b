// Crafting's arithmetic: what the counters pay toward a recipe, why a craft button refuses, and how
// long a craft takes; and the shipped recipes, each of which the player can pay for.
#include "items/CraftRules.h"
#include "items/ItemsList.h"
#include "items/Receipt.h"
#include "items/ResourceCountHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <set>

namespace fp {
namespace {

// One item of each kind the counters tell apart, built by hand so these tests do not depend on the
// shipped content. Cells and recipes hold plain pointers into the kit, so it must outlive them.
struct Kit {
    Consumable wood, branch, stone, coal, questPart, feather;
    Food water, berries, meat;
    Weapon knife, rifle, arrow, bullet;
    Misc battery;
    Kit() {
        // The knife and the plain rifle stay unstackable: the counter reports them as flags, not
        // as sums.
        for (Item* stack : std::initializer_list<Item*>{&wood, &branch, &stone, &coal, &questPart, &feather, &water,
                                                         &berries, &meat, &arrow, &bullet, &battery})
            stack->IsStackable = true;
        branch.ConsumableType = Consumable::ConsumableTypes::Branch;
        stone.ConsumableType = Consumable::ConsumableTypes::Stone;
        coal.ConsumableType = Consumable::ConsumableTypes::Coal;
        questPart.ConsumableType = Consumable::ConsumableTypes::QuestItem;
        feather.ConsumableType = Consumable::ConsumableTypes::Feather;
        water.FoodType = Food::FoodTypes::Water;
        water.Thirst = 0.3f;
        berries.FoodType = Food::FoodTypes::Berries;
        berries.Hunger = 0.1f;
        meat.FoodType = Food::FoodTypes::Meat;
        meat.Hunger = 0.2f;
        rifle.WeaponType = WeaponTypes::Rifle;
        arrow.WeaponType = WeaponTypes::Bow;
        arrow.ItemType = ItemFilterType::Ammunition;
        // Bullets share the rifle's weapon type, so only the ammunition item type and stackability
        // set them apart from the gun.
        bullet.WeaponType = WeaponTypes::Rifle;
        bullet.ItemType = ItemFilterType::Ammunition;
        battery.MiscType = Misc::MiscTypes::Battery;
    }
};

// Builds a backpack from item and amount pairs, in the given order, with one empty cell at the end
// so that each count also passes over a cell without an item.
std::vector<SlotPtr> Cells(std::initializer_list<std::pair<Item*, int>> stacks) {
    std::vector<SlotPtr> cells;
    for (const auto& [item, n] : stacks) cells.push_back(std::make_shared<Slot>(item, n));
    cells.push_back(std::make_shared<Slot>()); // an empty cell counts nothing
    return cells;
}

TEST(ResourceCounters, SumStackableCellsByKindAndFlagKnivesAndRifles) {
    Kit k;
    ResourceCountHandler counter;
    // Wood is split over two cells, 3 + 2, to show that cells of one kind are added together.
    counter.UpdateCounters(Cells({{&k.wood, 3}, {&k.wood, 2}, {&k.branch, 4}, {&k.coal, 6}, {&k.questPart, 9},
                                  {&k.meat, 3}, {&k.water, 2}, {&k.arrow, 12}, {&k.bullet, 7}, {&k.battery, 2},
                                  {&k.knife, 1}, {&k.rifle, 1}}));
    EXPECT_EQ(counter.Wood(), 5);
    EXPECT_EQ(counter.Branch(), 4);
    EXPECT_EQ(counter.Coal(), 6);
    EXPECT_EQ(counter.Water(), 2);
    EXPECT_EQ(counter.Arrows(), 12);
    EXPECT_EQ(counter.Bullets(), 7); // the rifle itself is not a bullet
    EXPECT_EQ(counter.Batteries(), 2);
    EXPECT_TRUE(counter.Knife());
    EXPECT_TRUE(counter.Rifle());
    // One unit per food cell, whatever the cell holds.
    EXPECT_FLOAT_EQ(counter.OverallHunger(), 0.2f);
    // Two units of water at 0.3 would give 0.6 if the amount were multiplied in; the expected 0.3
    // is one unit for the cell.
    EXPECT_FLOAT_EQ(counter.OverallThirst(), 0.3f);
    EXPECT_EQ(counter.GetCount(&k.wood), 5);

    // The second update holds a single branch, so the wood count and the knife flag from the first
    // must both be gone.
    counter.UpdateCounters(Cells({{&k.branch, 1}}));
    EXPECT_EQ(counter.Wood(), 0) << "counters are rebuilt, never added to";
    EXPECT_FALSE(counter.Knife());
}

TEST(CraftRules, OnlyTheCountedKindsPayTowardARecipe) {
    Kit k;
    ResourceCountHandler counter;
    counter.UpdateCounters(Cells({{&k.stone, 2}, {&k.coal, 5}, {&k.questPart, 5}, {&k.meat, 5}, {&k.berries, 4}}));
    EXPECT_EQ(CraftRules::CountedUnits(counter, &k.stone), 2);
    EXPECT_EQ(CraftRules::CountedUnits(counter, &k.berries), 4);
    // Wood is a kind that can pay but is absent here, so the answer is 0 and not an empty
    // optional.
    EXPECT_EQ(CraftRules::CountedUnits(counter, &k.wood), 0);
    // An empty optional means the kind cannot pay at all, however much is carried: five coal and
    // five meat are in the cells. Berries count and meat does not, though both are food. A null
    // item also gets an empty answer.
    for (const Item* never : std::initializer_list<const Item*>{&k.coal, &k.questPart, &k.meat, &k.knife, nullptr})
        EXPECT_FALSE(CraftRules::CountedUnits(counter, never).has_value());

    Receipt coalRecipe;
    // Items and amounts are two parallel lists, matched by position. One coal is asked for and
    // five are carried, yet the recipe stays unpaid.
    coalRecipe.Resources = {{&k.coal}, {1}};
    EXPECT_FALSE(CraftRules::ResourcesEnough(coalRecipe, counter)) << "coal counts 0 toward a recipe";
}

TEST(CraftRules, RefusalsComeInThePlayersOrder) {
    Kit k;
    ResourceCountHandler counter;
    // Two stones pay exactly for the first recipe and fall one short of the second, so the same
    // backpack serves every case below.
    counter.UpdateCounters(Cells({{&k.stone, 2}}));
    Receipt knifeAndFire;
    knifeAndFire.CraftedItem = &k.knife;
    knifeAndFire.Resources = {{&k.stone}, {2}};
    knifeAndFire.IsNeedKnife = true;
    knifeAndFire.IsNeedBonfire = true;
    Receipt outdoor;
    outdoor.CraftedItem = &k.knife;
    outdoor.Resources = {{&k.stone}, {3}};
    outdoor.AvailableInBuilding = false;

    using L = LocalizationIDs;
    // Fields left out of the situation keep their defaults, so each row names only what differs
    // from a player with no knife, no fire and no quest, standing outdoors.
    struct Case {
        const char* name;
        const Receipt* recipe;
        CraftSituation where;
        std::vector<L> thoughts;
    };
    const Item* other = &k.rifle;
    // The expected thoughts are compared as an ordered list, so swapping two checks fails here
    // even if the same refusals come out. A quest for another item hides the missing tools, while
    // a shortage and a wrong place are both reported.
    const std::vector<Case> cases = {
        {"knife then bonfire", &knifeAndFire, {}, {L::Thought_NeedKnifeToCraftItem, L::Thought_NeedBonfireToCraftItem}},
        {"bonfire only", &knifeAndFire, {.HasKnife = true}, {L::Thought_NeedBonfireToCraftItem}},
        {"ready", &knifeAndFire, {.HasKnife = true, .NearBonfire = true}, {}},
        {"quest before tools", &knifeAndFire, {.QuestItem = other}, {L::Thought_NeedToCraftQuestItem}},
        {"short indoors", &outdoor, {.InBuilding = true}, {L::Thought_NotEnoughResourcesToCraft, L::Thought_CantBuildItHere}},
        {"short outdoors", &outdoor, {}, {L::Thought_NotEnoughResourcesToCraft}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CraftRules::Refusals(*c.recipe, counter, c.where), c.thoughts) << c.name;
        // A recipe is ready exactly when the refusal list is empty, so the two functions must stay
        // in step.
        EXPECT_EQ(CraftRules::ReadyToOpen(*c.recipe, counter, c.where), c.thoughts.empty()) << c.name;
    }
}

TEST(CraftRules, CraftMinutesAndTheirText) {
    struct Case {
        int minutes, koef, expected;
        const char* text;
    };
    // The division drops the remainder, so 45 / 2 gives 22. A divisor of 0 or below gives 0
    // minutes instead of dividing. The text carries minutes into hours: 95 becomes 01:35.
    for (const Case& c : std::vector<Case>{{45, 1, 45, "00:45"}, {45, 2, 22, "00:22"}, {95, 1, 95, "01:35"},
                                           {45, 0, 0, "00:00"}, {45, -3, 0, "00:00"}, {600, 1, 600, "10:00"}}) {
        const int m = CraftRules::CraftMinutes(c.minutes, c.koef);
        EXPECT_EQ(m, c.expected) << c.minutes << " / " << c.koef;
        EXPECT_EQ(CraftRules::CraftTimeText(m), c.text);
    }
}

TEST(RecipeContent, OneRecipePerDescriptionKeyAndEveryIngredientCounted) {
    // The capture is created before the engine, so warnings raised while the content loads are
    // counted too.
    LogCapture log;
    Engine engine;
    const std::vector<Receipt*> recipes = engine.GetContent().All<Receipt>();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << (log.Lines().empty() ? "" : log.Lines().front().second);
    std::set<std::string> keys;
    // This counter is never filled: the question below is whether a kind can be counted, not how
    // many there are, so 0 is a good answer and an empty optional is not.
    ResourceCountHandler none;
    for (const Receipt* recipe : recipes) {
        ASSERT_NE(recipe->CraftedItem, nullptr) << recipe->Name();
        // The insert reports false for a key already in the set, which exposes two recipes sharing
        // one description.
        EXPECT_TRUE(keys.insert(std::string(ToKey(recipe->LocalDesc))).second) << recipe->Name();
        EXPECT_FALSE(recipe->Resources.Items.empty()) << recipe->Name();
        for (const Item* ingredient : recipe->Resources.Items)
            EXPECT_TRUE(CraftRules::CountedUnits(none, ingredient).has_value())
                << recipe->Name() << " asks for " << ingredient->Name() << ", which crafting never counts";
        EXPECT_GT(recipe->CraftMinutes, 0) << recipe->Name();
    }
    for (const auto& member : LocalizationIDMembers()) {
        const std::string key(member.name);
        // The prefix has 8 characters and the suffix 5, so a key longer than 13 has a name between
        // them. The length test comes before the substring, whose start would otherwise wrap
        // around on a key shorter than 5.
        if (key.rfind("Receipt_", 0) == 0 && key.size() > 13 && key.substr(key.size() - 5) == "_Desc") {
            EXPECT_TRUE(keys.count(key)) << "no recipe for " << key;
        }
    }
}

} // namespace
} // namespace fp
