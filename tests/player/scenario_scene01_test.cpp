// The first game scene as a player meets it, driven through the input script: walk forward, look
// at a pick-up until it is taken, then let an hour of game time pass.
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

class Scene01Scenario : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fp-scene01-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
    fp::Json Dump(const std::string& name) const { return fp::Json::parse(Slurp(root / (name + ".json"))); }
    static const fp::Json* Object(const fp::Json& dump, const std::string& path) {
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    static const fp::Json* Fields(const fp::Json& dump, const std::string& path, const std::string& type) {
        if (const fp::Json* o = Object(dump, path))
            for (const auto& c : (*o)["components"])
                if (c["type"] == type) return &c["fields"];
        return nullptr;
    }
    static float Need(const fp::Json& dump, const std::string& name) {
        for (const auto& a : dump["assets"])
            if (a["type"] == "Need" && a["name"] == name) return a["fields"]["_currentValue"].get<float>();
        return -1.0f;
    }
    fs::path root;
};

TEST_F(Scene01Scenario, WalksTakesAPickupAndTheNeedsFallOverAnHour) {
    const std::string d = root.string() + "/";
    std::ofstream(root / "play.txt") << "wait 0.5\n"
                                        "click \"UI/FTUE Panel/Accept Button\"\n"
                                        "wait 1.5\n"
                                        "dump \"" << d << "start.json\"\n"
                                        "key down W\n"
                                        "wait 3\n"
                                        "key up W\n"
                                        "dump \"" << d << "walked.json\"\n"
                                        "wait 3\n"
                                        "dump \"" << d << "taken.json\"\n"
                                        "wait 60\n"
                                        "dump \"" << d << "hour.json\"\n";
    const std::string command = std::string("'") + FROSTPATH_BINARY + "' --headless --no-tutorial --data-dir '" + d + "data' --scene SCENE_01 --script '" + d +
                                "play.txt' >'" + d + "out.txt' 2>'" + d + "err.txt'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(root / "err.txt");

    const fp::Json start = Dump("start"), walked = Dump("walked"), taken = Dump("taken"), hour = Dump("hour");
    ASSERT_EQ(start["scenes"], fp::Json::array({"SCENE_01"}));

    // Forward is +Z: the player went well ahead, kept its line and stayed on the ground.
    const fp::Json& from = (*Object(start, "Player"))["position"];
    const fp::Json& to = (*Object(walked, "Player"))["position"];
    EXPECT_GT(to["z"].get<float>() - from["z"].get<float>(), 8.0f);
    EXPECT_NEAR(to["x"].get<float>(), from["x"].get<float>(), 0.1f);
    EXPECT_NEAR(to["y"].get<float>(), from["y"].get<float>(), 0.1f);

    // The wood pile ahead is in the backpack and gone from the world.
    const fp::Json* inventory = Fields(taken, "Inventory", "InventoryManager");
    ASSERT_NE(inventory, nullptr);
    const auto& contents = (*inventory)["_contents"];
    EXPECT_NE(std::find(contents.begin(), contents.end(), "Wood x2"), contents.end()) << contents.dump();
    EXPECT_FALSE((*Object(taken, "Resources/Wood 1"))["activeInHierarchy"].get<bool>());

    // Sixty game minutes standing still, at the content's rates: a need empties in its hours, the
    // energy loss scaled by 0.9 under a light load.
    struct Case {
        const char* need;
        float perMinute;
    } cases[] = {{"Hunger", 1.0f / (36 * 60)}, {"Thirst", 1.0f / (24 * 60)}, {"Energy", 0.9f / (40 * 60)}};
    for (const Case& c : cases) EXPECT_NEAR(Need(taken, c.need) - Need(hour, c.need), 60 * c.perMinute, 0.1f * 60 * c.perMinute) << c.need;
}

} // namespace
