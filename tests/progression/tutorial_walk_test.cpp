// The base tutorial played as a new player plays it, in this process from the boot scene on a
// fresh data folder through the input script: every step of the three tutorial scenes completed by
// the hands' own action, the trips between them, and the records each trip and the end leave.
// The story's own walk starts where this one ends (the base tutorial passed in "SCENE_03_1").
#include "foundation/GameRecords.h"
#include "foundation/GameController.h"
#include "progression/QuestSystem.h"
#include "progression/TutorialUI.h"
#include "support/TutorialWalk.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

struct TutorialWalk : test::TutorialWalk {
    TutorialWalk() : test::TutorialWalk("fp-tutorial") {}
};

TEST_F(TutorialWalk, ANewGamePlaysTheBaseTutorialThroughItsThreeScenes) {
    BootNewGame();
    PlayFirstScene();
    ASSERT_EQ(SceneManager::ActiveSceneName(), "SCENE_02");
    EXPECT_EQ(done.size(), 18u);
    TutorialData saved = GameRecords::Load<TutorialData>("TutorialData", TutorialData{});
    EXPECT_EQ(saved.CurrentTutorialNumber, 1);
    EXPECT_FALSE(saved.IsBaseTutorialPassed);

    PlaySecondScene();
    ASSERT_EQ(SceneManager::ActiveSceneName(), "SCENE_03_1");
    EXPECT_EQ(done.size(), 36u);
    saved = GameRecords::Load<TutorialData>("TutorialData", TutorialData{});
    EXPECT_EQ(saved.CurrentTutorialNumber, 2);
    EXPECT_FALSE(saved.IsBaseTutorialPassed);

    PlayThirdScene();
    EXPECT_EQ(done.size(), 49u);
    saved = GameRecords::Load<TutorialData>("TutorialData", TutorialData{});
    EXPECT_TRUE(saved.IsBaseTutorialPassed);
    EXPECT_EQ(saved.CurrentTutorialNumber, 3);
    EXPECT_EQ(Services::Prefs().GetInt("AnalyticTutorial", 0), 1);
    EXPECT_FALSE(GameController::Instance()->IsTutorial);
    EXPECT_FALSE(engine->FindByPath("Tutorial Objects")->ActiveInHierarchy());
    EXPECT_FALSE(engine->FindByPath("Tutorial Cage")->ActiveInHierarchy());
    // Where the story takes over: its first quest is set up in this scene.
    ASSERT_NE(QuestSystem::Instance(), nullptr);
    EXPECT_TRUE(QuestSystem::Instance()->IsActive());
    EXPECT_EQ(QuestSystem::Instance()->Data().CurrentQuestNumber, 0);
}

} // namespace
} // namespace fp
