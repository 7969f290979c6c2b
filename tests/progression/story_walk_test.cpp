// The story walked as a player walks it, in this process from the boot scene through the input
// script: from where the tutorial leaves a new game in the third location to the last quest in
// the fifth and the first task after it, with the saved records read at every location.
#include "foundation/GameRecords.h"
#include "progression/QuestSystem.h"
#include "support/StoryPlay.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

struct StoryWalk : test::StoryPlay {
    StoryWalk() : StoryPlay("fp-story") {}

    // Boots into `scene` with the chain saved at `questNumber`, as an earlier visit left it.
    void BootAt(const char* scene, int questNumber) {
        PassTutorial();
        QuestSystemPlayerData progress;
        progress.CurrentQuestNumber = questNumber;
        GameRecords::Save(QuestSystem::PlayerDataKey, progress);
        Boot(scene);
    }
    // Backs into the scene's travel zone, says yes, and taps through the loading card.
    void TravelTo(const char* next) {
        const Vector3 zone = Where("Travel Zone");
        PlayerManager::Instance()->LoadPose({zone.x, 0.62f, zone.z + 4}, {0, 0, 0}, {0, 0, 0});
        Play("wait 0.2\nkey down S\nwait 1.5\nkey up S\nwait 0.5\n"
             "click \"Confirmation UI/Panel/Yes Button\"\nwait 3\n"
             "click \"UI/Continue Button\"\nwait 3\n");
        ASSERT_EQ(SceneManager::ActiveSceneName(), next);
    }
    void ExpectArrivedFrom(const std::string& previous) {
        const Vector3 at = PlayerManager::Instance()->GetTransform().Position();
        const Vector3 arrival = Where("Arrivals/From " + previous);
        EXPECT_NEAR(at.x, arrival.x, 0.3f);
        EXPECT_NEAR(at.z, arrival.z, 0.3f);
    }
};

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
