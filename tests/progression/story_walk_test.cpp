// The story walked as a player walks it, in this process from the boot scene through the input
// script: from where the tutorial leaves a new game in the third location, through the fourth and
// the fifth to the last quest and the first task after it, with the saved records read at every
// arrival and a save and reload between puzzles. The game's walk plays the same steps straight on
// from the tutorial in one game.
#include "support/StoryWalk.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

struct StoryWalk : test::StoryWalk {
    StoryWalk() : test::StoryWalk("fp-story") {}
};

TEST_F(StoryWalk, TheStoryFromTheThirdLocationToTheTaskChain) {
    Boot("SCENE_03_1");
    PlayTheStoryToTheTaskChain();
}

struct Leg {
    const char* from;
    int firstQuestAhead;
    const char* to;
};
struct StoryLegs : StoryWalk, ::testing::WithParamInterface<Leg> {};

// Each location's way on opens once its quests are done, and the next location receives the
// player at the arrival point kept for trips from it.
TEST_P(StoryLegs, ALocationsDoneQuestsOpenTheWayToTheNextArrivalPoint) {
    BootAt(GetParam().from, GetParam().firstQuestAhead);
    TravelTo(GetParam().to);
    ExpectArrivedFrom(GetParam().from);
}
INSTANTIATE_TEST_SUITE_P(Trips, StoryLegs, ::testing::Values(Leg{"SCENE_03_1", 8, "SCENE_04"}, Leg{"SCENE_04", 15, "SCENE_05"}));

} // namespace
} // namespace fp
