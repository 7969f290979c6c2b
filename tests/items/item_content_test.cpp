// The shipped item content: every named item exists, loads cleanly, and the registry lists each
// one once.
#include "items/ItemKinds.h"
#include "items/ItemsList.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace fp {
namespace {

TEST(ItemContent, EveryNamedItemLoadsCleanlyAndIsRegisteredOnce) {
    LogCapture log;
    Engine engine; // the shipped content folder
    engine.NewEmptyScene("Items");
    GameObject* holder = engine.Instantiate("ItemsList");
    ASSERT_NE(holder, nullptr);
    const ItemsList* list = holder->GetComponent<ItemsList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << (log.Lines().empty() ? "" : log.Lines().front().second);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    std::set<const Item*> listed(list->Items().begin(), list->Items().end());
    EXPECT_EQ(listed.size(), list->Items().size()) << "an item is listed twice";
    EXPECT_FALSE(listed.count(nullptr));

    const std::vector<Item*> all = engine.GetContent().All<Item>();
    EXPECT_EQ(all.size(), list->Items().size());
    std::set<std::string> names;
    for (const Item* item : all) {
        EXPECT_TRUE(listed.count(item)) << item->Name() << " is missing from the registry";
        names.insert(std::string(ToKey(item->LocalName)));
        EXPECT_EQ(ToKey(item->LocalName), "Item_" + item->Name() + "_Name");
        EXPECT_EQ(ToKey(item->LocalDesc), "Item_" + item->Name() + "_Desc");
        EXPECT_GE(item->Weight, 0) << item->Name();
    }
    for (const auto& member : LocalizationIDMembers()) {
        const std::string key(member.name);
        if (key.rfind("Item_", 0) == 0 && key.size() > 10 && key.substr(key.size() - 5) == "_Name") {
            EXPECT_TRUE(names.count(key)) << "no item for " << key;
        }
    }
}

// What a food restores is a fraction of a full bar (health is scaled up where it is applied).
TEST(ItemContent, FoodRestoresAreFractionsOfAFullBar) {
    Engine engine;
    for (const Food* food : engine.GetContent().All<Food>())
        for (float v : {food->Hunger, food->Thirst, food->Energy, food->Temperature, food->Health})
            EXPECT_LE(std::abs(v), 1.0f) << food->Name();
}

} // namespace
} // namespace fp
