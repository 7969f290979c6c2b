// When the survivor may think of the shop: the pause between thoughts, the hours into the game,
// the first shop openings, and never after a purchase.
#include "economy/ShopThoughts.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

TEST(ShopThoughtRules, AThoughtWaitsForItsPauseTheGamesHoursAndComesOnlyToPlayersWhoNeverBought) {
    ShopThoughtSettings settings;
    settings.DelayBetweenThoughts = 300;
    settings.MinGameHourToShowThought = 6;
    settings.MaxShowOpeningToShowThought = 3;
    struct Case {
        const char* what;
        ShopThoughtMoment moment;
        bool thinks;
    };
    const Case cases[] = {
        {"all in order", {1000, 100, 8, 2, false}, true},
        {"the pause just over", {400, 100, 6, 0, false}, true},
        {"the pause not over", {399, 100, 6, 0, false}, false},
        {"too early in the game", {400, 100, 5, 0, false}, false},
        {"the shop opened often enough", {400, 100, 6, 3, false}, false},
        {"something was bought", {400, 100, 6, 0, true}, false},
        {"the first thought of a run waits for the pause from the start", {299, 0, 10, 0, false}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ShopThoughts::MayThink(c.moment, settings), c.thinks) << c.what;
}

} // namespace
} // namespace fp::test
