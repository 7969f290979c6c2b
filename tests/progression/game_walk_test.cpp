// The game played from end to end as a player plays it: one new game on a fresh data folder, in
// this process from the boot scene through the input script, through the base tutorial's three
// scenes straight into the story's first quest, on through the fourth and the fifth location to the
// last quest and the first task after it, with the saved records read at each location's arrival.
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "support/StoryWalk.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

struct GameWalk : test::StoryWalk {
    GameWalk() : test::StoryWalk("fp-game") {}

    // The tutorial record a trip leaves behind, and the steps done so far.
    void ExpectTutorialSaved(const char* scene, size_t stepsDone, int number, bool passed) {
        EXPECT_EQ(SceneManager::ActiveSceneName(), scene);
        EXPECT_EQ(done.size(), stepsDone);
        const TutorialData saved = GameRecords::Load<TutorialData>("TutorialData", TutorialData{});
        EXPECT_EQ(saved.CurrentTutorialNumber, number);
        EXPECT_EQ(saved.IsBaseTutorialPassed, passed);
    }
};

TEST_F(GameWalk, ANewGamePlaysTheTutorialAndTheWholeStoryIntoTheTaskChain) {
    BootNewGame();
    ASSERT_NO_FATAL_FAILURE(PlayFirstScene());
    ExpectTutorialSaved("SCENE_02", 18, 1, false);
    ExpectArrivedFrom("SCENE_01");
    ASSERT_NO_FATAL_FAILURE(PlaySecondScene());
    ExpectTutorialSaved("SCENE_03_1", 36, 2, false);
    ExpectArrivedFrom("SCENE_02");
    ASSERT_NO_FATAL_FAILURE(PlayThirdScene());
    ExpectTutorialSaved("SCENE_03_1", 49, 3, true);
    EXPECT_FALSE(GameController::Instance()->IsTutorial);

    // No boot between: the story takes over in the scene the tutorial ended in.
    PlayTheStoryToTheTaskChain();
    EXPECT_TRUE(GameRecords::Load<TutorialData>("TutorialData", TutorialData{}).IsBaseTutorialPassed);
}

} // namespace
} // namespace fp
