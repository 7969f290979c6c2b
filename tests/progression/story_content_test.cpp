// The shipped story: twenty-three quests that can all complete as written, over the three story
// locations in their order, with every text in all nine languages, and a quest chain in every
// game scene that names them in order.
#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/localization/Localization.h"
#include "progression/QuestSystem.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace fp::test {
namespace {

// Checks the shipped quests as data, without playing them: each can complete, has its texts, icon
// and logo, and stands in the same place in the chain of each game scene. Quests are fetched by
// name from Quest_01 to Quest_23 and read against the localization table, the icon table and the
// loaded scenes. Most checks are EXPECTs, so one run lists many content mistakes at once; ASSERTs
// guard what later lines could not do without.
TEST(StoryContent, EveryQuestCanCompleteAndSpeaksNineLanguages) {
    Engine engine;
    Localization table;
    ASSERT_TRUE(table.LoadCsv(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "Localization.csv"));
    // Lies below the first scene's value, so the first quest passes the order check whatever its
    // scene.
    int previousScene = -1;
    for (int n = 1; n <= 23; ++n) {
        auto* quest = engine.GetContent().Find<Quest>(fmt::format("Quest_{:02d}", n));
        ASSERT_NE(quest, nullptr) << n;
        // CheckQuest numbers quests from 0 and the asset names from 1, hence n - 1. Each fault
        // becomes a failure of its own and the loop goes on.
        for (const std::string& fault : QuestSystem::CheckQuest(*quest, n - 1)) ADD_FAILURE() << fault;
        const int scene = static_cast<int>(quest->QuestScene);
        // Equal is allowed, since several quests share a location; only a step back fails.
        EXPECT_GE(scene, previousScene) << "quest " << n << " goes back to an earlier location";
        previousScene = scene;
        for (const std::string& key : {quest->ShortDescCode, quest->FullDescCode, quest->CompleteDescCode})
            for (const std::string& language : table.Languages())
                EXPECT_FALSE(table.TextIn(key, language).empty()) << key << " in " << language;
    }
    // After the loop this is the scene of the last quest, so the story has to end in the fifth
    // location.
    EXPECT_EQ(previousScene, static_cast<int>(Initializer::SceneNames::SCENE_05));
    for (const char* key : {"Quest_Journal", "Quest_CurrentQuest", "Quest_CloseJournal", "Quest_NotTargetScene", "Quest_ReturnToTargetScene",
                            "Tutorial_GotIt", "Tutorial_ExitLocationSCENE_02_Lesson", "ContextTutorial_Shop_Desc"})
        for (const std::string& language : table.Languages()) EXPECT_FALSE(table.TextIn(key, language).empty()) << key << " in " << language;
}

// The journal and the HUD panel draw each quest's icon and its location's logo from the icon table.
TEST(StoryContent, EveryQuestHasAnIconAndALogoOfTheIconTable) {
    Engine engine;
    std::ifstream in(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "icons.json");
    // With exceptions off, a missing or broken file gives a discarded value, which the is_object
    // check below turns into a plain failure.
    const Json table = Json::parse(in, nullptr, false);
    ASSERT_TRUE(table.is_object());
    for (int n = 1; n <= 23; ++n) {
        auto* quest = engine.GetContent().Find<Quest>(fmt::format("Quest_{:02d}", n));
        ASSERT_NE(quest, nullptr) << n;
        EXPECT_TRUE(table.contains(quest->QuestIcon)) << quest->Name() << ": " << quest->QuestIcon;
        // The logo follows from the quest's scene: a quest in SCENE_01 needs Location_SCENE_01.
        EXPECT_EQ(quest->QuestLogo, fmt::format("Location_{}", EnumName(quest->QuestScene))) << quest->Name();
        EXPECT_TRUE(table.contains(quest->QuestLogo)) << quest->Name() << ": " << quest->QuestLogo;
    }
}

TEST(StoryContent, EveryGameSceneRunsTheSameChain) {
    for (const char* scene : {"SCENE_01", "SCENE_02", "SCENE_03_1", "SCENE_04", "SCENE_05"}) {
        SCOPED_TRACE(scene);
        // A new engine for each scene, so no object of the last scene can answer for a path
        // missing in this one.
        Engine engine;
        engine.LoadSceneNow(scene);
        auto* chain = engine.FindFirst<QuestSystem>(true);
        ASSERT_NE(chain, nullptr);
        ASSERT_EQ(chain->QuestList().size(), 23u);
        for (size_t i = 0; i < 23; ++i) {
            ASSERT_NE(chain->QuestList()[i], nullptr) << i;
            const Quest& quest = *chain->QuestList()[i];
            EXPECT_EQ(quest.Name(), fmt::format("Quest_{:02d}", i + 1));
            // Paths can be looked up only in the scene that is loaded; quests of other scenes are
            // checked when their own turn comes.
            if (EnumName(quest.QuestScene) != std::string_view(scene)) continue;
            // What the quest names in its own scene is there.
            std::vector<std::string> paths = quest.Points.Points;
            paths.insert(paths.end(), quest.QuestObjects.Items.begin(), quest.QuestObjects.Items.end());
            // The holder is optional: an empty path means the quest's objects are not scattered,
            // so there is nothing to find.
            if (!quest.QuestObjects.ItemsRandomPointsHolder.empty()) paths.push_back(quest.QuestObjects.ItemsRandomPointsHolder);
            // Each path must lead to an object here, or the quest would have a point or item the
            // player cannot reach.
            for (const std::string& path : paths) EXPECT_NE(engine.FindByPath(path, true), nullptr) << quest.Name() << ": " << path;
        }
    }
}

} // namespace
} // namespace fp::test
