// Wear: clothes by the hour and by hits, and the warnings of a worn tool.
#include "items/ClothesHandler.h"
#include "items/ToolWear.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// Checks how condition turns into consequences for tools and clothes. Tools go through a plain
// function from condition to outcome, tested on both sides of its edges: 16 against 15, and 1
// against 0. Clothes are worn through places linked to backpack cells, and the handler is driven
// by calling its hour and damage methods directly. Each loss must show in the backpack cell, which
// holds the real condition.
TEST(ToolWear, WarnsFromFifteenDownAndBreaksAtZero) {
    struct Case {
        int condition;
        WearOutcome outcome;
    };
    for (const Case& c : std::vector<Case>{{100, WearOutcome::Fine}, {16, WearOutcome::Fine}, {15, WearOutcome::SoonBreaks},
                                           {1, WearOutcome::SoonBreaks}, {0, WearOutcome::Broken}})
        EXPECT_EQ(ToolWear::Judge(c.condition), c.outcome) << c.condition;
}

struct Wardrobe : ::testing::Test {
    Engine engine{EngineOptions{std::string(FROSTPATH_TEST_DATA) + "/content"}}; // worn clothes read the clock
    Cloth jacket, hat;
    SlotPtr jacketCell, hatCell;
    SlotPtr body, head;
    ClothesHandler clothes{nullptr};
    std::vector<ClothesHandler::Places> heard;
    EventToken token;

    void SetUp() override {
        jacket.ClothType = ClothTypes::Body;
        hat.LossPerNHours = 1; // never wears by time
        jacketCell = std::make_shared<Slot>(&jacket, 1, 50);
        hatCell = std::make_shared<Slot>(&hat, 1, 30);
        body = std::make_shared<BodyClothSlot>();
        body->AddLinkedItem(&jacket, 1, 50, jacketCell);
        head = std::make_shared<HeadClothSlot>();
        head->AddLinkedItem(&hat, 1, 30, hatCell);
        // Attached before UpdateClothes, because that call raises the event and the first test
        // expects to have heard it once.
        token = ClothesHandler::OnClothesChanged.Attach([this](const ClothesHandler::Places& p) { heard.push_back(p); });
        // The places go in as head, body, legs, feet, which is why the body is at index 1 of what
        // is heard. A null place is accepted.
        clothes.UpdateClothes(head, body, std::make_shared<LegsClothSlot>(), nullptr);
    }
    // The event is static and outlives the fixture, while the handler captures this. Left
    // attached, it would be called on a destroyed object.
    void TearDown() override { ClothesHandler::OnClothesChanged.Detach(token); }
};

TEST_F(Wardrobe, ClothesWearInTheHoursThatAreNotMultiplesOfTheirInterval) {
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0][1], body);
    // The jacket keeps the default interval of 4. Hours 1, 2 and 3 each take one point, 50 to 47;
    // 4 and 0 are multiples of 4 and take none; 5 takes it to 46.
    const std::vector<std::pair<int, int>> hourToJacket = {{1, 49}, {2, 48}, {3, 47}, {4, 47}, {0, 47}, {5, 46}};
    for (const auto& [hour, expected] : hourToJacket) {
        clothes.OnNewHour(hour);
        EXPECT_EQ(jacketCell->Condition(), expected) << "hour " << hour;
        EXPECT_EQ(body->Condition(), expected);
    }
    EXPECT_EQ(hatCell->Condition(), 30) << "an interval of 1 never wears by time";
}

TEST_F(Wardrobe, HitsWearEveryWornClothAndAWornOutOneIsGone) {
    // The fraction is dropped, so 7.9 costs 7 points: 50 becomes 43 and 30 becomes 23.
    clothes.OnClothDamage(7.9f);
    EXPECT_EQ(jacketCell->Condition(), 43);
    EXPECT_EQ(hatCell->Condition(), 23);
    // The hat's 23 can't cover 25, so it is removed from both cells, while the jacket goes from 43
    // to 18.
    clothes.OnClothDamage(25);
    EXPECT_FALSE(head->HasItem());
    EXPECT_FALSE(hatCell->HasItem()) << "the backpack cell goes with it";
    EXPECT_EQ(jacketCell->Condition(), 18);
    // The handler must keep working with the head place now empty; hour 2 still takes one point
    // off the jacket.
    clothes.OnNewHour(2);
    EXPECT_EQ(jacketCell->Condition(), 17);
}

} // namespace
} // namespace fp
