/*
 * Checks shop rules that need no running scene: how a price becomes whole coins, how a purchased
 * list of items turns into inventory stacks, and that the shop's text keys keep their names and
 * numbers. The functions are called directly on local values, so no clock or saved record is
 * involved.
 */
#include "economy/ShopGoods.h"

#include "items/ItemKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace fp::test {
namespace {

TEST(ShopRules, PricesDropTheirFraction) {
    // The fraction is cut, not rounded: 60.9 costs 60 and 0.99 costs 0. Not-a-number needs its own
    // answer, since converting it to an integer is undefined in C++.
    const std::pair<float, int> cases[] = {{60.9f, 60}, {60.0f, 60}, {0.99f, 0}, {2.99f, 2}, {0, 0}, {1000.5f, 1000},
                                           {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [price, whole] : cases) EXPECT_EQ(TruncatedPrice(price), whole) << price;
}

TEST(ShopRules, AStackableItemArrivesAsOneStackAndAnyOtherAsOneUnitStacks) {
    Consumable wood;
    wood.IsStackable = true;
    Tool axe;
    axe.IsStackable = false;
    struct Case {
        std::vector<Item*> items;
        std::vector<int> counts;
        std::vector<std::pair<Item*, int>> stacks;
    };
    // Items and counts pair up by index. Two axe entries of 3 give six single stacks, while ten
    // wood stay one stack of 10.
    const Case cases[] = {
        {{&wood}, {10}, {{&wood, 10}}},
        {{&axe, &axe}, {3, 3}, {{&axe, 1}, {&axe, 1}, {&axe, 1}, {&axe, 1}, {&axe, 1}, {&axe, 1}}},
        {{&axe, &wood}, {2, 5}, {{&axe, 1}, {&axe, 1}, {&wood, 5}}},
        {{&wood, nullptr}, {4, 2}, {{&wood, 4}}},         // a missing item gives nothing
        {{&wood, &axe}, {0, 1}, {{&axe, 1}}},             // nor does a count below one
        {{&wood, &axe}, {2}, {{&wood, 2}}},               // counts shorter than the items
    };
    for (const Case& c : cases) {
        const auto stacks = GoodStacks(c.items, c.counts);
        // Must stop the test on a mismatch, because the loop below indexes the expected list by
        // the actual size.
        ASSERT_EQ(stacks.size(), c.stacks.size());
        for (size_t i = 0; i < stacks.size(); ++i) {
            EXPECT_EQ(stacks[i]->GetItem(), c.stacks[i].first);
            EXPECT_EQ(stacks[i]->Quantity(), c.stacks[i].second);
            EXPECT_EQ(stacks[i]->Condition(), Slot::FullCondition);
        }
    }
}

TEST(ShopRules, EveryShopTextKeyHasItsName) {
    EXPECT_EQ(ShopLocalizationIDMembers().size(), 68u);
    EXPECT_EQ(EnumName(ShopLocalizationIDs::Shop_Header), "Shop_Header");
    EXPECT_EQ(EnumName(ShopLocalizationIDs::Shop_Claim), "Shop_Claim");
    // The value 67 fits a count of 68 numbered from zero, so inserting a key before this one would
    // show here.
    EXPECT_EQ(static_cast<int>(ShopLocalizationIDs::DailyReward_ComeAndGetFreeReward), 67);
}

} // namespace
} // namespace fp::test
