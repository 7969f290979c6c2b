// A new player who does not want the tutorial, through the executable from a fresh data folder:
// the first tutorial scene offers the HUD's skip button, its trip goes through the loading scene
// to the first story location with the base tutorial passed and the first quest running, and the
// next launch, with nothing saved yet, comes back there rather than to the tutorial.
#include "engine/runner/Services.h"
#include "foundation/GameRecords.h"
#include "foundation/RecordEncryption.h"
#include "foundation/SaveSystem.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace fp::test {
namespace {

TEST(SkipTutorialScenario, TheSkipTravelsToTheFirstStoryLocationAndTheNextLaunchStaysPastTheTutorial) {
    TempFolder root{"fp-skip-tutorial"};
    const std::string d = root.Path().string() + "/";
    auto dump = [&](const char* name) { return "dump \"" + d + name + ".json\"\nwait 0.1\n"; };
    auto click = [](const char* path, float wait) { return "click \"" + std::string(path) + "\"\nwait " + std::to_string(wait) + "\n"; };
    // The greeting's card is confirmed first, once its hold is over: while a card is open it
    // covers the HUD.
    std::ofstream(root.Path() / "first.txt") << "wait 0.5\n" << click("UI/FTUE Panel/Accept Button", 3.0f) << dump("tutorial")
                                             << "wait 3\n" << click("Lesson UI/Panel/OK Button", 1.0f) << click("UI/Game UI/Skip Tutorial Button", 1.5f)
                                             << dump("loading") << click("UI/Continue Button", 3.0f) << dump("arrived");
    const std::string data = "--data-dir '" + d + "data'";
    ASSERT_EQ(RunGame(root, "--headless " + data + " --script '" + d + "first.txt'"), 0) << Slurp(root.Path() / "err.txt");

    auto load = [&](const char* name) {
        const std::string text = Slurp(root.Path() / (std::string(name) + ".json"));
        EXPECT_FALSE(text.empty()) << "no dump " << name << "\n" << Slurp(root.Path() / "err.txt").substr(0, 4000);
        return text.empty() ? Json::object() : Json::parse(text);
    };
    auto active = [](const Json& at, const char* path) {
        const Json* o = DumpObject(at, path);
        return o ? (*o)["active"] : Json{};
    };
    auto field = [](const Json& at, const char* path, const char* type, const char* name) {
        const Json* f = DumpFields(at, path, type);
        return f && f->contains(name) ? (*f)[name] : Json{};
    };

    const Json tutorial = load("tutorial");
    EXPECT_EQ(tutorial["scenes"][0], "SCENE_01");
    EXPECT_EQ(field(tutorial, "Tutorial", "TutorialUI", "_isActive"), true);
    EXPECT_EQ(active(tutorial, "UI/Game UI/Skip Tutorial Button"), true);
    EXPECT_EQ(active(tutorial, "UI/Game UI/Remove Ads/Button"), false) << "no advert offer while the tutorial holds adverts back";
    EXPECT_EQ(load("loading")["scenes"][0], "Transition Scene");
    // Where a finished tutorial would have left the player.
    const Json arrived = load("arrived");
    EXPECT_EQ(arrived["scenes"][0], "SCENE_03_1");
    EXPECT_EQ(active(arrived, "Tutorial"), false);
    EXPECT_EQ(active(arrived, "Tutorial Objects"), false);
    EXPECT_EQ(active(arrived, "UI/Game UI/Skip Tutorial Button"), false);
    EXPECT_EQ(active(arrived, "UI/Game UI/Pause Button"), true);
    EXPECT_EQ(active(arrived, "UI/Game UI/Remove Ads/Button"), true);
    EXPECT_EQ(field(arrived, "Quest System", "QuestSystem", "_isActive"), true);
    EXPECT_EQ(field(arrived, "Quest System", "QuestSystem", "_currentQuestData")["CurrentQuestNumber"], 0);

    int skips = 0;
    std::ifstream analytics(root.Path() / "data" / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);) {
        const Json row = Json::parse(line);
        if (row["event"] == "progression" && row["status"] == "Complete" && row["name"] == "49") ++skips;
    }
    EXPECT_EQ(skips, 1);
    {
        ScopedServices records(root.Path() / "data");
        Services::Records().SetEncoder(std::make_shared<EncryptedRecordEncoder>(EncryptedRecordEncoder::DefaultPassword));
        const TutorialData saved = GameRecords::Load<TutorialData>(SaveSystem::TutorialDataFilename, TutorialData{});
        EXPECT_TRUE(saved.IsBaseTutorialPassed);
        EXPECT_FALSE(GameRecords::Exists(SaveSystem::PlayerLocationDataFilename)) << "the skip wipes the save";
    }

    std::ofstream(root.Path() / "second.txt") << "wait 3\n" << dump("launch");
    ASSERT_EQ(RunGame(root, "--headless " + data + " --script '" + d + "second.txt'"), 0) << Slurp(root.Path() / "err.txt");
    const Json launch = load("launch");
    EXPECT_EQ(launch["scenes"][0], "SCENE_03_1");
    EXPECT_EQ(active(launch, "Tutorial"), false);
    EXPECT_EQ(field(launch, "Quest System", "QuestSystem", "_isActive"), true);
}

} // namespace
} // namespace fp::test
