// A trip as a player makes it: into the first scene's travel zone, yes in its dialog, the loading
// scene's card and continue button, then the second scene at the arrival point kept for trips
// from the first, with the game saved before leaving.
#include "engine/core/TypeInfo.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TravelScenario : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fp-travel-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
    int Run(const std::string& args) const {
        const std::string command = std::string("'") + FROSTPATH_BINARY + "' " + args + " >'" + (root / "out.txt").string() + "' 2>'" +
                                    (root / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fp::Json Dump(const std::string& name) const { return fp::Json::parse(Slurp(root / (name + ".json"))); }
    static const fp::Json* Fields(const fp::Json& dump, const std::string& path, const std::string& type) {
        for (const auto& o : dump["objects"])
            if (o["path"] == path)
                for (const auto& c : o["components"])
                    if (c["type"] == type) return &c["fields"];
        return nullptr;
    }
    static fp::Json Position(const fp::Json& dump, const std::string& path) {
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return o["position"];
        return {};
    }
    fs::path root;
};

TEST_F(TravelScenario, TheZoneAsksSavesAndTheLoadingCardLeadsToTheArrivalPoint) {
    const std::string d = root.string() + "/";
    std::ofstream(root / "play.txt") << "wait 0.5\n"
                                        "click \"UI/FTUE Panel/Accept Button\"\n"
                                        "wait 1.5\n"
                                        "key down D\n"
                                        "wait 4\n"
                                        "key up D\n"
                                        "wait 0.5\n"
                                        "dump \"" << d << "asked.json\"\n"
                                        "click \"Confirmation UI/Panel/Yes Button\"\n"
                                        "wait 3\n"
                                        "dump \"" << d << "loading.json\"\n"
                                        "click \"UI/Continue Button\"\n"
                                        "wait 3\n"
                                        "dump \"" << d << "arrived.json\"\n";
    const std::string data = "--data-dir '" + d + "data'";
    ASSERT_EQ(Run("--headless " + data + " --scene SCENE_01 --script '" + d + "play.txt'"), 0) << Slurp(root / "err.txt");

    const fp::Json asked = Dump("asked"), loading = Dump("loading"), arrived = Dump("arrived");
    ASSERT_EQ(asked["scenes"], fp::Json::array({"SCENE_01"}));
    const fp::Json* zone = Fields(asked, "Travel Zone", "TransitionObject");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ((*zone)["_isAsking"], true);
    const fp::Json* dialog = Fields(asked, "Confirmation UI", "ConfirmationWindow");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ((*dialog)["_isOpen"], true);
    const float savedX = Position(asked, "Player")["x"].get<float>();
    EXPECT_GT(savedX, 9.0f);

    // The loading scene: the card of the place ahead and, on a first trip, a shop hint.
    ASSERT_EQ(loading["scenes"], fp::Json::array({"Transition Scene"}));
    const fp::Json* card = Fields(loading, "UI", "SceneTransition");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ((*card)["_fromSceneName"], "SCENE_01");
    EXPECT_EQ((*card)["_toSceneName"], "SCENE_02");
    EXPECT_EQ((*card)["_hintShown"].get<std::string>().rfind("ShopHints_", 0), 0u);
    const fp::Json* name = Fields(loading, "UI/Card/Name", "Text");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ((*name)["text"], "Old Mine Shaft");

    // Arrived where the second scene receives players from the first.
    ASSERT_EQ(arrived["scenes"], fp::Json::array({"SCENE_02"}));
    const fp::Json at = Position(arrived, "Player");
    EXPECT_NEAR(at["x"].get<float>(), 0.0f, 0.2f);
    EXPECT_NEAR(at["z"].get<float>(), -12.0f, 0.2f);

    // The save made on yes: the first scene, where the player stood in the zone.
    ASSERT_EQ(Run("--print-record PlayerLocaltionData " + data), 0) << Slurp(root / "err.txt");
    const fp::Json record = fp::Json::parse(Slurp(root / "out.txt"));
    EXPECT_EQ(record["CurrentScene"], "SCENE_01");
    EXPECT_NEAR(record["CurrentPositionOnScene"]["Position"]["x"].get<float>(), savedX, 0.3f);
}

} // namespace
